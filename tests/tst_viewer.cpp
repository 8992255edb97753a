// The viewer windows, opening them from the result list, and the caret on
// the match.
#include "ResultWindow.h"
#include "SearchWindow.h"
#include "ShownFile.h"
#include "TestTree.h"
#include "TextSamples.h"
#include "ViewerWindows.h"
#include "WmfWriter.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Search1.h"
#include "viewer/frmView.h"
#include "widgets/ListView.h"
#include "widgets/PictureBox.h"
#include "widgets/RichTextBox.h"
#include "widgets/SelectableTextArea.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace {

// Searches `folder` for `text`, selects every row and double-clicks.
void searchAndDoubleClick(Form1 &form, const QString &folder, const QString &text)
{
    // The search fills the result list first; selecting every row means the double-click handler
    // has a selection to act on, and calling it directly needs no shown window or real mouse
    // event.
    search(form, folder, text);
    form.ListView1->selectAll();
    form.ListView1_DblClick();
}

// The characters of the text from code point `start` on.
QString textFrom(const QString &text, qint64 start)
{
    // toUcs4 yields one entry per code point, so start counts code points, not UTF-16 units: for
    // "😀ab" a start of 1 gives "ab", where QString::mid(1) would split the surrogate pair. start
    // must lie within 0 and the code-point count.
    const QList<uint> codes = text.toUcs4();
    // The uint list and char32_t share one size, so the cast lets fromUcs4 read the tail in place,
    // with the count cut by start.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codes.constData()) + start, codes.size() - start);
}

// A real 4 x 4 blue picture encoded as BMP in memory, for tests that need a picture file whose
// bytes are written by TestTree.
QByteArray bitmapBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    // QBuffer writes straight into bytes; it has to be opened for writing before QImage::save can
    // store anything.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Each axis goes through its own Twips conversion, so horizontal and vertical resolution may
// differ.
QSize sizeInTwips(const QWidget *widget)
{
    return {Twips::fromPixelsX(widget, widget->width()), Twips::fromPixelsY(widget, widget->height())};
}

// width and height are the outer size in twips. The frame (decorations) is subtracted so the whole
// window ends up that size: at 96 dots an inch, 6000 twips is 400 pixels, and with a 16-pixel
// frame the client area is resized to 384. The tests call it after show(), when the frame is
// known.
void resizeOuterTwips(frmView &viewer, int width, int height)
{
    const QSize frame = viewer.frameGeometry().size() - viewer.size();
    viewer.resize(Twips::toPixelsX(&viewer, width) - frame.width(), Twips::toPixelsY(&viewer, height) - frame.height());
}

} // namespace

// QTest runs each private slot as a test, feeding a test its rows from the matching _data slot and
// calling cleanup after each.
class TestViewer : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and every data row, so no viewer left open leaks into the next test,
    // which would upset the counts from openViewers() and the window held in Search1::lastViewer.
    void cleanup();

    void startsAsDesigned();
    void areasFollowTheWindow_data();
    void areasFollowTheWindow();
    void alwaysOnTopKeepsPlacement();
    void wrapMarginIsFixedWhileTicked();
    void fixedWidthFont();
    void escClosesOnlyItsOwnViewerAtRelease();
    void dropLoadsTheFirstFileOnly();

    void picturesAndTextByPath_data();
    void picturesAndTextByPath();
    void metafilesShowAsDrawn();
    void damagedOrMissingFilesOpenEmpty_data();
    void damagedOrMissingFilesOpenEmpty();
    void captionKeepsThePathsCase();
    void doubleClickOnARowOpensItsViewer();
    void nothingSelectedOpensNothing();
    void rowsTwoAndFiveOpenTwoViewers();

    void caretOnTheMatch_data();
    void caretOnTheMatch();
    void caretBeyond32767();
    void caretOnTheMatchInRtf_data();
    void caretOnTheMatchInRtf();
    void noPositionLeavesTheCaret_data();
    void noPositionLeavesTheCaret();
    void viewersOutliveTheMainWindow();

    void openedViewerTakesTheKeys_data();
    void openedViewerTakesTheKeys();
    void caretLineStandsInView_data();
    void caretLineStandsInView();
};

void TestViewer::cleanup()
{
    closeViewers();
}

