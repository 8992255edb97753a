// The viewer's text view: wrapping, where the caret lands, the selection
// with the mouse and the keys, and documents too big to lay out whole.
#include "TextSamples.h"
#include "widgets/PlainTextView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// So that widths can be counted in characters.
QFont monospaced(int pointSize)
{
    // The TypeWriter style hint asks for a fixed-pitch fallback if the named family is missing, so
    // widths can still be counted in characters.
    QFont font(QStringLiteral("DejaVu Sans Mono"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Gives the view the 10-point monospaced font, the requested size and a document of the bytes,
// then shows it and waits for it to be exposed. The returned pointer owns the view, so each test's
// view is destroyed when the test returns.
std::unique_ptr<PlainTextView> shownView(const QByteArray &bytes, QSize size = {400, 300})
{
    auto view = std::make_unique<PlainTextView>();
    view->setFont(monospaced(10));
    view->resize(size);
    view->setDocument(PlainTextDocument(bytes));
    view->show();
    // A view that never gets exposed only logs a warning here; the test goes on, and its later
    // comparisons fail on their own.
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("the view is not exposed");
    return view;
}

qreal characterWidth(const PlainTextView &view)
{
    // The advance of 'x' in the view's current font; with the monospaced font this is one column's
    // width, so an offset of n columns is n times this value.
    return QFontMetricsF(view.font()).horizontalAdvance(u'x');
}

// Room for `count` characters and less than a half more.
int widthOf(const PlainTextView &view, qreal count)
{
    // Worked example: with a 7-pixel character, widthOf(view, 20) = int(20.4 × 7) = 142 pixels.
    // That holds 20 characters (140) but not 21 (147), so rounding cannot move a wrap point by a
    // character.
    return int((count + 0.4) * characterWidth(view));
}

QRect caretAt(PlainTextView &view, qint64 position)
{
    // An empty selection at the position puts the caret there; each call moves the caret and drops
    // any selection the test had.
    view.setSelection(position, 0);
    return view.caretRect();
}

int rowOnScreen(PlainTextView &view, qint64 position)
{
    // The caret's y divided by the row height gives the row counted from the top of the viewport,
    // not from the top of the document, so it depends on how far the view is scrolled.
    return caretAt(view, position).y() / view.rowHeight();
}

void pressKeys(QWidget &widget, const QStringList &keys)
{
    for (const QString &key : keys) {
        // Only the first combination of the parsed sequence is clicked, so "Shift+PgDown" becomes
        // one PageDown click with Shift held.
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(&widget, combination.key(), combination.keyboardModifiers());
    }
}

void dragTo(PlainTextView &view, QPoint point)
{
    // No button changes in this move, but the left button is reported as held, so the view takes
    // it as a drag between a press and a release. The event is sent directly, so the view handles
    // it before the call returns.
    QMouseEvent move(QEvent::MouseMove, point, view.viewport()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
}

} // namespace

// Each private slot is one test case run by QTEST_MAIN; a slot ending in _data supplies the rows
// for the slot of the same name.
class TestPlainTextView : public QObject {
    Q_OBJECT

private slots:
    void wrapsAtFixedWidth_data();
    void wrapsAtFixedWidth();
    void wrapWiderThanTheViewportScrollsSideways();
    void wrapsAtTheViewportEdge();
    void fontChangeLaysOutAgain();
    void tabStopsEveryEightSpaces();
    void lineEndsAndControlCharacters();
    void caretAtTheEnd_data();
    void caretAtTheEnd();
    void caretLandsOnItsCharacter_data();
    void caretLandsOnItsCharacter();
    void caretShownWhereSetSelectionPutIt();
    void keyboardNavigation_data();
    void keyboardNavigation();
    void pagesAndLongLines();
    void keyboardSelectionAcrossTheScreenCopiedExactly();
    void mouseSelectionAcrossTheScreenCopiedExactly();
    void doubleClickSelectsAWord();
    void wheelScrollsRowsAndShiftClickExtends();
    void keysGoToTheViewBeforeWindowShortcuts();
    void hugeDocumentScrolledToItsEnd();
};

void TestPlainTextView::wrapsAtFixedWidth_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qreal>("wrapCharacters");
    // rowStarts lists the positions at which each row after the first begins.
    QTest::addColumn<QList<qint64>>("rowStarts");

    // 50 x's with room for 20 per row: rows begin at 20 and 40.
    QTest::newRow("one long word") << QByteArray(50, 'x') << 20.0 << QList<qint64>{20, 40};
    // At 12 characters, "alpha beta " (11 characters) fills the first row, so the second row
    // begins at 11 with "gamma delta".
    QTest::newRow("at word boundaries") << QByteArray("alpha beta gamma delta") << 12.0 << QList<qint64>{11};
    // "abc\n" ends at 4, where the y's begin. A 10-character wrap cuts the 25 y's at 14 and 24,
    // and the z after the second newline begins a row at 30.
    QTest::newRow("lines and wrapped rows")
        << QByteArray("abc\n" + QByteArray(25, 'y') + "\nz") << 10.0 << QList<qint64>{4, 14, 24, 30};
    // A line longer than maxSegmentChars is cut into segments, and a segment's first character
    // begins a new row even inside a run of 3000-character wrapped rows.
    QTest::newRow("a line cut into segments") << QByteArray(PlainTextDocument::maxSegmentChars + 10, 'x') << 3000.0
                                              << QList<qint64>{3000, 6000, PlainTextDocument::maxSegmentChars};
}

// Each position's caret is on the row the wrapping puts it, the first of a
// row at the text's left edge.
void TestPlainTextView::wrapsAtFixedWidth()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qreal, wrapCharacters);
    QFETCH(QList<qint64>, rowStarts);

    // The 600-pixel height keeps every row of these rows on screen, so rowOnScreen gives the
    // absolute row.
    const auto view = shownView(bytes, {400, 600});
    view->setWrapWidth(widthOf(*view, wrapCharacters));
    // Position 0 is always at the text's left edge; the first character of each later row is
    // compared against it.
    const int left = caretAt(*view, 0).x();
    // The loop includes position == length, the caret after the last character.
    for (qint64 position = 0; position <= view->document().length(); ++position) {
        // The row is the number of row starts at or before the position: in the first case,
        // position 20 gives 1 and position 45 gives 2.
        const auto row = std::count_if(rowStarts.cbegin(), rowStarts.cend(), [&](qint64 s) { return s <= position; });
        QCOMPARE(rowOnScreen(*view, position), row);
        // rowOnScreen has just put the caret on this position, so caretRect is this position's
        // rectangle.
        if (rowStarts.contains(position))
            QCOMPARE(view->caretRect().x(), left);
    }
}

