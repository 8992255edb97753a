// The animation control: playing, stopping and drawing a clip's frames.
#include "AviWriter.h"
#include "widgets/AnimationControl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// tempDir_ is shared by all the tests, and tempFiles_ gives each written file a new number, so
// clips written by different tests never overwrite one another.
class AnimationControlTest : public QObject {
    Q_OBJECT

private slots:
    void controlWithoutClipIsHarmless();
    void controlPlaysShippedClip();
    void playOfOneFrameOnlyShowsIt();
    void playStopsAfterItsRepeats();
    void controlDrawsFrameCentred();

private:
    QString writeTempFile(const QByteArray &contents);

    QTemporaryDir tempDir_;
    int tempFiles_ = 0;
};

QString AnimationControlTest::writeTempFile(const QByteArray &contents)
{
    const QString path = tempDir_.filePath(QString::number(++tempFiles_) + ".avi");
    QFile file(path);
    // A short write counts as a failure too. qFatal ends the whole run, since the file the test
    // needs isn't there.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void AnimationControlTest::controlWithoutClipIsHarmless()
{
    AnimationControl control;
    // A missing file and a file that is not a clip are both refused, and no frame is current (-1).
    QVERIFY(!control.open(tempDir_.filePath("missing.avi")));
    QVERIFY(!control.open(writeTempFile("not a clip")));
    QCOMPARE(control.currentFrame(), -1);
    control.play();
    QVERIFY(!control.isPlaying());
    // With nothing open, neither form of play starts playing.
    control.play(0, 0, 0);
    control.stop();
    QVERIFY(!control.isPlaying());
    QCOMPARE(control.currentFrame(), -1);
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(blue);
    // Sized to the canvas so that render covers every pixel checked.
    control.resize(canvas.size());
    control.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(canvas.pixel(5, 5), blue); // nothing painted
}

void AnimationControlTest::controlPlaysShippedClip()
{
    AnimationControl control;
    QVERIFY(control.open(shippedClipPath()));
    QCOMPARE(control.currentFrame(), 0);
    QCOMPARE(control.sizeHint(), QSize(80, 44));
    QVERIFY(!control.isPlaying());

    control.play();
    QVERIFY(control.isPlaying());
    QTRY_VERIFY(control.currentFrame() > 0);
    control.stop();
    QVERIFY(!control.isPlaying());
    const int stoppedAt = control.currentFrame();
    // Waiting 250 ms after stop shows that the frame no longer moves.
    QTest::qWait(250);
    QCOMPARE(control.currentFrame(), stoppedAt);
}

void AnimationControlTest::playOfOneFrameOnlyShowsIt()
{
    AnimationControl control;
    QVERIFY(control.open(shippedClipPath()));
    control.play();
    QTRY_VERIFY(control.currentFrame() > 0);

    // A play whose first and last frame are the same shows that frame and doesn't keep playing.
    control.play(0, 0, 0);
    QCOMPARE(control.currentFrame(), 0);
    QVERIFY(!control.isPlaying());
    control.stop();
    QCOMPARE(control.currentFrame(), 0);
}

void AnimationControlTest::playStopsAfterItsRepeats()
{
    QList<QByteArray> frames;
    for (int index = 1; index <= 4; ++index)
        frames.append(solidRleFrame(index));
    ClipPlan plan = rlePlan(frames);
    // 1 ms a frame keeps the repeated plays short enough for QTRY's default 5 s wait.
    plan.microsecondsPerFrame = 1000;

    AnimationControl control;
    QVERIFY(control.open(writeTempFile(aviFile(plan))));
    // Frames 1 to 2, repeated three times. The play starts on frame 1 and ends on frame 2.
    control.play(1, 2, 3);
    QCOMPARE(control.currentFrame(), 1);
    QVERIFY(control.isPlaying());
    QTRY_VERIFY(!control.isPlaying());
    QCOMPARE(control.currentFrame(), 2);

    // The last frame of this four-frame clip is 3.
    control.play(2, 99, 1); // past the end: to the last frame
    QTRY_VERIFY(!control.isPlaying());
    QCOMPARE(control.currentFrame(), 3);

    control.play(3, 1); // backwards: nothing happens
    QVERIFY(!control.isPlaying());
    QCOMPARE(control.currentFrame(), 3);
}

void AnimationControlTest::controlDrawsFrameCentred()
{
    // A 2 by 2 frame whose pixels the checks below expect to be red.
    const ClipPlan plan{.width = 2,
                        .height = 2,
                        .bitsPerPixel = 24,
                        .frames = {bytes({0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0})}};
    QWidget parent;
    QPalette background;
    background.setColor(QPalette::Window, green);
    parent.setPalette(background);
    parent.setAutoFillBackground(true);
    AnimationControl control(&parent);
    QVERIFY(control.open(writeTempFile(aviFile(plan))));
    QCOMPARE(control.sizeHint(), QSize(2, 2));
    // The control is 10 by 8 and the frame 2 by 2, so centring puts the frame at columns 4 to 5
    // ((10 − 2) / 2 = 4) and rows 3 to 4 ((8 − 2) / 2 = 3).
    parent.resize(10, 8);
    control.setGeometry(0, 0, 10, 8);

    const QImage shot = parent.grab().toImage();
    QCOMPARE(shot.pixel(4, 3), red);
    QCOMPARE(shot.pixel(5, 4), red);
    QCOMPARE(shot.pixel(3, 3), green); // the parent's background around the frame
    QCOMPARE(shot.pixel(6, 4), green);
    QCOMPARE(shot.pixel(0, 0), green);
}

QTEST_MAIN(AnimationControlTest)
#include "tst_animationcontrol.moc"