void TestViewer::startsAsDesigned()
{
    frmView viewer;
    QCOMPARE(viewer.windowTitle(), QStringLiteral("File Viewer"));
    QVERIFY(viewer.windowFlags() & Qt::Tool);
    // Merely constructing a viewer makes it the last viewer, so code that reads
    // Search1::lastViewer gets the window built most recently.
    QCOMPARE(Search1::lastViewer.data(), &viewer);
    // Twips go through whole pixels: one pixel is 15 twips at 96 dots an inch.
    QVERIFY(qAbs(Twips::fromPixelsX(&viewer, viewer.x()) - 2088) <= 15);
    // The same one-pixel tolerance holds for the vertical position.
    QVERIFY(qAbs(Twips::fromPixelsY(&viewer, viewer.y()) - 1656) <= 15);
    const QStringList tooltips{"Always on top", "Sets WordWrap On/Off"};
    QCOMPARE(viewer.Check1->toolTip(), tooltips[0]);
    QCOMPARE(viewer.Check2->toolTip(), tooltips[1]);
    // Check3's tooltip is only required to be present, not a fixed text.
    QVERIFY(!viewer.Check3->toolTip().isEmpty());
    // The three toggles are checkable push buttons that start unticked; the later tests click them
    // on and off.
    for (QPushButton *box : {viewer.Check1, viewer.Check2, viewer.Check3}) {
        QVERIFY(box->isCheckable());
        QVERIFY(!box->isChecked());
    }
    // isHidden rather than isVisible, because the viewer is not shown yet and isVisible would be
    // false for both areas.
    QVERIFY(!viewer.RichTextBox1->isHidden());
    QVERIFY(viewer.Picture1->isHidden());
    QCOMPARE(viewer.RichTextBox1->FontName(), QStringLiteral("Tahoma"));
    QCOMPARE(viewer.RichTextBox1->Text(), QString());
    viewer.show();
    // The area's size is read after show(); 15 twips of slack allows one pixel of rounding either
    // way.
    const QSize area = sizeInTwips(viewer.RichTextBox1);
    QVERIFY(qAbs(area.width() - 5672) <= 15 && qAbs(area.height() - 4002) <= 15);
    // Text and picture share one spot, so showing one area in place of the other needs no move.
    QCOMPARE(viewer.RichTextBox1->pos(), viewer.Picture1->pos());
}

void TestViewer::areasFollowTheWindow_data()
{
    // outer is the whole window in twips, area the text area it should then have, each within one
    // pixel.
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("area");
    // The area follows with a fixed margin: 6000 x 5000 gives 5900 x 4550, 100 twips less in width
    // and 450 less in height.
    QTest::newRow("larger") << QSize(6000, 5000) << QSize(5900, 4550);
    // 90 - 100 would give a width of -10, so the width stays at the starting 5672 while the height
    // still follows to 4550.
    QTest::newRow("narrower than the margin") << QSize(90, 5000) << QSize(5672, 4550);
    // 300 - 450 would give a height of -150, so the height stays at 4002 while the width follows
    // to 5900.
    QTest::newRow("lower than the margin") << QSize(6000, 300) << QSize(5900, 4002);
}

