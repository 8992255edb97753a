/*
 * Tests the AVI clip reader. Clips are built in memory with the AviWriter.h helpers (aviFile,
 * rlePlan, chunk, streamList and the rest), passed to AviClip::load as bytes, and the decoded
 * frames are compared pixel by pixel or as rows of palette indexes. The cases cover uncompressed
 * 8, 16, 24 and 32-bit frames, RLE8 frames including delta frames that build on the frame before,
 * finding the video stream's chunks among other streams and lists, the frame interval, and
 * refusing malformed input. The last tests cut, randomly damage and inflate files, and ask only
 * that load either refuses them or gives frames of the clip's size.
 */
#include "AviWriter.h"
#include "core/formats/avi/AviClip.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <limits>

namespace {

// The image as rows of palette indexes ('0' + index), top row first.
QStringList indexRows(const QImage &image)
{
    // The index is read from the pixel's red channel. It only means an index when the palette's
    // red value equals the entry's number.
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        // Index 0 becomes '0', the value the RLE rows call untouched.
        for (int x = 0; x < image.width(); ++x)
            row += QChar('0' + qRed(image.pixel(x, y)));
        rows.append(row);
    }
    return rows;
}

// Row by row from the top, the order of the expected lists.
QList<QRgb> pixels(const QImage &image)
{
    QList<QRgb> result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            result.append(image.pixel(x, y));
    }
    return result;
}

// Every frame of the clip decodes to a picture of the clip's size.
void verifyFramesDecode(const AviClip &clip)
{
    // A clip with no frames passes without any check.
    for (int i = 0; i < clip.frameCount(); ++i)
        QCOMPARE(clip.frame(i).size(), clip.frameSize());
}

} // namespace

class AviTest : public QObject {
    Q_OBJECT

private slots:
    void shippedClipLoads();

    void decodesUncompressed_data();
    void decodesUncompressed();
    void missingPaletteEntriesAreBlack();

    void decodesRle8_data();
    void decodesRle8();
    void deltaFrameKeepsPreviousPixels();

    void findsFramesOfTheVideoStream_data();
    void findsFramesOfTheVideoStream();
    void frameInterval_data();
    void frameInterval();

    void refusesMalformedInput_data();
    void refusesMalformedInput();
    void survivesTruncationAtEveryLength();
    void survivesDamagedFiles();
    void cutsChunksThatClaimTooMuch();
    void capsFrameCount();
};

void AviTest::shippedClipLoads()
{
    QFile file(shippedClipPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const auto clip = AviClip::load(file.readAll(), &error);
    QVERIFY2(clip, qPrintable(error));
    QCOMPARE(clip->frameCount(), 14);
    QCOMPARE(clip->frameSize(), QSize(80, 44));
    // 100 ms between frames.
    QCOMPARE(clip->frameIntervalMs(), 100);
    QVERIFY(clip->format().rle8);

    QVERIFY(qGray(clip->frame(0).pixel(0, 0)) > 200); // a light background
    // Each frame differs from the one before, and a failure names the frame's index.
    for (int i = 1; i < clip->frameCount(); ++i)
        QVERIFY2(clip->frame(i) != clip->frame(i - 1), qPrintable(QString::number(i)));
}

void AviTest::decodesUncompressed_data()
{
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QList<QRgb>>("expected"); // 3 x 2, top row first

    // 8 bit: palette red, green, blue, white; rows padded to 4 bytes.
    const QByteArray eightBit = bytes({0, 1, 2, 0, 3, 0, 1, 0});
    // With a positive height the first stored row is the bottom one. So the second stored row, 3,
    // 0, 1, shows on top as white, red, green. Each 3-byte row is padded to 4 bytes.
    QTest::newRow("8 bit bottom-up") << 8 << 2 << eightBit << QList{white, red, green, red, green, blue};
    QTest::newRow("8 bit top-down") << 8 << -2 << eightBit << QList{red, green, blue, white, red, green};
    // Indexes 4 and 255 lie past the four-entry palette and come out black.
    QTest::newRow("8 bit index past the palette")
        << 8 << -2 << bytes({4, 255, 3, 0, 0, 0, 0, 0}) << QList{black, black, white, red, red, red};
    // The second stored row is incomplete and isn't drawn. Its pixels keep index 0, red, instead
    // of showing the two bytes that are there.
    QTest::newRow("short frame keeps the rows it lacks")
        << 8 << 2 << bytes({1, 2, 3, 0, 3, 3}) << QList{red, red, red, green, blue, white};

    QTest::newRow("16 bit 5-5-5") << 16 << -2
                                  << bytes({0x00, 0x7c, 0xe0, 0x03, 0x1f, 0x00, 0, 0, 0xff, 0x7f, 0x00, 0x00, 0x10,
                                            0x42, 0, 0})
                                  << QList{red, green, blue, white, black, qRgb(132, 132, 132)};

    const QByteArray twentyFourBit =
        bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 1, 2, 3, 255, 255, 255, 0, 0, 0, 0, 0, 0});
    QTest::newRow("24 bit bottom-up") << 24 << 2 << twentyFourBit
                                      << QList{qRgb(3, 2, 1), white, black, red, green, blue};
    QTest::newRow("24 bit top-down") << 24 << -2 << twentyFourBit
                                     << QList{red, green, blue, qRgb(3, 2, 1), white, black};

    QTest::newRow("32 bit, fourth byte ignored")
        << 32 << -2 << bytes({0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 1, 2, 3, 0, 0, 0, 0, 0, 9, 9, 9, 255})
        << QList{red, green, blue, qRgb(3, 2, 1), black, qRgb(9, 9, 9)};
}

