// Finding in the viewer: the occurrences of the text searched for marked
// on the screen, F3 and Shift+F3, and the find bar.
#include "ResultWindow.h"
#include "SearchWindow.h"
#include "TestTree.h"
#include "TextSamples.h"
#include "ViewerWindows.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Search1.h"
#include "viewer/frmView.h"
#include "widgets/FindBar.h"
#include "widgets/ListView.h"
#include "widgets/PlainTextFile.h"
#include "widgets/RichTextBox.h"
#include "widgets/SelectableTextArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using Positions = QList<qint64>;

namespace {

// Searches `folder` for `text` (letter case ignored), selects every row and
// double-clicks; the viewer opened, shown whole.
RichTextBox *viewFound(Form1 &form, const QString &folder, const QString &text)
{
    // The search fills the list, selecting all rows gives the handler a selection, and the handler
    // is called without a real click.
    search(form, folder, text);
    form.ListView1->selectAll();
    form.ListView1_DblClick();
    // No viewer opened gives nullptr, which callers check with QVERIFY.
    if (!Search1::lastViewer)
        return nullptr;
    RichTextBox *box = Search1::lastViewer->RichTextBox1;
    // QTRY macros return on failure, which needs a void function, hence the lambda. It waits up to
    // 60 seconds for the plain-text file to finish indexing; a box with no plain-text file does
    // not wait.
    [box] { QTRY_VERIFY_WITH_TIMEOUT(!box->plainTextFile() || !box->plainTextFile()->indexing(), 60000); }();
    return box;
}

// A file found by a text and shown in a viewer.
struct Viewed {
    // Members are built in declared order, so the tree and window exist before the body writes the
    // file and searches it.
    Viewed(const QByteArray &name, const QByteArray &content, const QString &needle)
    {
        tree.file(name, content);
        box = viewFound(window.form, tree.path(), needle);
    }

    TestTree tree;
    Window window;
    RichTextBox *box = nullptr;
};

// The pixels of the mark colour where characters [from, to) of one row
// are drawn.
int markedPixels(SelectableTextArea *view, qint64 from, qint64 to)
{
    // Caret rectangles at both ends of the range; an empty one gives -1, which the tests read as
    // an occurrence not on the screen.
    const QRect start = view->caretRectAt(view->positionAfter(from));
    const QRect end = view->caretRectAt(view->positionAfter(to));
    if (start.isEmpty() || end.isEmpty())
        return -1;
    // Converted to RGB32 so each pixel compares directly with the mark colour's rgb().
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int marked = 0;
    // Only the rows of the start caret and the columns strictly between the two carets are
    // scanned, so from and to must lie on one row; pixels exactly in the mark colour are counted.
    for (int y = start.top(); y <= start.bottom(); ++y) {
        for (int x = start.left() + 1; x < end.left(); ++x)
            marked += image.pixel(x, y) == SelectableTextArea::markColour().rgb() ? 1 : 0;
    }
    return marked;
}

// F3 (or Shift+F3) in the view, and where the caret went.
qint64 pressF3(RichTextBox *box, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The spy is set up before the key, so the searchEnded signal cannot be missed.
    QSignalSpy ended(box->textView(), &SelectableTextArea::searchEnded);
    QTest::keyClick(box->textView(), Qt::Key_F3, modifiers);
    // Inside a lambda because QTRY needs a void function; waits up to 30 seconds for exactly one
    // end of search.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000); }();
    return box->SelStart();
}

} // namespace

class TestViewerFind : public QObject {
    Q_OBJECT
private slots:
    // Closes every viewer after each test and data row.
    void cleanup();

    void everyOccurrenceMarked_data();
    void everyOccurrenceMarked();
    void marksFollowTheScreen();
    void f3StepsThroughTheOccurrences_data();
    void f3StepsThroughTheOccurrences();
    void nothingSoughtWithoutATextFound();
    void rtfMarksAndF3();

    void findBarOpensWithTheTextSought();
    void findBarNextPreviousAndNotFound();
    void escClosesTheBarOnly();
    void closingTheViewerCancelsTheSearch();
};

void TestViewerFind::cleanup()
{
    closeViewers();
}