// A size that would be negative is skipped; the other still follows.
void TestViewer::areasFollowTheWindow()
{
    QFETCH(QSize, outer);
    QFETCH(QSize, area);
    frmView viewer;
    viewer.show();
    resizeOuterTwips(viewer, outer.width(), outer.height());
    const QSize shown = sizeInTwips(viewer.RichTextBox1);
    QVERIFY2(qAbs(shown.width() - area.width()) <= 15 && qAbs(shown.height() - area.height()) <= 15,
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    // The picture area is kept the same size as the text area.
    QCOMPARE(viewer.Picture1->size(), viewer.RichTextBox1->size());
}

void TestViewer::alwaysOnTopKeepsPlacement()
{
    frmView viewer;
    viewer.show();
    const QRect placement = viewer.geometry();
    QTest::mouseClick(viewer.Check1, Qt::LeftButton);
    QVERIFY(viewer.windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing window flags on a shown Qt widget hides it, so the test requires the viewer to be
    // visible again and at its old place after each toggle.
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.geometry(), placement);
    QTest::mouseClick(viewer.Check1, Qt::LeftButton);
    QVERIFY(!(viewer.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(viewer.geometry(), placement);
}

void TestViewer::wrapMarginIsFixedWhileTicked()
{
    frmView viewer;
    viewer.show();
    // The width is taken before ticking, as the margin should be computed from the area as it is
    // at that moment.
    const int areaWidth = Twips::fromPixelsX(&viewer, viewer.RichTextBox1->width());
    QTest::mouseClick(viewer.Check2, Qt::LeftButton);
    // While ticked, the right margin is the area's width less 400 twips.
    QCOMPARE(viewer.RichTextBox1->RightMargin(), areaWidth - 400);
    resizeOuterTwips(viewer, 9000, 5000);
    // Resizing the window to 9000 x 5000 leaves the margin as set at the tick; it does not follow
    // the area.
    QCOMPARE(viewer.RichTextBox1->RightMargin(), areaWidth - 400);
    QTest::mouseClick(viewer.Check2, Qt::LeftButton);
    // Unticking sets the margin back to 0.
    QCOMPARE(viewer.RichTextBox1->RightMargin(), 0);
}

void TestViewer::fixedWidthFont()
{
    // The font toggle needs no shown window.
    frmView viewer;
    QTest::mouseClick(viewer.Check3, Qt::LeftButton);
    QCOMPARE(viewer.RichTextBox1->FontName(), QStringLiteral("Courier"));
    QTest::mouseClick(viewer.Check3, Qt::LeftButton);
    QCOMPARE(viewer.RichTextBox1->FontName(), QStringLiteral("Tahoma"));
}

void TestViewer::escClosesOnlyItsOwnViewerAtRelease()
{
    // Heap objects watched by QPointer, since a closed viewer deletes itself and the pointer then
    // becomes null.
    QPointer<frmView> first = new frmView;
    QPointer<frmView> second = new frmView;
    first->show();
    second->show();
    // Keys go to the focus proxy when the text box forwards focus to an inner view, otherwise to
    // the box itself.
    QWidget *focus = first->RichTextBox1->focusProxy() ? first->RichTextBox1->focusProxy() : first->RichTextBox1;
    QTest::keyPress(focus, Qt::Key_Escape);
    // The press alone must not close the window; closing waits for the release.
    QVERIFY(first->isVisible());
    QTest::keyRelease(focus, Qt::Key_Escape);
    // Deletion may happen later through the event loop, so the pointer is polled until it is null.
    QTRY_VERIFY(first.isNull());
    // The other viewer is untouched.
    QVERIFY(second && second->isVisible());
}

void TestViewer::dropLoadsTheFirstFileOnly()
{
    TestTree tree;
    tree.file("one.txt", "first file");
    tree.file("two.txt", "second file");
    tree.file("three.txt", "third file");
    frmView viewer;
    // A title set beforehand shows that a drop changes only the text, not the caption.
    viewer.setWindowTitle(QStringLiteral("Tarn View - /somewhere/else.txt"));
    viewer.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(tree.path("one.txt")), QUrl::fromLocalFile(tree.path("two.txt")),
                  QUrl::fromLocalFile(tree.path("three.txt"))});
    const QPoint centre = viewer.RichTextBox1->rect().center();
    // The enter event must be accepted, or a real drag would never deliver the drop.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer.RichTextBox1, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer.RichTextBox1, &drop);
    // Only the first of the three dropped files is loaded.
    QCOMPARE(viewer.RichTextBox1->Text(), QStringLiteral("first file"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Tarn View - /somewhere/else.txt"));
}

void TestViewer::picturesAndTextByPath_data()
{
    // relative is the path under the test tree, realPicture whether a real image is written there
    // (plain text otherwise), and picture whether the picture area should be the one shown.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("realPicture");
    QTest::addColumn<bool>("picture");
    QTest::newRow("upper-case JPEG") << "PHOTOS/HOLIDAY.JPEG" << true << true;
    QTest::newRow("bitmap") << "pic.bmp" << true << true;
    QTest::newRow("gif, then txt") << "report.gif.txt" << false << false;
    QTest::newRow("text in a .jp folder") << "x.jp/notes.txt" << false << true;
    // png and tif files open in the text area, the png even though it holds a real image.
    QTest::newRow("png goes to the text") << "image.png" << true << false;
    QTest::newRow("tif goes to the text") << "scan.tif" << false << false;
}

void TestViewer::picturesAndTextByPath()
{
    QFETCH(QString, relative);
    QFETCH(bool, realPicture);
    QFETCH(bool, picture);
    TestTree tree;
    const QString path = tree.path(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (realPicture) {
        // A 7 x 5 image, so its size can be checked exactly once it is shown.
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The format follows the suffix: .JPEG is written as JPG, .png as PNG, anything else as
        // BMP.
        const char *format = relative.endsWith(u".JPEG") ? "JPG" : relative.endsWith(u".png") ? "PNG" : "BMP";
        QVERIFY(image.save(path, format));
    } else {
        tree.file(relative.toUtf8(), "plain words");
    }
    Window window;
    window.addRow(path);
    const QList<frmView *> viewers = viewRows(window.form, {1});
    QCOMPARE(viewers.size(), 1);
    frmView *viewer = viewers.first();
    // Exactly one of the two areas is visible.
    QCOMPARE(viewer->Picture1->isVisible(), picture);
    QCOMPARE(viewer->RichTextBox1->isVisible(), !picture);
    // A real picture shows at its own size; a picture area over a non-image stays empty; the text
    // area loads the file by its full path.
    if (picture && realPicture)
        QCOMPARE(viewer->Picture1->pixmap().size(), QSize(7, 5));
    else if (picture)
        QVERIFY(viewer->Picture1->pixmap().isNull());
    else
        QCOMPARE(viewer->RichTextBox1->filename(), path);
}

// Unscaled at the size the placeable header gives: 2 x 1 inches at 96 dots
// an inch.
void TestViewer::metafilesShowAsDrawn()
{
    TestTree tree;
    WmfWriter drawing;
    // The drawing covers 2000 x 1000 logical units, with the right half, from x = 1000 to 2000,
    // filled red.
    drawing.window(0, 0, 2000, 1000).solid(red, 0).rectangle(1000, 0, 2000, 1000);
    // 1000 units an inch in the header makes the drawing 2 x 1 inches.
    tree.file("CLIPART.WMF", drawing.placeable(0, 0, 2000, 1000, 1000));
    Window window;
    window.addRow(tree.path("CLIPART.WMF"));
    frmView *viewer = viewRows(window.form, {1}).value(0);
    QVERIFY(viewer && viewer->Picture1->isVisible());
    const QImage shown = viewer->Picture1->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(192, 96));
    // At 192 x 96 pixels the red half starts at x = 96, so (150, 48) is red and (40, 48) in the
    // unpainted left half is white.
    QCOMPARE(shown.pixel(150, 48), red);
    QCOMPARE(shown.pixel(40, 48), white);
}

void TestViewer::damagedOrMissingFilesOpenEmpty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // A valid 4 x 4 BMP built in memory, from which the damaged variants are cut.
    QByteArray bmp;
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
    }
    QByteArray huge = bmp;
    // In a BMP the 14-byte file header and the 4-byte size field come first, so the info header's
    // width sits at offset 18 and its height at 22; both are overwritten with 60000 while the
    // pixel data stays tiny.
    qToLittleEndian<qint32>(60000, huge.data() + 18); // width
    qToLittleEndian<qint32>(60000, huge.data() + 22); // height
    // Only 40 bytes are kept, fewer than the 54 bytes of the two headers.
    QTest::newRow("truncated bitmap") << "cut.bmp" << bmp.left(40);
    QTest::newRow("bitmap declaring 60000 x 60000") << "huge.bmp" << huge;
    // A header with no image data after it.
    QTest::newRow("GIF header only") << "bad.gif" << QByteArray("GIF89a\x10\x00\x10\x00", 10);
    QTest::newRow("empty JPEG") << "empty.jpg" << QByteArray();
    QTest::newRow("ICO with lying counts") << "bad.ico" << QByteArray("\x00\x00\x01\x00\xff\xff", 6);
    // A record whose declared size runs far past the end of the file.
    QTest::newRow("metafile with a lying record")
        << "bad.wmf" << WmfWriter().addRaw(0x7FFFFFFF, 0x0418).placeable(0, 0, 100, 100, 96);
    // Names starting with "gone" are never written, so these files are missing.
    QTest::newRow("missing picture") << "gone.gif" << QByteArray();
    QTest::newRow("missing text") << "gone.txt" << QByteArray();
    // Seven bytes including zero bytes, which should reach the text area as seven characters.
    QTest::newRow("binary") << "data.bin" << QByteArray("\x00\x01\x02\xff\xfe\x00\x7f", 7);
}

// The window opens all the same, empty or with what could be read.
void TestViewer::damagedOrMissingFilesOpenEmpty()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    TestTree tree;
    // Missing-file rows skip writing, so the viewer opens a path that does not exist.
    if (!name.startsWith(u"gone"))
        tree.file(name.toUtf8(), content);
    Window window;
    window.addRow(tree.path(name));
    const QList<frmView *> viewers = viewRows(window.form, {1});
    QCOMPARE(viewers.size(), 1);
    frmView *viewer = viewers.first();
    // Whichever area shows must be empty, except the binary file, whose seven bytes give seven
    // characters.
    if (viewer->Picture1->isVisible())
        QVERIFY(viewer->Picture1->pixmap().isNull());
    else
        QCOMPARE(viewer->RichTextBox1->Text().size(), name == u"data.bin" ? 7 : 0);
}

