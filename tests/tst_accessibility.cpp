// What assistive technology reads of the windows: names and roles, and the
// viewer's text through the accessible text interface.
#include "ResultWindow.h"
#include "ShownFile.h"
#include "TestTree.h"
#include "mainwindow/Form1.h"
#include "viewer/frmView.h"
#include "widgets/ListView.h"
#include "widgets/PictureBox.h"
#include "widgets/PlainTextView.h"
#include "widgets/RichTextBox.h"
#include "widgets/SelectableTextArea.h"
#include "widgets/UpDown.h"

#include <QAccessible>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Null when no interface exists for the widget. The callers check the result before they use it.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

qsizetype characters(const QString &text)
{
    // Counts code points: a character outside the BMP is two QChars but one here. Two such
    // characters and a space give size() 5 but 3 from this. The accessible offsets are counted
    // this way.
    return text.toUcs4().size();
}

// The text between two code points.
QString codePoints(const QString &text, qsizetype from, qsizetype to)
{
    // Going through UCS-4 makes from and to code-point indexes. Slicing the QString directly would
    // count UTF-16 units.
    const QList<uint> codes = text.toUcs4();
    // The uint list is read as char32_t, since both are 32 bits wide.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codes.constData()) + from, to - from);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void viewerText_data();
    void viewerText();
};

void TestAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("viewer window") << "frmView"
                                   << "Tarn View - %1" << int(QAccessible::Window);
    QTest::newRow("text view") << "text"
                               << "File text" << int(QAccessible::EditableText);
    QTest::newRow("picture") << "Picture1"
                             << "Picture" << int(QAccessible::Graphic);
    QTest::newRow("size comparison") << "cboSize"
                                     << "Size is" << int(QAccessible::ComboBox);
    QTest::newRow("size number") << "txtMlen"
                                 << "Size" << int(QAccessible::EditableText);
    QTest::newRow("size up arrow") << "up"
                                   << "Larger" << int(QAccessible::Button);
    QTest::newRow("size down arrow") << "down"
                                     << "Smaller" << int(QAccessible::Button);
    QTest::newRow("size unit") << "cboSUnit"
                               << "Size unit" << int(QAccessible::ComboBox);
    QTest::newRow("result list") << "ListView1"
                                 << "Results" << int(QAccessible::Tree);
}

// Named by caption or purpose, never by the value they hold.
void TestAccessibility::namesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    TestTree tree;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(tree.path("pic.bmp"), "BMP"));
    tree.file("notes.txt", "some notes");
    Window window;
    // Index 1 gives both combos a value other than the first, so a name taken from the value would
    // fail the comparison.
    window.form.cboSize->setCurrentIndex(1);
    window.form.cboSUnit->setCurrentIndex(1);
    frmView textViewer;
    textViewer.viewFile(tree.path("notes.txt"));
    frmView pictureViewer;
    pictureViewer.viewFile(tree.path("pic.bmp"));

    // Both viewers have already loaded their files. The text viewer supplies the window and text
    // rows, the picture viewer the picture row, and the main window the rest.
    const QHash<QString, QWidget *> controls{
        {"frmView", &textViewer},
        {"text", textViewer.RichTextBox1->plainTextView()},
        {"Picture1", pictureViewer.Picture1},
        {"cboSize", window.form.cboSize},
        {"txtMlen", window.form.txtMlen},
        {"up", window.form.UpDown1->upButton()},
        {"down", window.form.UpDown1->downButton()},
        {"cboSUnit", window.form.cboSUnit},
        {"ListView1", window.form.ListView1},
    };
    QAccessibleInterface *shown = accessible(controls.value(control));
    QVERIFY(shown);
    QCOMPARE(shown->text(QAccessible::Name), name.arg(tree.path("notes.txt")));
    QCOMPARE(int(shown->role()), role);
}