void AviTest::decodesUncompressed()
{
    QFETCH(int, bitsPerPixel);
    QFETCH(int, height);
    QFETCH(QByteArray, frame);
    QFETCH(QList<QRgb>, expected);

    // Only 8-bit frames carry a palette. The other depths hold their colours in the pixels.
    const ClipPlan plan{.width = 3,
                        .height = height,
                        .bitsPerPixel = quint16(bitsPerPixel),
                        .palette = bitsPerPixel == 8 ? QList{red, green, blue, white} : QList<QRgb>{},
                        .frames = {frame}};
    QString error;
    const auto clip = AviClip::load(aviFile(plan), &error);
    QVERIFY2(clip, qPrintable(error));
    // A negative height still gives a positive frame size.
    QCOMPARE(clip->frameSize(), QSize(3, 2));
    const QImage image = clip->frame(0);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(pixels(image), expected);
}

void AviTest::missingPaletteEntriesAreBlack()
{
    // The header says 256 colours, the chunk holds two.
    const QByteArray format = bitmapHeader(3, 1, 8, biRgb, 256) + paletteBytes({red, green});
    const QByteArray file =
        aviFile(mainHeader(100000) + streamList("vids", format), chunk("00db", bytes({1, 0, 2, 0})));
    const auto clip = AviClip::load(file);
    QVERIFY(clip);
    // Index 2 has no palette entry in the chunk and shows black.
    QCOMPARE(pixels(clip->frame(0)), (QList{green, red, black}));
}

void AviTest::decodesRle8_data()
{
    QTest::addColumn<QByteArray>("rle");
    QTest::addColumn<QStringList>("expected"); // 4 x 3 indexes, top row first; 0: untouched

    // RLE8 fills from the bottom line up, while the expected rows are listed top first, so the
    // first encoded pixels show in the last string.
    QTest::newRow("encoded runs and end of line")
        << bytes({3, 1, 1, 2, 0, 0, 4, 3, 0, 1}) << QStringList{"0000", "3333", "1112"};
    QTest::newRow("end of line twice skips a line")
        << bytes({2, 1, 0, 0, 0, 0, 1, 3, 0, 1}) << QStringList{"3000", "0000", "1100"};
    QTest::newRow("absolute mode, odd length padded")
        << bytes({0, 3, 1, 2, 3, 0, 1, 4, 0, 1}) << QStringList{"0000", "0000", "1234"};
    QTest::newRow("absolute mode, even length")
        << bytes({0, 4, 4, 3, 2, 1, 0, 0, 2, 5, 0, 1}) << QStringList{"0000", "5500", "4321"};
    QTest::newRow("delta moves right and up")
        << bytes({1, 1, 0, 2, 2, 1, 1, 2, 0, 1}) << QStringList{"0000", "0002", "1000"};
    QTest::newRow("end of bitmap stops") << bytes({1, 1, 0, 1, 3, 2}) << QStringList{"0000", "0000", "1000"};
    QTest::newRow("data ends without end of bitmap") << bytes({2, 1}) << QStringList{"0000", "0000", "1100"};
    QTest::newRow("run past the right edge is cut, not wrapped")
        << bytes({6, 1, 1, 2, 0, 0, 1, 3, 0, 1}) << QStringList{"0000", "3000", "1111"};
    QTest::newRow("absolute run past the right edge is cut")
        << bytes({1, 1, 0, 5, 2, 3, 4, 5, 6, 0, 0, 0, 1, 7, 0, 1}) << QStringList{"0000", "7000", "1234"};
    QTest::newRow("delta past the right edge")
        << bytes({0, 2, 200, 0, 1, 1, 0, 0, 1, 2, 0, 1}) << QStringList{"0000", "2000", "0000"};
    QTest::newRow("lines past the top are dropped")
        << bytes({1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4, 0, 1}) << QStringList{"3000", "2000", "1000"};
    // A delta that moves above the top ends decoding, so the run after it is dropped as well.
    QTest::newRow("delta past the top ends the bitmap")
        << bytes({0, 2, 0, 9, 1, 1, 0, 1}) << QStringList{"0000", "0000", "0000"};
    QTest::newRow("absolute run cut short by the end of data")
        << bytes({1, 1, 0, 5, 2, 3}) << QStringList{"0000", "0000", "1230"};
    QTest::newRow("delta without its two bytes") << bytes({1, 1, 0, 2, 1}) << QStringList{"0000", "0000", "1000"};
}