void TestViewer::captionKeepsThePathsCase()
{
    TestTree tree;
    tree.file("DATA/Notes.TXT", "x");
    Window window;
    window.addRow(tree.path("DATA/Notes.TXT"));
    const QList<frmView *> viewers = viewRows(window.form, {1});
    QCOMPARE(viewers.size(), 1);
    // The caption is a fixed prefix followed by the path with its letter case as stored.
    QCOMPARE(viewers.first()->windowTitle(), "Tarn View - " + tree.path("DATA/Notes.TXT"));
}

// A double click on a row selects it and opens it.
void TestViewer::doubleClickOnARowOpensItsViewer()
{
    TestTree tree;
    tree.file("one.txt", "first");
    tree.file("two.txt", "second");
    Window window;
    // The window must be shown and exposed for visualRect and the mouse event to map to real
    // pixels.
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    window.addRows({tree.path("one.txt"), tree.path("two.txt")});
    ListView *list = window.form.ListView1;
    // The centre of the second row in viewport coordinates; item views take mouse events on their
    // viewport, so the click is sent there.
    const QPoint secondRow = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, secondRow);
    const QList<frmView *> viewers = openViewers();
    QCOMPARE(viewers.size(), 1);
    // The click both selects the second row and opens it, so only two.txt opens.
    QCOMPARE(viewers.first()->windowTitle(), "Tarn View - " + tree.path("two.txt"));
    QCOMPARE(viewers.first()->RichTextBox1->Text(), QStringLiteral("second"));
}