void TestViewerFind::everyOccurrenceMarked_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<Positions>("occurrences");

    // Letter case is ignored: "needle" at 2, "Needle" at 12 and "NEEDLE" at 25, past the newline
    // at 18.
    QTest::newRow("ASCII") << QByteArray("a needle, a Needle\nand a NEEDLE here\n") << "needle" << Positions{2, 12, 25};
    // Positions count code points: "größe " is 6, the emoji at 6 counts once, so "nädel" begins at
    // 8; the next begins at 19, past the newline at 13 and "café ".
    QTest::newRow("multibyte before") << QByteArray("größe 😀 nädel\ncafé nädel\n") << "nädel" << Positions{8, 19};
    QTest::newRow("UTF-16") << utf16le(u"größe 😀 nädel\ncafé Nädel\n") << "nädel" << Positions{8, 19};
}

// Marked in their own colour, the caret on the first with nothing selected.
void TestViewerFind::everyOccurrenceMarked()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, needle);
    QFETCH(Positions, occurrences);
    TestTree tree;
    tree.file("file.txt", content);
    tree.file("other.txt", "no such word");
    Window window;
    RichTextBox *box = viewFound(window.form, tree.path(), needle);
    QVERIFY(box);
    // The caret starts on the first occurrence.
    QCOMPARE(box->SelStart(), occurrences.first());
    QCOMPARE(box->SelLength(), 0);
    // Marks must differ from the selection colour, so the two cannot be confused.
    QVERIFY(SelectableTextArea::markColour() != box->palette().color(QPalette::Highlight));
    const qint64 length = needle.size();
    for (const qint64 at : occurrences)
        QVERIFY2(markedPixels(box->textView(), at, at + length) > 0, qPrintable(QString::number(at)));
    // Position 0 lies outside every occurrence in these rows, so nothing there is marked.
    QCOMPARE(markedPixels(box->textView(), 0, 1), 0);
}

// Only what is on the screen is looked at, as it scrolls into view.
void TestViewerFind::marksFollowTheScreen()
{
    const Viewed viewed("file.txt", "needle first\n" + numberedLines(1, 20000) + "the needle last\n",
                        QStringLiteral("needle"));
    RichTextBox *box = viewed.box;
    QVERIFY(box);
    const qint64 last = box->Text().lastIndexOf(QStringLiteral("needle"));
    // 20000 lines down, the last occurrence is not on the screen yet.
    QCOMPARE(markedPixels(box->textView(), last, last + 6), -1);
    // One F3 moves the caret there, as no needle lies in the numbered lines.
    QCOMPARE(pressF3(box), last);
    // Once scrolled into view it is marked.
    QVERIFY(markedPixels(box->textView(), last, last + 6) > 0);
}

void TestViewerFind::f3StepsThroughTheOccurrences_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");

    // The long line makes a line longer than maxSegmentChars, so the later occurrences lie past
    // where the text is split.
    const QByteArray longLine = QByteArray("x").repeated(PlainTextDocument::maxSegmentChars - 3);
    QTest::newRow("lines") << QByteArray("needle one\ntwo needle\nnone\nthree NEEDLE\n") << "needle";
    // "GRÖSSE" lowers to "grösse", which is not "größe", so three of the four lines count.
    QTest::newRow("multibyte") << QByteArray("😀größe 😀\nx größe y\nGRÖSSE\nGröße!\n") << "größe";
    QTest::newRow("across a segment cut") << "needle " + longLine + "needle and needle\n"
                                          << "needle";
    QTest::newRow("UTF-16") << utf16be(u"needle 😀 needle\n\nNEEDLE\n") << "needle";
}