void AviTest::decodesRle8()
{
    QFETCH(QByteArray, rle);
    QFETCH(QStringList, expected);

    // The expected rows describe a 4 by 3 frame.
    const auto clip = AviClip::load(aviFile(rlePlan({rle})));
    QVERIFY(clip);
    QCOMPARE(indexRows(clip->frame(0)), expected);
}

void AviTest::deltaFrameKeepsPreviousPixels()
{
    const QByteArray moveAndPaint = bytes({0, 2, 1, 1, 2, 2, 0, 1}); // 2 pixels at (1, 1)
    const QByteArray nothing = bytes({0, 1});
    const QByteArray file = aviFile(rlePlan({solidRleFrame(1), moveAndPaint, nothing}));
    // Frames 1 and 2 both show the delta's two pixels, because the empty frame 2 changes nothing.
    const QStringList afterDelta{"1111", "1221", "1111"};

    const auto clip = AviClip::load(file);
    QVERIFY(clip);
    QCOMPARE(indexRows(clip->frame(0)), (QStringList{"1111", "1111", "1111"}));
    QCOMPARE(indexRows(clip->frame(1)), afterDelta);
    QCOMPARE(indexRows(clip->frame(2)), afterDelta);
    // Going back to frame 0 after the deltas gives the plain solid frame again, so decoding later
    // frames leaves earlier ones as they were.
    QCOMPARE(indexRows(clip->frame(0)), (QStringList{"1111", "1111", "1111"}));

    const auto freshClip = AviClip::load(file); // straight to the last frame
    QVERIFY(freshClip);
    // Asked directly for frame 2, the reader still applies the frames before it.
    QCOMPARE(indexRows(freshClip->frame(2)), afterDelta);
    // Indexes outside 0 to 2 give a null image.
    QVERIFY(freshClip->frame(3).isNull());
    QVERIFY(freshClip->frame(-1).isNull());
}

void AviTest::findsFramesOfTheVideoStream_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray header = mainHeader(100000);
    // Each row's video stream has 1 by 1, 24-bit frames. The reader must pick that stream's db and
    // dc chunks and skip everything else.
    const QByteArray video = streamList("vids", bitmapHeader(1, 1, 24, biRgb, 0));
    const QByteArray sound = streamList("auds", QByteArray(18, '\0'));
    const QByteArray redFrame = bytes({0, 0, 255, 0});
    const QByteArray blueFrame = bytes({255, 0, 0, 0});

    QTest::newRow("db chunks") << aviFile(header + video, chunk("00db", redFrame) + chunk("00db", blueFrame));
    QTest::newRow("db and dc chunks") << aviFile(header + video, chunk("00dc", redFrame) + chunk("00db", blueFrame));
    // With sound declared first, the video is stream 01, so the 00db chunk belongs to no video and
    // must be skipped.
    QTest::newRow("sound stream first") << aviFile(header + sound + video,
                                                   chunk("00wb", "noise") + chunk("01db", redFrame)
                                                       + chunk("00wb", "noise") + chunk("00db", redFrame)
                                                       + chunk("01db", blueFrame));
    // Frames nested in rec lists are found too, and JUNK inside them is skipped.
    QTest::newRow("rec lists") << aviFile(header + video,
                                          list("rec ", chunk("00db", redFrame))
                                              + list("rec ", chunk("JUNK", "x") + chunk("00db", blueFrame)));
    QTest::newRow("JUNK between chunks") << aviFile(chunk("JUNK", "x") + header + chunk("JUNK", "yy") + video,
                                                    chunk("00db", redFrame) + chunk("JUNK", "zzz")
                                                        + chunk("00db", blueFrame));
}