void TestPlainTextView::wrapWiderThanTheViewportScrollsSideways()
{
    // A 60-character wrap is wider than the 200-pixel viewport, so the text scrolls sideways
    // instead of wrapping at the edge.
    const auto view = shownView(QByteArray(200, 'x'), {200, 200});
    view->setWrapWidth(widthOf(*view, 60));
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);
    // Position 59 sits at the far right of row 0. Placing the caret there must scroll right until
    // the caret is inside the viewport, and position 60, the start of row 1, must scroll back to
    // 0.
    QCOMPARE(rowOnScreen(*view, 59), 0);
    QVERIFY(view->caretRect().right() < view->viewport()->width());
    QVERIFY(view->horizontalScrollBar()->value() > 0);
    QCOMPARE(rowOnScreen(*view, 60), 1);
    QCOMPARE(view->horizontalScrollBar()->value(), 0);

    // A wrap width set with setWrapWidth does not follow the viewport. Once 60 characters fit, the
    // horizontal scroll range goes away.
    view->resize(600, 200); // the wrap width stays
    QCOMPARE(rowOnScreen(*view, 60), 1);
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
}

void TestPlainTextView::wrapsAtTheViewportEdge()
{
    // With no setWrapWidth the view wraps at its viewport's width.
    const auto view = shownView(QByteArray(300, 'x'), {200, 400});
    // Returns the first position whose caret is on row 1, which equals the number of characters on
    // row 0. The search starts at 1 because position 0 is always on row 0.
    const auto charactersOnFirstRow = [&] {
        qint64 position = 1;
        while (rowOnScreen(*view, position) == 0)
            ++position;
        return position;
    };
    // The widths grow and then shrink, so the wrap is checked after the viewport gets wider and
    // after it gets narrower.
    for (const int width : {200, 320, 150}) {
        view->resize(width, 400);
        const qint64 count = charactersOnFirstRow();
        const int room = view->viewport()->width();
        // The first row's characters fit in the viewport, and fewer than three columns are left
        // unused, so the wrap follows the edge within a small margin and never needs sideways
        // scrolling.
        QVERIFY(count * characterWidth(*view) <= room);
        QVERIFY((count + 3) * characterWidth(*view) > room);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }
}