void TestViewer::nothingSelectedOpensNothing()
{
    Window window;
    // The path need not exist, since nothing is opened.
    window.addRow(QStringLiteral("/tmp/a.txt"));
    // Neither the menu item nor the double-click handler opens anything with no row selected.
    window.form.mnuLVPopupViewInt->trigger();
    window.form.ListView1_DblClick();
    QVERIFY(openViewers().isEmpty());
}

// Two windows, the caret from row 2 placed only in the window of row 5.
void TestViewer::rowsTwoAndFiveOpenTwoViewers()
{
    TestTree tree;
    Window window;
    for (int row = 1; row <= 6; ++row) {
        const QByteArray name = "f" + QByteArray::number(row) + ".txt";
        tree.file(name, "0123456789abcdef");
        // Each row records a Position of row + 2: row 2 holds 4 and row 5 holds 7.
        window.addRow(tree.path(QString::fromLatin1(name)), ResultRow::Finding::Position, row + 2);
    }
    // Rows are numbered from 1, so this picks f2.txt and f5.txt.
    window.select({2, 5});
    window.form.ListView1_DblClick();
    const QList<frmView *> viewers = openViewers();
    QCOMPARE(viewers.size(), 2);
    // The window opened last, for row 5.
    frmView *last = Search1::lastViewer;
    QVERIFY(last);
    QVERIFY(last->windowTitle().endsWith(u"f5.txt"));
    // The window of f5.txt gets SelStart 3, one less than row 2's recorded 4, and f2's own window
    // stays at 0.
    QCOMPARE(last->RichTextBox1->SelStart(), 3);
    // Of the two viewers, whichever is not the last one.
    frmView *other = viewers[0] == last ? viewers[1] : viewers[0];
    QVERIFY(other->windowTitle().endsWith(u"f2.txt"));
    QCOMPARE(other->RichTextBox1->SelStart(), 0);
}