// Every case holds a red frame, then a blue one.
void AviTest::findsFramesOfTheVideoStream()
{
    QFETCH(QByteArray, file);

    QString error;
    const auto clip = AviClip::load(file, &error);
    QVERIFY2(clip, qPrintable(error));
    QCOMPARE(clip->frameCount(), 2);
    QCOMPARE(clip->frame(0).pixel(0, 0), red);
    QCOMPARE(clip->frame(1).pixel(0, 0), blue);
}

void AviTest::frameInterval_data()
{
    QTest::addColumn<quint32>("microsecondsPerFrame");
    QTest::addColumn<quint32>("scale");
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<int>("expectedMs");

    // The main header's microseconds per frame come first: 66667 µs is 66.667 ms and rounds to 67.
    QTest::newRow("main header, rounded") << 66667u << 1u << 10u << 67;
    // When the main header says 0, the stream's scale over rate is used: 1 / 25 s is 40 ms, and
    // 1001 / 30000 s is 33.4 ms, which rounds to 33.
    QTest::newRow("stream rate when the main header says 0") << 0u << 1u << 25u << 40;
    QTest::newRow("stream scale and rate") << 0u << 1001u << 30000u << 33;
    // With both at 0 the interval falls back to 100 ms. Every result is kept between 1 and 60000
    // ms.
    QTest::newRow("neither: a tenth of a second") << 0u << 1u << 0u << 100;
    QTest::newRow("at least a millisecond") << 1u << 1u << 10u << 1;
    QTest::newRow("at most a minute") << 0xffffffffu << 1u << 10u << 60000;
    QTest::newRow("huge stream scale") << 0u << 0xffffffffu << 1u << 60000;
}

void AviTest::frameInterval()
{
    QFETCH(quint32, microsecondsPerFrame);
    QFETCH(quint32, scale);
    QFETCH(quint32, rate);
    QFETCH(int, expectedMs);

    const QByteArray video = streamList("vids", bitmapHeader(1, 1, 24, biRgb, 0), scale, rate);
    const auto clip =
        AviClip::load(aviFile(mainHeader(microsecondsPerFrame) + video, chunk("00db", QByteArray(4, '\0'))));
    QVERIFY(clip);
    QCOMPARE(clip->frameIntervalMs(), expectedMs);
}

void AviTest::refusesMalformedInput_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray frame = QByteArray(64, '\0');
    // Builds an otherwise valid clip whose format alone is wrong, so each of those rows tests one
    // field.
    auto withFormat = [&](qint32 width, qint32 height, quint16 bits, quint32 compression) {
        return aviFile(ClipPlan{
            .width = width, .height = height, .bitsPerPixel = bits, .compression = compression, .frames = {frame}});
    };
    const QByteArray header = mainHeader(100000);
    const QByteArray video = streamList("vids", bitmapHeader(2, 2, 24, biRgb, 0));

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("RIFF header only") << QByteArray("RIFF\x04\0\0\0AVI ", 12);
    QTest::newRow("another RIFF form") << chunk("RIFF", "WAVE" + chunk("fmt ", frame));
    QTest::newRow("text") << QByteArray("Hello, this is not a clip at all.");
    QTest::newRow("no header list") << chunk("RIFF", "AVI " + list("movi", chunk("00db", frame)));
    QTest::newRow("no movi list") << chunk("RIFF", "AVI " + list("hdrl", header + video));
    QTest::newRow("sound only") << aviFile(header + streamList("auds", QByteArray(18, '\0')), chunk("00wb", frame));
    QTest::newRow("video stream without format")
        << aviFile(header + list("strl", chunk("strh", "vids" + QByteArray(52, '\0'))), chunk("00db", frame));
    QTest::newRow("format too short") << aviFile(header + streamList("vids", QByteArray(20, '\1')),
                                                 chunk("00db", frame));
    QTest::newRow("no frames") << aviFile(header + video, QByteArray());
    QTest::newRow("frames of another stream") << aviFile(header + video, chunk("01db", frame));
    QTest::newRow("zero width") << withFormat(0, 2, 24, biRgb);
    QTest::newRow("negative width") << withFormat(-2, 2, 24, biRgb);
    QTest::newRow("zero height") << withFormat(2, 0, 24, biRgb);
    QTest::newRow("too wide") << withFormat(AviClip::maxDimension + 1, 2, 24, biRgb);
    QTest::newRow("too tall, top-down") << withFormat(2, -(AviClip::maxDimension + 1), 24, biRgb);
    // The smallest qint32 has no positive counterpart in qint32. The reader must refuse it like
    // any other height out of range.
    QTest::newRow("smallest height") << withFormat(2, std::numeric_limits<qint32>::min(), 24, biRgb);
    QTest::newRow("4 bits") << withFormat(2, 2, 4, biRgb);
    QTest::newRow("RLE8 with 24 bits") << withFormat(2, 2, 24, biRle8);
    QTest::newRow("bit fields") << withFormat(2, 2, 16, biBitfields);
}