void TestPlainTextView::fontChangeLaysOutAgain()
{
    const auto view = shownView(QByteArray(100, 'x'));
    // The wrap width is given in pixels, so after the font grows the same pixels hold fewer
    // characters.
    view->setWrapWidth(widthOf(*view, 20));
    const int rowHeight = view->rowHeight();
    // At 10 points, 20 characters fill row 0 and position 20 begins row 1. At 20 points it must
    // fall on a later row, and rows must be taller.
    QCOMPARE(rowOnScreen(*view, 20), 1);
    view->setFont(monospaced(20));
    QVERIFY(view->rowHeight() > rowHeight);
    QVERIFY(rowOnScreen(*view, 20) > 1);
}

void TestPlainTextView::tabStopsEveryEightSpaces()
{
    // Positions: tab 0, x 1, newline 2, a b c 3 to 5, tab 6, x 7. Both x's should sit 8 columns
    // in, so a tab advances to the next multiple of eight instead of adding a fixed width. The
    // 1-pixel tolerance allows for rounding.
    const auto view = shownView("\tx\nabc\tx");
    const int left = caretAt(*view, 0).x();
    const qreal stop = 8 * characterWidth(*view);
    QVERIFY(qAbs(caretAt(*view, 1).x() - left - stop) <= 1);
    QVERIFY(qAbs(caretAt(*view, 7).x() - left - stop) <= 1);
}

// A CR before '\n' takes no room but is still a character; other control
// characters are shown, each in its own place.
void TestPlainTextView::lineEndsAndControlCharacters()
{
    // Positions: "one" 0 to 2, CR 3, LF 4, "two" 5 to 7, CR 8, LF 9, x 10, lone CR 11, y 12, the
    // two control bytes 13 and 14, z 15.
    const auto view = shownView("one\r\ntwo\r\nx\ry\x01\x7Fz");
    // Positions 3 and 4 share a rectangle, so the CR before a newline takes no width.
    QCOMPARE(caretAt(*view, 3), caretAt(*view, 4));
    QCOMPARE(rowOnScreen(*view, 5), 1);
    QCOMPARE(caretAt(*view, 5).x(), caretAt(*view, 0).x());
    // Comparing each caret with the one before shows that x, the lone CR, y and both control bytes
    // each take a column.
    for (qint64 position = 11; position <= 15; ++position)
        QVERIFY(caretAt(*view, position).x() > caretAt(*view, position - 1).x());

    // Positions 0 to 10 cover both CR LF pairs, and the selected and copied text keep the CRs
    // exactly as they are in the document.
    view->setSelection(0, 10);
    QCOMPARE(view->selectedText(), "one\r\ntwo\r\n");
    view->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), "one\r\ntwo\r\n");
}