void TestViewerFind::f3StepsThroughTheOccurrences()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, needle);
    const Viewed viewed("file.txt", content, needle);
    RichTextBox *box = viewed.box;
    QVERIFY(box);
    const QString lower = box->Text().toLower();
    Positions expected;
    // Occurrences are found in the lower-cased text, each UTF-16 index turned into a count of code
    // points; stepping by one finds overlapping occurrences too.
    for (qsizetype at = lower.indexOf(needle); at >= 0; at = lower.indexOf(needle, at + 1))
        expected.append(QStringView(lower).first(at).toUcs4().size());
    QVERIFY(expected.size() >= 3);
    QCOMPARE(box->SelStart(), expected.first());
    for (qsizetype i = 1; i < expected.size(); ++i)
        QCOMPARE(pressF3(box), expected[i]);
    // F3 on the last occurrence stays there; it does not wrap to the start.
    QCOMPARE(pressF3(box), expected.last());
    QCOMPARE(box->SelLength(), 0);
    for (qsizetype i = expected.size() - 2; i >= 0; --i)
        QCOMPARE(pressF3(box, Qt::ShiftModifier), expected[i]);
    // Shift+F3 on the first one stays there too.
    QCOMPARE(pressF3(box, Qt::ShiftModifier), expected.first());
}

// A row found by name only, or by a wildcard pattern, marks nothing.
void TestViewerFind::nothingSoughtWithoutATextFound()
{
    TestTree tree;
    tree.file("file.txt", "needle needle");
    Window window;
    window.form.chkSearch[1]->setChecked(true);
    RichTextBox *box = viewFound(window.form, tree.path(), QStringLiteral("*needle*"));
    QVERIFY(box);
    // With chkSearch[1] ticked, the viewer is given no sought text.
    QVERIFY(box->textView()->soughtText().text.isEmpty());
    QCOMPARE(markedPixels(box->textView(), 0, 6), 0);
    // F3 with nothing sought leaves the caret at 0.
    QCOMPARE(pressF3(box), 0);
}

void TestViewerFind::rtfMarksAndF3()
{
    const Viewed viewed("letter.rtf", "{\\rtf1\\ansi Dear {\\b needle}, caf\\'e9 needle\\par and a Needle\\par}",
                        QStringLiteral("needle"));
    RichTextBox *box = viewed.box;
    QVERIFY(box && box->showsRtf());
    const QString shown = box->Text();
    // The caret starts on the first occurrence as shown, inside the bold group.
    QCOMPARE(box->SelStart(), shown.indexOf(QStringLiteral("needle")));
    QVERIFY(markedPixels(box->textView(), box->SelStart(), box->SelStart() + 6) > 0);
    QCOMPARE(pressF3(box), shown.indexOf(QStringLiteral("needle"), box->SelStart() + 1));
    // The third match differs in case, which F3 ignores.
    QCOMPARE(pressF3(box), shown.indexOf(QStringLiteral("Needle")));
    // Shift+F3 goes back to the second occurrence, the one after the comma.
    QCOMPARE(pressF3(box, Qt::ShiftModifier), shown.indexOf(QStringLiteral("needle"), shown.indexOf(u',')));
}