void TestViewer::caretOnTheMatch_data()
{
    // Each row puts text before the needle whose bytes, UTF-16 units and code points differ in
    // number, so a caret counted in the wrong unit misses the word.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("needle");
    QTest::newRow("ASCII") << QByteArray("some words before the needle") << "needle";
    QTest::newRow("multibyte before") << QByteArray("gr\xC3\xBC\xC3\x9F"
                                                    "e \xE2\x82\xAC needle")
                                      << "needle";
    // Characters outside the BMP take two UTF-16 units but count as one code point.
    QTest::newRow("non-BMP before") << QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x98\x80 needle") << "needle";
    QTest::newRow("invalid bytes before") << QByteArray("\xFD\xFF\x80\xC3 needle") << "needle";
    // Each line end is two bytes.
    QTest::newRow("CR-LF lines") << QByteArray("one\r\ntwo\r\nthe needle\r\n") << "needle";
    QTest::newRow("UTF-16 with mark") << utf16le(u"\U0001F600 caf\u00e9 needle") << "needle";
    // The needle is the final character, so the caret sits one before the end.
    QTest::newRow("on the last character") << QByteArray("abcdefZ") << "Z";
}

void TestViewer::caretOnTheMatch()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, needle);
    TestTree tree;
    tree.file("file.txt", content);
    Window window;
    window.form.chkSCase->setChecked(true);
    searchAndDoubleClick(window.form, tree.path(), needle);
    QCOMPARE(openViewers().size(), 1);
    RichTextBox *text = Search1::lastViewer->RichTextBox1;
    // The caret is past 0 unless the file begins with the needle.
    QVERIFY(text->SelStart() > 0 || content.startsWith(needle.toUtf8()));
    // Only a caret, with nothing selected.
    QCOMPARE(text->SelLength(), 0);
    // SelStart counts code points, so textFrom is used rather than QString::mid; the failure
    // message shows the text at the caret.
    QVERIFY2(textFrom(text->Text(), text->SelStart()).startsWith(needle),
             qPrintable(textFrom(text->Text(), text->SelStart())));
}

void TestViewer::caretBeyond32767()
{
    TestTree tree;
    // 100000 'x' bytes put the needle at 100000, above 32767, the largest signed 16-bit value.
    QByteArray content(100000, 'x');
    content += "needle";
    tree.file("long.txt", content);
    Window window;
    searchAndDoubleClick(window.form, tree.path(), QStringLiteral("needle"));
    QCOMPARE(Search1::lastViewer->RichTextBox1->SelStart(), 100000);
}

void TestViewer::caretOnTheMatchInRtf_data()
{
    QTest::addColumn<QByteArray>("content");
    // shownBefore is the plain text the document displays before the needle; in the stored file,
    // control words make the needle's offset larger.
    QTest::addColumn<QString>("shownBefore");
    QTest::newRow("after formatting") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Bold\\b0  and "
                                                    "{\\i italic} then the needle here\\par}")
                                      << "Bold and italic then the ";
    QTest::newRow("after a Unicode escape") << QByteArray("{\\rtf1\\ansi\\uc1 euro \\u8364? and the needle\\par}")
                                            << QStringLiteral("euro \u20AC and the ");
    // \'e9 is a hex escape read in code page 1252.
    QTest::newRow("after a code-page escape")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 au needle\\par}") << QStringLiteral("caf\u00E9 au ");
    QTest::newRow("after characters outside the BMP")
        << QByteArray("{\\rtf1\\ansi\\uc1 smile \\u-10179?\\u-8704?\\u-10179?\\u-8704? and the needle\\par}")
        << QString::fromUcs4(U"smile \U0001F600\U0001F600 and the ");
}

// The search counts positions in the file as stored; the caret lands on
// the word as the document shows it.
void TestViewer::caretOnTheMatchInRtf()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, shownBefore);
    TestTree tree;
    tree.file("letter.rtf", content);
    Window window;
    window.form.chkSCase->setChecked(true);
    searchAndDoubleClick(window.form, tree.path(), QStringLiteral("needle"));
    QCOMPARE(openViewers().size(), 1);
    RichTextBox *text = Search1::lastViewer->RichTextBox1;
    // The file is shown as formatted RTF, not as its source.
    QVERIFY(text->showsRtf());
    QVERIFY2(text->Text().startsWith(shownBefore + "needle"), qPrintable(text->Text()));
    // The caret equals the count of code points shown before the needle, so each U+1F600 in the
    // last row counts once, not as two UTF-16 units.
    QCOMPARE(text->SelStart(), shownBefore.toUcs4().size());
    QCOMPARE(text->SelLength(), 0);
}