void TestPlainTextView::caretAtTheEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // lastRow is the row of the caret placed after the last character.
    QTest::addColumn<int>("lastRow");

    // "ab\nabc" has length 6, and its end is on row 1 after the 'c'.
    QTest::newRow("no final newline") << QByteArray("ab\nabc") << 1;
    QTest::newRow("final newline") << QByteArray("ab\nabc\n") << 2;
    // An empty document has its only caret position, 0, on row 0.
    QTest::newRow("empty") << QByteArray() << 0;
}

// On the last character and after it; after a final newline the caret
// starts a row of its own.
void TestPlainTextView::caretAtTheEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lastRow);

    const auto view = shownView(bytes);
    const qint64 end = view->document().length();
    const QRect atEnd = caretAt(*view, end);
    QCOMPARE(atEnd.y(), lastRow * view->rowHeight());
    // After a final newline, or in an empty document, the caret at the end has no last character
    // beside it and sits at the left edge.
    if (bytes.endsWith('\n') || bytes.isEmpty()) {
        QCOMPARE(atEnd.x(), caretAt(*view, 0).x());
        return;
    }
    const QRect onLast = caretAt(*view, end - 1);
    QCOMPARE(onLast.y(), atEnd.y());
    // Otherwise the end caret is one column right of the last character's caret.
    QVERIFY(qAbs(atEnd.x() - onLast.x() - characterWidth(*view)) <= 1);
    // Home then End must come back to the end, so End on the last row goes past the last
    // character, not onto it.
    pressKeys(*view, {QStringLiteral("Home"), QStringLiteral("End")});
    QCOMPARE(view->caretPosition(), end);
}

void TestPlainTextView::caretLandsOnItsCharacter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    // Characters that take two, three and four bytes in UTF-8; the two outside the Basic
    // Multilingual Plane are surrogate pairs in a QString.
    const QString mixed = QStringLiteral("a\u00e9\u20ac\U0001D400b\U0001F600c");
    QTest::newRow("UTF-8") << mixed.toUtf8() << mixed;
    // The "UTF-8 mark" row puts three bytes before the same text, and the expected shown text does
    // not include them.
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + mixed.toUtf8() << mixed;
    QTest::newRow("UTF-16LE") << utf16le(mixed) << mixed;
    QTest::newRow("UTF-16BE") << utf16be(mixed) << mixed;
    // The literal is split so that 'b' does not continue the \x82 escape, since C++ hex escapes
    // take every hex digit that follows. The expected text has one U+FFFD for each of the three
    // bytes that are not text.
    QTest::newRow("invalid UTF-8") << QByteArray("a\xE2\x82"
                                                 "b\xFF")
                                   << QStringLiteral("a\uFFFD\uFFFDb\uFFFD");
    // The 'x' appended after the UTF-16 bytes leaves an odd byte, which the expected text shows as
    // a final U+FFFD.
    QTest::newRow("UTF-16 lone surrogates")
        << utf16le("a" + lone(0xD800) + "b" + lone(0xDC00)) + 'x' << QStringLiteral("a\uFFFDb\uFFFD\uFFFD");
}

// Each position of a row has a caret right of the one before, where it is
// in a UTF-8 file of what is shown (bytes that are no text and lone
// surrogates as U+FFFD), and a click there puts the caret back on it.
void TestPlainTextView::caretLandsOnItsCharacter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);

    const auto view = shownView(bytes);
    // A second view holds the shown text as UTF-8. Each position's caret must have the same
    // rectangle in both views, so the encoding does not change where a caret lands.
    const auto sameText = shownView(shown.toUtf8());
    QRect previous;
    for (qint64 position = 0; position <= view->document().length(); ++position) {
        const QRect caret = caretAt(*view, position);
        if (position > 0)
            QVERIFY(caret.x() > previous.x());
        QCOMPARE(caret, caretAt(*sameText, position));
        // The caret goes back to 0 first, so the position checked below comes from the click, not
        // from caretAt.
        view->setSelection(0, 0);
        // A click at the centre of a position's caret rectangle must give back that position, so
        // hit testing is the inverse of caret placement.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, caret.center());
        QCOMPARE(view->caretPosition(), position);
        previous = caret;
    }
    pressKeys(*view, {QStringLiteral("Home"), QStringLiteral("End")});
    QCOMPARE(view->caretPosition(), view->document().length());
}

