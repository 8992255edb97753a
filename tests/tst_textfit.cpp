// The main window's designed texts against the room their controls give
// them, measured with the fonts the program loads at start.
#include "MemoryStore.h"
#include "mainwindow/Form1.h"
#include "system/program/ApplicationFonts.h"
#include "widgets/ListView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOption>
#include <QTest>

namespace {

// One text as drawn: its measured width in pixels next to the width its control leaves for it.
struct TextRoom {
    QString text;
    int textWidth;
    int room;
};

int widthOf(const QWidget *control, const QString &text)
{
    // Every '&' is removed before measuring, because Qt uses it to mark a shortcut letter and does
    // not draw it as a glyph.
    return control->fontMetrics().horizontalAdvance(QString(text).remove(u'&'));
}

QList<TextRoom> headerTexts(QHeaderView *header)
{
    QList<TextRoom> texts;
    for (int section = 0; section < header->count(); ++section) {
        // The option is filled in the way the header fills it when painting, so the style computes
        // the label area the section actually has.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = QRect(0, 0, header->sectionSize(section), header->height());
        option.section = section;
        option.text = header->model()->headerData(section, Qt::Horizontal).toString();
        // Only the sorted section gets an indicator in the option, so the label area the style
        // returns accounts for the arrow in that section alone.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
            option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                                      : QStyleOptionHeader::SortDown;
        const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
        texts.append({option.text, widthOf(header, option.text), room});
    }
    return texts;
}

QList<TextRoom> comboTexts(QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    // A pick-only box draws its text a pixel in from each side of the field.
    const int inset = box->isEditable() ? 0 : 2;
    // Every item shares the same room, because the box shows only one item in the same field.
    const int room =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - inset;
    QList<TextRoom> texts;
    for (int item = 0; item < box->count(); ++item)
        texts.append({box->itemText(item), widthOf(box, box->itemText(item)), room});
    return texts;
}

QList<TextRoom> buttonText(QAbstractButton *button)
{
    // Push-button contents are the default, and check boxes and radio buttons use their own
    // sub-element, which excludes the indicator.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->inherits("QCheckBox"))
        contents = QStyle::SE_CheckBoxContents;
    else if (button->inherits("QRadioButton"))
        contents = QStyle::SE_RadioButtonContents;
    const int room = button->style()->subElementRect(contents, &option, button).width();
    return {{button->text(), widthOf(button, button->text()), room}};
}

// Each text the control shows, with its width and the width it may take.
QList<TextRoom> textsOf(QWidget *control)
{
    // ListView is checked first and measured by its header sections, so it never falls through to
    // the label case.
    if (auto *list = qobject_cast<ListView *>(control))
        return headerTexts(list->header());
    if (auto *box = qobject_cast<QComboBox *>(control))
        return comboTexts(box);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return buttonText(button);
    // Any control that none of the casts above matches is measured as a label, with the room taken
    // from contentsRect, which leaves out the frame and margins.
    auto *label = qobject_cast<QLabel *>(control);
    return {{label->text(), widthOf(label, label->text()), label->contentsRect().width()}};
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namedFacesResolveToTheirStandIns_data();
    void namedFacesResolveToTheirStandIns();
    void designedTextsFit_data();
    void designedTextsFit();
};

void TestTextFit::initTestCase()
{
    // Fonts are loaded once, before any row runs, so every measurement uses them.
    ApplicationFonts::load();
}

void TestTextFit::namedFacesResolveToTheirStandIns_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("standIn"); // the name whose font it must get
    QTest::addColumn<bool>("fromWineFonts");
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Tahoma" << true;
    QTest::newRow("Symbol") << "Symbol"
                            << "Symbol" << true;
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Arial" << false;
}

void TestTextFit::namedFacesResolveToTheirStandIns()
{
    QFETCH(QString, face);
    QFETCH(QString, standIn);
    QFETCH(bool, fromWineFonts);
    // Rows marked fromWineFonts are skipped when that folder is missing, because their faces could
    // not be found.
    if (fromWineFonts && !QFileInfo::exists(ApplicationFonts::wineFontFolder))
        QSKIP("fonts-wine is not installed");
    QFont font(face);
    font.setPointSizeF(8.4);
    QFont expected(standIn);
    expected.setPointSizeF(8.4);
    // The families resolved for the same point size are compared, so the test checks the font that
    // is actually picked and not the name that was asked for.
    QCOMPARE(QFontInfo(font).family(), QFontInfo(expected).family());
}

void TestTextFit::designedTextsFit_data()
{
    QTest::addColumn<QString>("control");
    // Names are matched exactly against objectName, parentheses included.
    for (const char *name : {"ListView1", "Label5", "cboSize", "cboSUnit", "Command1", "Command2", "cmdReset", "Label1",
                             "Label2", "chkSubDir", "Label3", "Label4", "chkSCase", "chkSearch(0)", "chkSearch(1)"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestTextFit::designedTextsFit()
{
    QFETCH(QString, control);
    // Each row builds its own form on an in-memory store.
    MemoryStore store;
    Form1 form(&store);
    form.show();
    // The form is shown, and exposure is awaited before measuring, so the controls have their
    // final sizes.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    const QFontInfo font(widget->font());
    for (const TextRoom &shown : textsOf(widget)) {
        // The failure message gives the font family and pixel size, because widths depend on which
        // font was found.
        QVERIFY2(shown.textWidth <= shown.room,
                 qPrintable(QStringLiteral("\"%1\" in %2 %3 px: %4 px wide, room for %5")
                                .arg(shown.text, font.family())
                                .arg(font.pixelSize())
                                .arg(shown.textWidth)
                                .arg(shown.room)));
    }
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