void TestViewer::noPositionLeavesTheCaret_data()
{
    QTest::addColumn<int>("finding");
    // These findings carry no position, and the row is added with 0.
    QTest::newRow("None") << int(ResultRow::Finding::NotTested);
    QTest::newRow("Criteria matched") << int(ResultRow::Finding::CriteriaMatched);
}

void TestViewer::noPositionLeavesTheCaret()
{
    QFETCH(int, finding);
    TestTree tree;
    tree.file("a.txt", "some text");
    Window window;
    window.addRow(tree.path("a.txt"), ResultRow::Finding(finding), 0);
    window.select({1});
    window.form.ListView1_DblClick();
    QCOMPARE(openViewers().size(), 1);
    // With no position the caret stays at the start.
    QCOMPARE(Search1::lastViewer->RichTextBox1->SelStart(), 0);
}

// The main window closes; the viewer keeps the program running until it
// is closed in turn.
void TestViewer::viewersOutliveTheMainWindow()
{
    TestTree tree;
    tree.file("a.txt", "text");
    // On the heap, so it can be deleted after the event loop ends.
    auto *window = new Window;
    window->form.show();
    window->addRow(tree.path("a.txt"));
    window->select({1});
    window->form.mnuLVPopupViewInt->trigger();
    QPointer<frmView> viewer = Search1::lastViewer;
    bool viewerAliveAfterMainClosed = false;
    // Both timers fire inside exec(): the main window closes at once, and 200 ms later the viewer
    // is checked and closed.
    QTimer::singleShot(0, [&] { window->form.close(); });
    QTimer::singleShot(200, [&] {
        viewerAliveAfterMainClosed = viewer && viewer->isVisible();
        if (viewer)
            viewer->close();
    });
    // A guard against a hang: after 20 seconds exec() returns 1 and the comparison below fails.
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(1); });
    // exec() returns 0 only when the program ends by itself once the viewer closes.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(viewerAliveAfterMainClosed);
    delete window;
}

void TestViewer::openedViewerTakesTheKeys_data()
{
    // The file to open, and whether by the double-click handler or the menu item.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("text from the menu") << "notes.txt" << false;
    QTest::newRow("text by a double click") << "notes.txt" << true;
    QTest::newRow("RTF by a double click") << "letter.rtf" << true;
    QTest::newRow("picture from the menu") << "pic.bmp" << false;
}

// Opened over the main window, the viewer is the active window, its text or
// picture has the keys, and the first Esc closes it.
void TestViewer::openedViewerTakesTheKeys()
{
    QFETCH(QString, file);
    QFETCH(bool, byDoubleClick);
    TestTree tree;
    tree.file("notes.txt", "some notes");
    tree.file("letter.rtf", "{\\rtf1\\ansi a letter\\par}");
    tree.file("pic.bmp", bitmapBytes());
    Window window;
    window.form.show();
    // The main window must be active first, so the viewer taking activation is a real change.
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    window.addRow(tree.path(file), ResultRow::Finding::Position, 3);
    window.select({1});
    if (byDoubleClick)
        window.form.ListView1_DblClick();
    else
        window.form.mnuLVPopupViewInt->trigger();
    // Watched by QPointer, since Esc deletes the viewer.
    QPointer<frmView> viewer = Search1::lastViewer.data();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    // The picture area has the keys, or the inner text view when the text area shows.
    QWidget *expected = viewer->Picture1;
    if (viewer->RichTextBox1->isVisible())
        expected = viewer->RichTextBox1->textView();
    QCOMPARE(QApplication::focusWidget(), expected);
    // Sent through the window handle, so it reaches whatever has focus, as a real key press would.
    QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(viewer.isNull());
}