// Without focus the caret shows once setSelection has placed it; with
// focus it always shows.
void TestPlainTextView::caretShownWhereSetSelectionPutIt()
{
    // The text starts with a newline, so no glyph covers position 0 and only the caret can put
    // text-coloured ink at its centre.
    const auto view = shownView("\nab");
    view->clearFocus();
    const QPoint caret = view->caretRect().center();
    const QColor ink = view->palette().color(QPalette::Text);
    // Renders the viewport into an image and checks the caret's centre pixel for the palette's
    // text colour.
    const auto inkAtCaret = [&] { return view->viewport()->grab().toImage().pixelColor(caret) == ink; };
    QVERIFY(!view->hasFocus());
    QVERIFY(!inkAtCaret());
    view->setSelection(0, 0);
    QVERIFY(inkAtCaret());

    // Setting a new document clears the placement that setSelection made, so without focus the
    // caret is hidden again.
    view->setDocument(PlainTextDocument(QByteArray("\nab")));
    QVERIFY(!inkAtCaret());
    // setFocus takes effect only in an active window, so the test waits for activation first.
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    QVERIFY(view->hasFocus());
    QVERIFY(inkAtCaret());
}

void TestPlainTextView::keyboardNavigation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<qint64>("anchor");
    QTest::addColumn<qint64>("caret");

    // Positions: "first line" 0 to 9 with its newline at 10, "second" 11 to 16 with its newline at
    // 17, the empty line's newline at 18, "last" 19 to 22, end 23.
    const QByteArray lines("first line\nsecond\n\nlast");
    QTest::newRow("right, left") << lines << qint64(0) << QStringList{"Right", "Right", "Left"} << qint64(1)
                                 << qint64(1);
    QTest::newRow("left at the start") << lines << qint64(0) << QStringList{"Left"} << qint64(0) << qint64(0);
    QTest::newRow("right at the end") << lines << qint64(23) << QStringList{"Right"} << qint64(23) << qint64(23);
    // From 10, just before the newline, one Right reaches 11, the start of "second", so a line end
    // is a single step.
    QTest::newRow("right over a line end") << lines << qint64(10) << QStringList{"Right"} << qint64(11) << qint64(11);
    QTest::newRow("down keeps the column") << lines << qint64(2) << QStringList{"Down"} << qint64(13) << qint64(13);
    // From column 8, Down clamps to 17 at the end of "second", then to the empty line at 18, then
    // to the end of "last" at 23. Three Ups come back to 8, so the column the moves started from
    // is kept across shorter lines.
    QTest::newRow("down to shorter lines and back")
        << lines << qint64(8) << QStringList{"Down", "Down", "Down", "Up", "Up", "Up"} << qint64(8) << qint64(8);
    QTest::newRow("down to an empty line")
        << lines << qint64(8) << QStringList{"Down", "Down"} << qint64(18) << qint64(18);
    QTest::newRow("up on the first row") << lines << qint64(4) << QStringList{"Up"} << qint64(0) << qint64(0);
    // Down on the last row goes to the end, 23, just as Up on the first row goes to 0.
    QTest::newRow("down on the last row") << lines << qint64(20) << QStringList{"Down"} << qint64(23) << qint64(23);
    QTest::newRow("home") << lines << qint64(14) << QStringList{"Home"} << qint64(11) << qint64(11);
    // End from 12 stops at 17, before the newline, not after it.
    QTest::newRow("end") << lines << qint64(12) << QStringList{"End"} << qint64(17) << qint64(17);
    QTest::newRow("ctrl+end") << lines << qint64(5) << QStringList{"Ctrl+End"} << qint64(23) << qint64(23);
    QTest::newRow("ctrl+home") << lines << qint64(15) << QStringList{"Ctrl+Home"} << qint64(0) << qint64(0);
    // Shift+Right moves the caret to 3 and Shift+Down to column 3 of "second", 14, while the
    // anchor stays at 2.
    QTest::newRow("shift extends") << lines << qint64(2) << QStringList{"Shift+Right", "Shift+Down"} << qint64(2)
                                   << qint64(14);
    QTest::newRow("shift backwards") << lines << qint64(13) << QStringList{"Shift+Up", "Shift+Home"} << qint64(13)
                                     << qint64(0);
    // Shift+End selects 2 to 10, and Right moves on from the caret to 11 with nothing selected,
    // instead of collapsing to an edge of the selection.
    QTest::newRow("move drops the selection")
        << lines << qint64(2) << QStringList{"Shift+End", "Right"} << qint64(11) << qint64(11);
    QTest::newRow("select all") << lines << qint64(5) << QStringList{"Ctrl+A"} << qint64(0) << qint64(23);
    // At 10 characters a row: "alpha beta " / "gamma " / "delta"; the end
    // of a wrapped row is the next one's start.
    const QByteArray words("alpha beta gamma delta");
    // "gamma " is positions 11 to 16 and "delta" starts at 17. End stops at 16, before the row's
    // trailing space, because 17 would be shown at the start of the next row.
    QTest::newRow("end of a wrapped row") << words << qint64(12) << QStringList{"End"} << qint64(16) << qint64(16);
    QTest::newRow("home of a wrapped row") << words << qint64(14) << QStringList{"Home"} << qint64(11) << qint64(11);
    // Column 1 of row 0 moves down to 12 on row 1 and then to 18 on row 2.
    QTest::newRow("down a wrapped row") << words << qint64(1) << QStringList{"Down", "Down"} << qint64(18)
                                        << qint64(18);
    QTest::newRow("end of the last row") << words << qint64(18) << QStringList{"End"} << qint64(22) << qint64(22);
}

