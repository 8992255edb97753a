// The RTF view, which lays out only the items on the screen: the same
// places as a layout of the whole document, hit tests, moves of the
// caret across paragraphs and tables, wrapping, and large documents.
#include "core/formats/rtf/RtfReader.h"
#include "core/formats/rtf/RtfTableBuilder.h"
#include "widgets/LazyDocumentLayout.h"
#include "widgets/RtfView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

const QByteArray words = QByteArray("The quick brown fox jumps over the lazy dog again and again. ").repeated(4);

// A table of two rows after a paragraph: the second row's middle cell
// spans two columns, the first row's holds a table of its own.
const QByteArray tableBetweenParagraphs =
    "{\\rtf1\\ansi before\\par"
    "\\trowd\\cellx1500\\cellx3000\\cellx4500\\intbl A1\\cell "
    "\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx700\\cellx1400\\nestrow}"
    "\\itap1 \\cell C1\\cell\\row"
    "\\trowd\\cellx1500\\cellx4500\\intbl A2\\cell B2\\cell\\row\\pard after\\par}";

std::unique_ptr<RtfView> shownView(const QByteArray &rtf, QSize size = QSize(400, 300))
{
    auto view = std::make_unique<RtfView>();
    view->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    view->resize(size);
    view->load(rtf);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("the view is not exposed");
    return view;
}

// The caret's rectangle at `position` in one QTextDocument of the whole,
// laid out as the view lays out its items; empty where no caret goes.
QRectF wholeCaret(QTextDocument &whole, int position)
{
    QTextCursor cursor(&whole);
    cursor.setPosition(position);
    if (cursor.position() != position)
        return {};
    const QTextBlock block = cursor.block();
    const QTextLayout *lines = block.layout();
    const QRectF place = whole.documentLayout()->blockBoundingRect(block);
    if (lines->lineCount() == 0)
        return {};
    const QTextLine line = lines->lineForTextPosition(position - block.position());
    return {place.left() + line.cursorToX(position - block.position()), place.top() + line.y(), 1, line.height()};
}

// Where the view's caret is after `keys` from `position`: the document's
// text from there.
QString textAtCaretAfter(RtfView &view, int position, const QKeySequence &keys)
{
    view.setSelection(position, 0);
    for (int key = 0; key < keys.count(); ++key)
        QTest::keyClick(&view, keys[key].key(), keys[key].keyboardModifiers());
    const int caret = int(view.selectionStart() + view.selectionLength());
    return view.document().plainText(caret, std::min(caret + 5, view.document().characterCount() - 1));
}

QByteArray paragraphs(int count, const QByteArray &extra = {})
{
    QByteArray rtf("{\\rtf1\\ansi ");
    for (int paragraph = 0; paragraph < count; ++paragraph)
        rtf += "Paragraph " + QByteArray::number(paragraph) + " with {\\b bold} words" + extra + "\\par\n";
    return rtf + '}';
}

} // namespace

class TestRtfView : public QObject {
    Q_OBJECT

private slots:
    void placesAsTheWholeDocument_data();
    void placesAsTheWholeDocument();
    void hitTestFindsTheCaret_data();
    void hitTestFindsTheCaret();
    void keysMoveAcrossItems_data();
    void keysMoveAcrossItems();
    void selectsAndCopiesPlainText();
    void wrapsAtFixedWidthAndAtTheEdge();
    void widensForATableWiderThanThePage();
    void caretShowsInALongTable();
    void largeDocumentLaysOutLittle();
    void scrollingUpKeepsTheShownTextInPlace();
};

void TestRtfView::placesAsTheWholeDocument_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("plain paragraphs") << "{\\rtf1\\ansi " + words + "\\par short\\par " + words + "}";
    QTest::newRow("spacing collapses")
        << "{\\rtf1\\ansi\\sa300 " + words + "\\par\\pard\\sb120 " + words + "\\par\\pard\\sb450 x\\par}";
    QTest::newRow("indents") << "{\\rtf1\\ansi\\li600\\ri375 " + words + "\\par\\pard\\fi750 " + words + "\\par}";
    QTest::newRow("alignment") << "{\\rtf1\\ansi\\qc " + words + "\\par\\pard\\qr " + words + "\\par\\pard\\qj " + words
                                      + "\\par}";
    QTest::newRow("mixed formats and empty paragraphs")
        << "{\\rtf1\\ansi " + words + "{\\b bold " + words + "}{\\fs48 big}\\par\\par\\par " + words + "}";
    QTest::newRow("a table between paragraphs") << tableBetweenParagraphs;
    QTest::newRow("header and footnote")
        << QByteArray("{\\rtf1\\ansi{\\header Letterhead\\par}Body text{\\super\\chftn{\\footnote\\pard note}}"
                      " goes on\\par}");
}