void TestViewerFind::findBarOpensWithTheTextSought()
{
    const Viewed viewed("file.txt", "one needle two needle", QStringLiteral("needle"));
    RichTextBox *box = viewed.box;
    QVERIFY(box);
    FindBar *bar = box->findBar();
    // The bar stays hidden until Ctrl+F.
    QVERIFY(bar->isHidden());
    QTest::keyClick(box->textView(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    auto *text = bar->findChild<QLineEdit *>(QStringLiteral("findText"));
    QCOMPARE(text->text(), QStringLiteral("needle"));
    // Focus arrives through the event loop, so it is polled.
    QTRY_VERIFY(text->hasFocus());
    QVERIFY(!bar->findChild<QCheckBox *>(QStringLiteral("findCase"))->isChecked());
    // Every control must exist under its object name and carry an accessible name.
    for (const char *name : {"findText", "findCase", "findNext", "findPrevious", "findStatus", "findClose"}) {
        auto *control = bar->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(control && !control->accessibleName().isEmpty(), name);
    }
    // The bar sits under the text.
    QVERIFY(bar->geometry().top() >= box->textView()->geometry().bottom());
}

void TestViewerFind::findBarNextPreviousAndNotFound()
{
    // "Other" starts at 7, "other" at 13, "OTHER" at 19 and the second "needle" at 25.
    const Viewed viewed("file.txt", "needle Other other OTHER needle", QStringLiteral("needle"));
    RichTextBox *box = viewed.box;
    QVERIFY(box);
    box->openFindBar();
    FindBar *bar = box->findBar();
    auto *text = bar->findChild<QLineEdit *>(QStringLiteral("findText"));
    auto *matchCase = bar->findChild<QCheckBox *>(QStringLiteral("findCase"));
    // Clicks a bar button and waits for the search to end before reading the caret, with the spy
    // set up before the click.
    const auto ask = [&](const char *button) -> qint64 {
        QSignalSpy ended(box->textView(), &SelectableTextArea::searchEnded);
        bar->findChild<QAbstractButton *>(QString::fromLatin1(button))->click();
        [&] { QTRY_COMPARE(ended.size(), 1); }();
        return box->SelStart();
    };
    text->setText(QStringLiteral("other"));
    QCOMPARE(ask("findNext"), 7);
    QCOMPARE(ask("findNext"), 13);
    QCOMPARE(ask("findNext"), 19);
    // Previous from 19 goes back to 13.
    QCOMPARE(ask("findPrevious"), 13);
    QVERIFY(bar->status()->text().isEmpty());
    matchCase->setChecked(true);
    // With case matched, no "other" lies after 13, so the bar says "Not found" and the caret
    // stays.
    QCOMPARE(ask("findNext"), 13);
    QCOMPARE(bar->status()->text(), QStringLiteral("Not found"));
    // The bar's text becomes the viewer's sought text.
    QCOMPARE(box->textView()->soughtText().text, QStringLiteral("other"));
    text->setText(QStringLiteral("missing"));
    // Return in the text field searches like Next.
    QTest::keyClick(text, Qt::Key_Return);
    QTRY_COMPARE(bar->status()->text(), QStringLiteral("Not found"));
    QCOMPARE(box->SelStart(), 13);
    // F3 goes on with the bar's text.
    text->setText(QStringLiteral("needle"));
    matchCase->setChecked(false);
    // Next from 13 finds "needle" at 25, and Shift+F3 then goes back to 0, so F3 uses the bar's
    // text.
    QCOMPARE(ask("findNext"), 25);
    QCOMPARE(pressF3(box, Qt::ShiftModifier), 0);
}

void TestViewerFind::escClosesTheBarOnly()
{
    const Viewed viewed("file.txt", "needle", QStringLiteral("needle"));
    RichTextBox *box = viewed.box;
    QVERIFY(box);
    QPointer<frmView> viewer = Search1::lastViewer.data();
    QTest::keyClick(box->textView(), Qt::Key_F, Qt::ControlModifier);
    auto *text = box->findBar()->findChild<QLineEdit *>(QStringLiteral("findText"));
    QTRY_VERIFY(text->hasFocus());
    // The first Esc closes only the bar and leaves the viewer open.
    QTest::keyPress(text, Qt::Key_Escape);
    QTest::keyRelease(text, Qt::Key_Escape);
    QVERIFY(box->findBar()->isHidden());
    QVERIFY(viewer && viewer->isVisible());
    // Focus goes back to the text, so the second Esc reaches the viewer and closes it.
    QTRY_VERIFY(box->textView()->hasFocus());
    QTest::keyPress(box->textView(), Qt::Key_Escape);
    QTest::keyRelease(box->textView(), Qt::Key_Escape);
    QTRY_VERIFY(viewer.isNull());
}

void TestViewerFind::closingTheViewerCancelsTheSearch()
{
    const QByteArray line = "a line of words without the word sought, größe and café\n";
    // About 24 MiB of lines with no match after the first needle, so a search for the next one
    // runs a long time.
    const Viewed viewed("file.txt", "needle\n" + line.repeated((24 << 20) / line.size()), QStringLiteral("needle"));
    RichTextBox *box = viewed.box;
    QVERIFY(box);
    QPointer<frmView> viewer = Search1::lastViewer.data();
    QTest::keyClick(box->textView(), Qt::Key_F3);
    // Right after F3 the search is still running; it goes on while control returns to the test.
    QVERIFY(box->textView()->searching());
    // The viewer is closed in the middle of the search, and must still be destroyed.
    viewer->close();
    QTRY_VERIFY(viewer.isNull());
}

// QTEST_MAIN creates the QApplication and runs every slot of TestViewerFind.
QTEST_MAIN(TestViewerFind)
#include "tst_viewerfind.moc"