void TestViewer::caretLineStandsInView_data()
{
    QTest::addColumn<QByteArray>("content");
    // caretBefore is the text the caret is put in front of, lineFits whether its whole paragraph
    // should be in view, and inUpperThird whether the caret should sit about a third of the way
    // down.
    QTest::addColumn<QString>("caretBefore");
    QTest::addColumn<bool>("lineFits");
    QTest::addColumn<bool>("inUpperThird");
    QByteArray lines;
    QByteArray paragraphs;
    // 200 short lines, as plain text and as RTF paragraphs, to give room above and below.
    for (int line = 0; line < 200; ++line) {
        lines += "line " + QByteArray::number(line) + '\n';
        paragraphs += "paragraph " + QByteArray::number(line) + "\\par ";
    }
    // wrapped spans several rows in a 320-pixel view, longer about two thirds of the view's
    // height, and tall more than the whole view.
    const QByteArray wrapped = "START" + QByteArray(" alpha").repeated(25) + " END";
    const QByteArray longer = "START" + QByteArray(" alpha").repeated(60) + " END";
    const QByteArray tall = QByteArray("beta ").repeated(150) + "MIDDLE" + QByteArray(" beta").repeated(150);
    QTest::newRow("plain, in the middle") << lines << "line 100\n" << true << true;
    // Near the top (or, below, on the last line) the caret is not expected in the upper third,
    // since the view cannot scroll past the ends of the text.
    QTest::newRow("plain, near the top") << lines << "line 1\n" << true << false;
    QTest::newRow("plain, last line") << lines + "last" << "last" << true << false;
    QTest::newRow("plain, first row of a wrapped line")
        << lines + wrapped + '\n' + lines << "START" << true << true;
    QTest::newRow("plain, last row of a wrapped line")
        << lines + wrapped + '\n' + lines << "END" << true << true;
    // For the last row of a line two thirds high to show with the whole line, the caret stands
    // lower than a third.
    QTest::newRow("plain, last row of a line two thirds high")
        << lines + longer + '\n' + lines << "END" << true << false;
    // A line taller than the view cannot fit, yet its caret still stands a third down.
    QTest::newRow("plain, line taller than the view") << lines + tall + '\n' + lines << "MIDDLE" << false << true;
    const QByteArray rtf = "{\\rtf1\\ansi ";
    QTest::newRow("RTF, in the middle") << rtf + paragraphs + "}" << "paragraph 100" << true << true;
    QTest::newRow("RTF, first line of a wrapped paragraph")
        << rtf + paragraphs + wrapped + "\\par " + paragraphs + "}" << "START" << true << true;
    QTest::newRow("RTF, first line of a paragraph two thirds high")
        << rtf + paragraphs + longer + "\\par " + paragraphs + "}" << "START" << true << false;
}

// The program's caret (a double click's match) stands about a third of the
// way down, its whole line in view where the line fits.
void TestViewer::caretLineStandsInView()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, caretBefore);
    QFETCH(bool, lineFits);
    QFETCH(bool, inUpperThird);
    TestTree tree;
    tree.file("file", content);
    RichTextBox box;
    showWholeFile(box, tree.path("file"), {320, 240});
    // A failed QVERIFY inside a helper returns only from that helper, so the test checks for
    // failure and stops itself.
    if (QTest::currentTestFailed())
        return;
    const QString text = box.Text();
    // The caret goes in front of the first occurrence, counted in code points.
    box.setSelStart(text.left(text.indexOf(caretBefore)).toUcs4().size());
    QVERIFY(textFrom(text, box.SelStart()).startsWith(caretBefore));

    SelectableTextArea *view = box.textView();
    const QRect screen = view->viewport()->rect();
    const QRect caret = view->caretRectAt(view->caretPosition());
    QVERIFY2(screen.contains(caret), qPrintable(QStringLiteral("caret at %1").arg(caret.y())));
    if (inUpperThird)
        QVERIFY2(qAbs(caret.top() - screen.height() / 3) <= caret.height(), qPrintable(QString::number(caret.y())));
    // The paragraph is a half-open range, so lineEnd - 1 is its last character.
    const auto [lineStart, lineEnd] = view->paragraphAround(view->caretPosition());
    const bool lineShows = screen.contains(view->caretRectAt(lineStart)) && screen.contains(view->caretRectAt(lineEnd - 1));
    QCOMPARE(lineShows, lineFits);
}

// QTEST_MAIN creates the QApplication and runs every slot of TestViewer.
QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