// Every caret sits where a layout of the whole document puts it.
void TestRtfView::placesAsTheWholeDocument()
{
    QFETCH(QByteArray, rtf);
    const auto view = shownView(rtf, QSize(400, 2000));
    // Laid out as the view lays out its tables.
    QTextDocument whole;
    view->document().render(whole);
    whole.setDocumentLayout(new LazyDocumentLayout(&whole));
    whole.setDocumentMargin(0);
    whole.setDefaultFont(view->font());
    whole.setTextWidth(view->itemLayout().textWidth());
    const QRect origin = [&] {
        view->setSelection(0, 0);
        return view->caretRect();
    }();
    const QRectF wholeOrigin = wholeCaret(whole, 0);
    for (int position = 0; position < whole.characterCount() - 1; ++position) {
        const QRectF expected = wholeCaret(whole, position).translated(-wholeOrigin.topLeft());
        if (expected.isNull())
            continue;
        view->setSelection(position, 0);
        const QRect actual = view->caretRect().translated(-origin.topLeft());
        QVERIFY2(std::abs(actual.x() - expected.x()) <= 1 && std::abs(actual.y() - expected.y()) <= 2,
                 qPrintable(QStringLiteral("position %1 at %2,%3, expected %4,%5")
                                .arg(position)
                                .arg(actual.x())
                                .arg(actual.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
}

void TestRtfView::hitTestFindsTheCaret_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1\\ansi one two three four five six seven eight nine ten "
                                              "eleven twelve thirteen fourteen\\par\\pard\\li450 fifteen sixteen"
                                              "\\par\\pard\\sb300 seventeen\\par}");
    QTest::newRow("table cells") << tableBetweenParagraphs;
}

// Every character's caret is hit back at its place.
void TestRtfView::hitTestFindsTheCaret()
{
    QFETCH(QByteArray, rtf);
    const auto view = shownView(rtf, QSize(400, 1000));
    const QString text = view->document().plainText();
    for (int position = 0; position < text.size(); ++position) {
        if (text[position] == u'\n')
            continue;
        view->setSelection(position, 0);
        const QRect caret = view->caretRect();
        QVERIFY(!caret.isEmpty());
        QCOMPARE(view->positionAt(QPointF(caret.center()) + QPointF(1, 0)), position);
    }
}

void TestRtfView::keysMoveAcrossItems_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("expected");
    // "before" 0-5, its end 6 where the table opens; "A1" from 7, the
    // nested table from 10.
    QTest::newRow("right past a paragraph's end into a table") << 6 << QKeySequence(Qt::Key_Right) << "A1\n\nn";
    QTest::newRow("left out of a table's first cell") << 7 << QKeySequence(Qt::Key_Left) << "\nA1\n\n";
    QTest::newRow("down into a table") << 1 << QKeySequence(Qt::Key_Down) << "1\n\nn1";
    QTest::newRow("down through a table and out") << 1 << QKeySequence(Qt::Key_Down, Qt::Key_Down, Qt::Key_Down)
                                                  << "fter";
    QTest::newRow("up from after a table") << int(tableBetweenParagraphs.size()) << QKeySequence(Qt::Key_Up)
                                           << "\nB2\na";
    QTest::newRow("end of the line") << 0 << QKeySequence(Qt::Key_End) << "\nA1\n\n";
    QTest::newRow("end of the text") << 3 << QKeySequence(Qt::CTRL | Qt::Key_End) << "";
    QTest::newRow("start of the text") << 20 << QKeySequence(Qt::CTRL | Qt::Key_Home) << "befor";
}

void TestRtfView::keysMoveAcrossItems()
{
    QFETCH(int, from);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, expected);
    const auto view = shownView(tableBetweenParagraphs);
    QCOMPARE(textAtCaretAfter(*view, from, keys), expected);
}

// A selection spans paragraphs and cells; its text has their breaks as
// line ends, and counts characters, not UTF-16 units.
void TestRtfView::selectsAndCopiesPlainText()
{
    const auto view = shownView("{\\rtf1\\ansi smile \\u-10179?\\u-8704? here\\par " + tableBetweenParagraphs.mid(12));
    view->setSelection(2, 0);
    for (int key = 0; key < 9; ++key)
        QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view->selectionStart(), 2);
    QCOMPARE(view->selectionLength(), 9);
    QCOMPARE(view->selectedText(), QStringLiteral("ile \U0001F600 her"));
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view->selectedText(), view->toPlainText());
    QCOMPARE(view->toPlainText().mid(14), QStringLiteral("before\nA1\n\nn1\nn2\n\nC1\nA2\nB2\nafter"));
}