void TestPlainTextView::keyboardNavigation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, start);
    QFETCH(QStringList, keys);
    QFETCH(qint64, anchor);
    QFETCH(qint64, caret);

    const auto view = shownView(bytes);
    // Every row runs with a 10-character wrap. The longest line of `lines`, "first line", is
    // exactly 10 characters, so only `words` wraps.
    view->setWrapWidth(widthOf(*view, 10));
    view->setSelection(start, 0);
    // The spy is made after the starting setSelection, so it records only changes made by the
    // keys.
    QSignalSpy changed(view.get(), &PlainTextView::selectionChanged);
    pressKeys(*view, keys);
    QCOMPARE(view->caretPosition(), caret);
    // The selection is checked as a start and a length whatever its direction; anchor and caret
    // give the expected start and length.
    QCOMPARE(view->selectionStart(), std::min(anchor, caret));
    QCOMPARE(view->selectionLength(), qAbs(caret - anchor));
    // A signal is required only when the keys moved something; the test does not check for silence
    // otherwise.
    if (anchor != start || caret != start)
        QVERIFY(!changed.isEmpty());
}

// Page Down and Page Up move by a screen's rows and come back to the same
// place, across segments of a cut line too.
void TestPlainTextView::pagesAndLongLines()
{
    // 100 numbered lines, one line three times maxSegmentChars long, so it is cut into segments,
    // then 100 more numbered lines.
    const QByteArray bytes =
        numberedLines(0, 99) + QByteArray(3 * PlainTextDocument::maxSegmentChars, 'x') + "\n" + numberedLines(0, 99);
    const auto view = shownView(bytes, {300, 200});
    // The number of whole rows in the viewport, rounded down.
    const int rows = view->viewport()->height() / view->rowHeight();
    view->setSelection(2, 0);
    const QRect first = view->caretRect();
    pressKeys(*view, {QStringLiteral("PgDown")});
    // One Page Down scrolls by exactly that many segments and keeps the caret at the same place on
    // screen, which is column 2 of the segment now at the top.
    QCOMPARE(view->firstVisibleSegment(), rows);
    QCOMPARE(view->caretRect(), first);
    QCOMPARE(view->caretPosition(), view->document().segmentStart(rows) + 2);

    qint64 previous = view->caretPosition();
    // Sixty more pages run past the long line's segments. Each must move the caret forward and
    // leave it with a visible rectangle.
    for (int i = 0; i < 60; ++i) {
        pressKeys(*view, {QStringLiteral("PgDown")});
        QVERIFY(view->caretPosition() > previous);
        QVERIFY(!view->caretRect().isEmpty());
        previous = view->caretPosition();
    }
    // There were 61 Page Downs in all, so 61 Page Ups must land back at position 2 with segment 0
    // at the top.
    for (int i = 0; i < 61; ++i) {
        pressKeys(*view, {QStringLiteral("PgUp")});
        QVERIFY(view->caretPosition() < previous);
        QVERIFY(!view->caretRect().isEmpty());
        previous = view->caretPosition();
    }
    QCOMPARE(view->caretPosition(), 2);
    QCOMPARE(view->firstVisibleSegment(), 0);
}