void AviTest::refusesMalformedInput()
{
    QFETCH(QByteArray, file);

    QString error;
    QVERIFY(!AviClip::load(file, &error));
    // Every refusal comes with a message.
    QVERIFY(!error.isEmpty());
}

// Whatever prefix of a file is given, the reader either refuses it or
// gives frames of the clip's size.
void AviTest::survivesTruncationAtEveryLength()
{
    const QByteArray sound = streamList("auds", QByteArray(18, '\0'));
    const QByteArray video = streamList("vids", videoFormat(rlePlan({})));
    const QByteArray file = aviFile(mainHeader(100000) + sound + video,
                                    chunk("01dc", solidRleFrame(1)) + chunk("00wb", "noise")
                                        + list("rec ", chunk("01dc", bytes({0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1}))));

    // Every prefix from empty to the whole file is tried, including cuts inside headers and inside
    // frame chunks.
    for (qsizetype length = 0; length <= file.size(); ++length) {
        const auto clip = AviClip::load(file.left(length));
        if (clip)
            verifyFramesDecode(*clip);
    }
    const auto whole = AviClip::load(file);
    QVERIFY(whole);
    // The whole file still decodes, delta frame included, so the loop ran against a readable clip.
    QCOMPARE(indexRows(whole->frame(1)), (QStringList{"1111", "1123", "1111"}));
}

// A deterministic round of damage: random bytes, and valid files with a
// few bytes changed. None may crash or read out of bounds (run this under
// the address sanitizer to see that).
void AviTest::survivesDamagedFiles()
{
    // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
    QRandomGenerator random(20240611);
    const QByteArray rle = aviFile(rlePlan({solidRleFrame(1), bytes({0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1})}));
    const QByteArray uncompressed =
        aviFile(ClipPlan{.width = 3, .height = -2, .bitsPerPixel = 24, .frames = {QByteArray(24, '\x40')}});
    QFile shipped(shippedClipPath());
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QList<QByteArray> originals{rle, uncompressed, shipped.readAll()};

    for (int round = 0; round < 300; ++round) {
        // Between 1 and 199 bytes of noise, since the upper bound is excluded.
        QByteArray noise(int(random.bounded(1, 200)), '\0');
        for (char &byte : noise)
            byte = char(random.bounded(256));
        if (const auto clip = AviClip::load(noise))
            verifyFramesDecode(*clip);

        // The rounds cycle through the three originals, 100 rounds each.
        QByteArray damaged = originals[round % originals.size()];
        // Four changes at random positions. A position may be hit twice.
        for (int change = 0; change < 4; ++change)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        if (const auto clip = AviClip::load(damaged))
            verifyFramesDecode(*clip);
    }
}

void AviTest::cutsChunksThatClaimTooMuch()
{
    QByteArray file = aviFile(rlePlan({solidRleFrame(1), bytes({0, 1})}));
    // The last frame chunk claims 4 GiB and the RIFF chunk nearly as much.
    const qsizetype lastFrame = file.lastIndexOf("00dc");
    // The chunk's size field follows its four-byte id.
    file.replace(lastFrame + 4, 4, le32(0xffffffff));
    // Offset 4 holds the RIFF chunk's size.
    file.replace(4, 4, le32(0xfffffff0));
    // Keeps 10 bytes from the last id: its 4-byte id, its 4-byte size and the frame's 2 data
    // bytes.
    file.chop(file.size() - lastFrame - 10);

    const auto clip = AviClip::load(file);
    QVERIFY(clip);
    // Both frames are still found. The oversized chunk is cut to the bytes that are there, and its
    // empty delta leaves the frame solid.
    QCOMPARE(clip->frameCount(), 2);
    QCOMPARE(indexRows(clip->frame(1)), (QStringList{"1111", "1111", "1111"}));
}

void AviTest::capsFrameCount()
{
    const QByteArray emptyFrame = chunk("00db", QByteArray());
    // maxFrames + 5 empty frame chunks. Only the first maxFrames are kept.
    const QByteArray file = aviFile(mainHeader(100000) + streamList("vids", bitmapHeader(1, 1, 24, biRgb, 0)),
                                    emptyFrame.repeated(AviClip::maxFrames + 5));
    const auto clip = AviClip::load(file);
    QVERIFY(clip);
    QCOMPARE(clip->frameCount(), AviClip::maxFrames);
}

QTEST_MAIN(AviTest)
#include "tst_avi.moc"
