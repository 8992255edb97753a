// Reaching all of a viewer: its toggle boxes by Tab from the text or the
// picture, and pictures larger than their area by scrolling.
#include "TestTree.h"
#include "ViewerWindows.h"
#include "viewer/frmView.h"
#include "widgets/PictureBox.h"
#include "widgets/RichTextBox.h"
#include "widgets/SelectableTextArea.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace {

// Every pixel of a different colour, so a pixel shown tells where it came
// from.
QImage numberedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    }
    return image;
}

// The widget the area takes the focus with: the text view shown or the
// picture.
QWidget *areaOf(const frmView &viewer)
{
    if (viewer.Picture1->isVisible())
        return viewer.Picture1;
    return viewer.RichTextBox1->textView();
}

void pressTab(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
}

} // namespace

class TestViewerReach : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void tabReachesTheToggleBoxesAfterTheArea_data();
    void tabReachesTheToggleBoxesAfterTheArea();
    void picturesLargerThanTheirAreaScroll_data();
    void picturesLargerThanTheirAreaScroll();
};

void TestViewerReach::cleanup()
{
    closeViewers();
}

void TestViewerReach::tabReachesTheToggleBoxesAfterTheArea_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("plain text") << QByteArray("notes.txt") << QByteArray("some\tnotes\n");
    QTest::newRow("RTF") << QByteArray("letter.rtf") << QByteArray("{\\rtf1\\ansi a\\tab letter\\par}");
    QTest::newRow("picture") << QByteArray("pic.bmp") << QByteArray();
}

// The text takes no Tab for itself: Tab goes on to the boxes in their
// order and back to the area, Shift+Tab the other way.
void TestViewerReach::tabReachesTheToggleBoxesAfterTheArea()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    TestTree tree;
    if (name.endsWith(".bmp"))
        QVERIFY(numberedPicture(QSize(8, 8)).save(tree.path(QString::fromLatin1(name)), "BMP"));
    else
        tree.file(name, content);
    auto *viewer = new frmView;
    viewer->viewFile(tree.path(QString::fromLatin1(name)));
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QWidget *area = areaOf(*viewer);
    QCOMPARE(QApplication::focusWidget(), area);
    const QList<QWidget *> ring{viewer->Check1, viewer->Check2, viewer->Check3, area};
    for (QWidget *next : ring) {
        pressTab();
        QCOMPARE(QApplication::focusWidget(), next);
    }
    pressTab(Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), viewer->Check3);
    viewer->Check1->setFocus();
    pressTab(Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), area);
}

void TestViewerReach::picturesLargerThanTheirAreaScroll_data()
{
    QTest::addColumn<QSize>("beyondArea"); // the picture's size less the area's
    QTest::addColumn<bool>("horizontal");  // whether a scroll bar shows
    QTest::addColumn<bool>("vertical");
    QTest::newRow("smaller") << QSize(-60, -60) << false << false;
    QTest::newRow("the area's size") << QSize(0, 0) << false << false;
    QTest::newRow("wider") << QSize(300, -60) << true << false;
    QTest::newRow("taller") << QSize(-60, 300) << false << true;
    QTest::newRow("larger both ways") << QSize(300, 700) << true << true;
    QTest::newRow("narrower, but not beside the other bar") << QSize(-2, 300) << true << true;
}

// Drawn unscaled from its top-left corner, scrolled to its far corner the
// picture's last pixel shows; the arrow keys scroll too.
void TestViewerReach::picturesLargerThanTheirAreaScroll()
{
    QFETCH(QSize, beyondArea);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    TestTree tree;
    auto *viewer = new frmView;
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const QSize pictureSize = viewer->Picture1->size() + beyondArea;
    const QImage picture = numberedPicture(pictureSize);
    QVERIFY(picture.save(tree.path("big.bmp"), "BMP"));
    viewer->viewFile(tree.path("big.bmp"));
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    PictureBox *box = viewer->Picture1;
    QCOMPARE(box->pixmap().size(), pictureSize);
    QScrollBar *across = box->horizontalScrollBar();
    QScrollBar *down = box->verticalScrollBar();
    QTRY_COMPARE(across->isVisible(), horizontal);
    QTRY_COMPARE(down->isVisible(), vertical);
    QCOMPARE(box->viewport()->grab().toImage().pixel(0, 0), picture.pixel(0, 0));

    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const QImage shown = box->viewport()->grab().toImage();
    const QPoint from(across->value(), down->value());
    QCOMPARE(shown.pixel(0, 0), picture.pixel(from));
    const QPoint lastShown(std::min(shown.width(), pictureSize.width() - from.x()) - 1,
                           std::min(shown.height(), pictureSize.height() - from.y()) - 1);
    QCOMPARE(from + lastShown, QPoint(pictureSize.width() - 1, pictureSize.height() - 1));
    QCOMPARE(shown.pixel(lastShown), picture.pixel(from + lastShown));

    down->setValue(0);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(down->value(), vertical ? down->singleStep() : 0);
}

QTEST_MAIN(TestViewerReach)
#include "tst_viewerreach.moc"