void TestPlainTextView::keyboardSelectionAcrossTheScreenCopiedExactly()
{
    // Lines end in CR LF. The selection starts at 3 and is extended past the first screen, so part
    // of it is scrolled out of view before the copy.
    const QByteArray bytes = numberedLines(0, 299, "\r\n");
    const auto view = shownView(bytes, {300, 200});
    view->setSelection(3, 0);
    pressKeys(*view,
              {QStringLiteral("Shift+PgDown"), QStringLiteral("Shift+PgDown"), QStringLiteral("Shift+Down"),
               QStringLiteral("Shift+End")});
    QVERIFY(view->firstVisibleSegment() > 0);
    QCOMPARE(view->selectionStart(), 3);
    pressKeys(*view, {QStringLiteral("Ctrl+C")});
    // The lines are ASCII, so the selection's start and length can cut the expected bytes
    // directly. The copy must match them byte for byte, CR LF included.
    const QByteArray expected = bytes.mid(3, view->selectionLength());
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), expected);
    QVERIFY(expected.contains("\r\n"));
}

// A drag beyond the bottom scrolls on while the pointer stays there.
void TestPlainTextView::mouseSelectionAcrossTheScreenCopiedExactly()
{
    // A two-byte character, a four-byte one and a space, repeated 2000 times, give 6000
    // characters.
    const QStringList characters{QStringLiteral("\u00e9"), QStringLiteral("\U0001F600"), QStringLiteral(" ")};
    const QString text = characters.join(QString()).repeated(2000);
    const auto view = shownView(text.toUtf8(), {300, 200});
    // Position 5's caret rectangle is taken, then the caret goes back to 0, so the press alone
    // sets where the selection starts.
    const QRect start = caretAt(*view, 5);
    view->setSelection(0, 0);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, start.center());
    // The pointer moves to three rows below the viewport and stays there. QTRY_VERIFY runs the
    // event loop while it polls, so the drag keeps scrolling and extending the selection until the
    // caret passes 1000.
    dragTo(*view, {start.center().x(), view->viewport()->height() + 3 * view->rowHeight()});
    QTRY_VERIFY(view->caretPosition() > 1000);
    // The button is released where it was pressed; the selection must still start at 5.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, start.center());
    QCOMPARE(view->selectionStart(), 5);
    view->copy();
    QString expected;
    // Position p holds characters[p % 3], so here the expected text counts positions as
    // characters, not as bytes or UTF-16 units.
    for (qint64 position = 5; position < 5 + view->selectionLength(); ++position)
        expected += characters[position % characters.size()];
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TestPlainTextView::doubleClickSelectsAWord()
{
    const auto view = shownView("alpha beta_2\u00e9 gamma");
    // Position 8 is inside "beta_2é". The selected word includes the underscore, the digit and the
    // accented letter, and stops at the spaces.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, caretAt(*view, 8).center());
    QCOMPARE(view->selectedText(), QStringLiteral("beta_2\u00e9"));
}