// Lines wrap at a width of their own, or at the view's edge as it is resized.
void TestRtfView::wrapsAtFixedWidthAndAtTheEdge()
{
    const auto view = shownView("{\\rtf1\\ansi " + QByteArray("word ").repeated(200) + "\\par}");
    const int margins = 8;
    view->setWrapWidth(150);
    QCOMPARE(view->itemLayout().textWidth(), 150);
    view->setWrapWidth(0);
    QCOMPARE(view->itemLayout().textWidth(), view->viewport()->width() - margins);
    view->resize(250, 300);
    QCOMPARE(view->itemLayout().textWidth(), view->viewport()->width() - margins);
    view->setSelection(999, 0);
    QVERIFY(view->caretRect().right() < view->viewport()->width());
}

// Columns of fixed widths may reach past the page: the view scrolls to them.
void TestRtfView::widensForATableWiderThanThePage()
{
    const auto view = shownView("{\\rtf1\\ansi\\trowd\\cellx4000\\cellx8000\\cellx12000\\intbl a\\cell b\\cell c\\cell"
                                "\\row\\pard after\\par}");
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    QVERIFY(view->horizontalScrollBar()->maximum() > 400);
    view->setSelection(5, 0); // in the last cell
    QVERIFY(view->horizontalScrollBar()->value() > 0);
    QVERIFY(view->viewport()->rect().contains(view->caretRect().center()));
}

// A table longer than one QTextTable holds goes on in more of them, in one
// item laid out a table at a time: a caret placed near its end shows, and
// the scroll range has grown to it.
void TestRtfView::caretShowsInALongTable()
{
    QByteArray rtf("{\\rtf1\\ansi before\\par ");
    const int rows = RtfTableBuilder::maxCellsPerTable; // two cells a row: two tables and more
    for (int row = 0; row < rows; ++row)
        rtf += "\\trowd\\cellx1500\\cellx3000\\intbl a" + QByteArray::number(row) + "\\cell b\\cell\\row ";
    const auto view = shownView(rtf + "\\pard after\\par}");
    const QString text = view->document().plainText();
    const int target = int(text.indexOf(QStringLiteral("a%1").arg(rows - 5)));
    view->setSelection(target, 0);
    view->viewport()->repaint();
    QVERIFY(view->verticalScrollBar()->value() > 0);
    QVERIFY(view->verticalScrollBar()->value() <= view->verticalScrollBar()->maximum());
    const QRect caret = view->caretRect();
    QVERIFY(view->viewport()->rect().contains(caret.center()));
    QCOMPARE(view->positionAt(QPointF(caret.center()) + QPointF(1, 0)), target);
}

// 200,000 paragraphs: only what is shown is laid out, the caret still goes
// where it is put and a click finds it again.
void TestRtfView::largeDocumentLaysOutLittle()
{
    const auto view = shownView(paragraphs(200'000));
    QVERIFY(view->itemLayout().laidOutCount() <= 2 * RtfItemLayout::keptItems);
    const int target = view->document().itemPosition(199'990) + 10;
    view->setSelection(target, 0);
    view->viewport()->repaint();
    QVERIFY(view->verticalScrollBar()->value() > 0);
    const QRect caret = view->caretRect();
    QVERIFY(view->viewport()->rect().contains(caret.center()));
    QCOMPARE(view->positionAt(caret.center()), target);
    QVERIFY(view->itemLayout().laidOutCount() <= 2 * RtfItemLayout::keptItems);
}

// Scrolling up a little at a time, items above what was shown getting
// their real heights do not move it: it moves as far as it is scrolled.
void TestRtfView::scrollingUpKeepsTheShownTextInPlace()
{
    const auto view = shownView(paragraphs(20'000, " {\\fs72 BIG}"));
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    const int step = 40;
    for (int scrolled = 0; scrolled < 4000; scrolled += step) {
        const QPoint place(10, 20);
        const int shown = view->positionAt(place);
        bar->setValue(bar->value() - step);
        view->viewport()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(view->positionAt(place + QPoint(0, step)), shown);
    }
}

QTEST_MAIN(TestRtfView)

#include "tst_rtfview.moc"