void TestAccessibility::viewerText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("piece");
    const QByteArray plain = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80 caf\xC3\xA9 needle here\nsecond line";
    const QByteArray rtf = "{\\rtf1\\ansi\\uc1 \\u-10179?\\u-8704?\\u-10179?\\u-8704? caf\\'e9 needle here\\par "
                           "second line\\par}";
    for (const auto &[kind, content] : {std::pair("plain", plain), std::pair("RTF", rtf)}) {
        // Each row name starts with its content kind, so the plain and RTF rows have different
        // names.
        const auto row = [kind](const char *name) -> QTestData & { return QTest::addRow("%s, %s", kind, name); };
        row("character after two outside the BMP") << content << "needle" << int(QAccessible::CharBoundary) << "needle"
                                                   << "n";
        row("a character outside the BMP") << content << "caf" << int(QAccessible::CharBoundary)
                                           << QString::fromUcs4(U"\U0001F600 ") << QString::fromUcs4(U"\U0001F600");
        // The offset falls inside "needle", and the whole word comes back.
        row("word") << content << "here" << int(QAccessible::WordBoundary) << "edle"
                    << "needle";
        // Marks, not letters, at the text's start.
        row("word of a mark at the start")
            << content << "here" << int(QAccessible::WordBoundary) << QString::fromUcs4(U"\U0001F600\U0001F600")
            << QString::fromUcs4(U"\U0001F600");
        row("line") << content << QString::fromUcs4(U"caf\u00e9") << int(QAccessible::LineBoundary) << "ond"
                    << "second line";
        // The paragraph piece includes its closing newline.
        row("paragraph") << content << "second" << int(QAccessible::ParagraphBoundary) << "needle"
                         << QString::fromUcs4(U"\U0001F600\U0001F600 caf\u00e9 needle here\n");
    }
}

// Offsets count code points of the text, as SelStart does; the selection
// and the caret are the view's.
void TestAccessibility::viewerText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, selected);
    QFETCH(int, boundary);
    QFETCH(QString, at);
    QFETCH(QString, piece);
    TestTree tree;
    tree.file("file", content);
    RichTextBox box;
    showWholeFile(box, tree.path("file"), {400, 200});
    // showWholeFile reports its own failures through QTest. Returning here keeps the checks below
    // from running on a box that wasn't filled.
    if (QTest::currentTestFailed())
        return;
    const QString text = box.Text();
    // Positions are found in the QString and then counted in code points. For "needle" the two
    // wide characters before it make the UTF-16 index 2 larger than the code-point offset.
    const qsizetype selectedStart = characters(text.left(text.indexOf(selected)));
    box.setSelStart(selectedStart);
    box.setSelLength(characters(selected));

    QAccessibleTextInterface *shown = accessible(box.textView())->textInterface();
    QVERIFY(shown);
    QCOMPARE(shown->characterCount(), characters(text));
    QCOMPARE(shown->text(0, shown->characterCount()), text);
    // An end of -1 asks for the text up to its end.
    QCOMPARE(shown->text(0, -1), text);
    // After setSelLength the caret sits at the selection's end.
    QCOMPARE(shown->cursorPosition(), selectedStart + characters(selected));
    QCOMPARE(shown->selectionCount(), 1);
    int start = -1;
    int end = -1;
    shown->selection(0, &start, &end);
    QCOMPARE(start, selectedStart);
    QCOMPARE(shown->text(start, end), selected);

    const int offset = int(characters(text.left(text.indexOf(at))));
    // start and end come back in code points, so slicing by code points must give the same piece.
    QCOMPARE(shown->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &start, &end), piece);
    QCOMPARE(codePoints(text, start, end), piece);

    // A selection set through the interface moves the box's SelStart and SelLength, in the same
    // units.
    shown->setSelection(0, offset, offset + 2);
    QCOMPARE(box.SelStart(), offset);
    QCOMPARE(box.SelLength(), 2);
    shown->removeSelection(0);
    QCOMPARE(shown->selectionCount(), 0);
}

QTEST_MAIN(TestAccessibility)

#include "tst_accessibility.moc"