void TestPlainTextView::wheelScrollsRowsAndShiftClickExtends()
{
    const auto view = shownView(numberedLines(0, 199));
    view->setSelection(3, 0);
    // An angle delta of −120 × 30 is thirty notches downwards. Each notch scrolls wheelScrollLines
    // rows, so the top segment becomes 30 × wheelScrollLines.
    QWheelEvent wheel(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, -120 * 30}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    QCOMPARE(view->firstVisibleSegment(), 30 * QApplication::wheelScrollLines());
    // A Shift-click at the top-left of the scrolled viewport extends the selection from 3 to the
    // start of the first visible segment. The selected text is therefore the lines before that
    // segment, less their first three characters.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, {1, 1});
    QCOMPARE(view->selectionStart(), 3);
    QCOMPARE(view->selectedText(),
             QString::fromUtf8(numberedLines(0, 30 * QApplication::wheelScrollLines() - 1).mid(3)));
}

// Ctrl+A selects the text while the view has focus, and the window's rows
// otherwise.
void TestPlainTextView::keysGoToTheViewBeforeWindowShortcuts()
{
    // A plain window whose action uses the platform's Select All shortcut; the key is sent to the
    // window handle so that it goes through the application's shortcut handling.
    QWidget window;
    auto *view = new PlainTextView(&window);
    view->setDocument(PlainTextDocument(QByteArray("one\ntwo")));
    QAction selectAllRows(QStringLiteral("Select all rows"), &window);
    selectAllRows.setShortcut(QKeySequence::SelectAll);
    window.addAction(&selectAllRows);
    QSignalSpy triggered(&selectAllRows, &QAction::triggered);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();

    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    // With the view focused, Ctrl+A selects the view's text and the window's action does not fire.
    QCOMPARE(view->selectedText(), "one\ntwo");
    QVERIFY(triggered.isEmpty());
    view->clearFocus();
    // With focus cleared, the same key reaches the action, which fires exactly once.
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(triggered.size(), 1);
}

void TestPlainTextView::hugeDocumentScrolledToItsEnd()
{
    // Two million numbered lines; the final newline leaves an empty last segment, hence 2,000,001
    // segments.
    const QByteArray bytes = numberedLines(0, 1'999'999);
    const auto view = shownView(bytes);
    QCOMPARE(view->document().segmentCount(), 2'000'001);
    // Ctrl+End puts the caret at the very end, scrolls fully down and shows the caret on the
    // viewport's bottom row.
    pressKeys(*view, {QStringLiteral("Ctrl+End")});
    QCOMPARE(view->caretPosition(), bytes.size());
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    const QRect caret = view->caretRect();
    QVERIFY(caret.bottom() < view->viewport()->height());
    QVERIFY(caret.bottom() >= view->viewport()->height() - view->rowHeight());

    pressKeys(*view, {QStringLiteral("Up"), QStringLiteral("Shift+Up"), QStringLiteral("Shift+Home")});
    QCOMPARE(view->selectedText(), "line 1999998\n");

    // Even at two million segments the scroll bar value is the index of the top segment.
    view->verticalScrollBar()->setValue(1'000'000);
    QCOMPARE(view->firstVisibleSegment(), 1'000'000);
    // "line " is five characters, so an offset of 5 and a length of 7 select the number.
    view->setSelection(view->document().segmentStart(1'000'000) + 5, 7);
    QCOMPARE(view->selectedText(), "1000000");
    const int visibleRows = view->viewport()->height() / view->rowHeight();
    // Placing the selection on the top segment scrolls the view so that the caret's row is a third
    // of the way down the viewport.
    QCOMPARE(view->caretRect().y(), visibleRows / 3 * view->rowHeight());
}

QTEST_MAIN(TestPlainTextView)

#include "tst_plaintextview.moc"
