/*
 * Checks how the renderer places text and draws bitmaps by writing small metafiles with WmfWriter,
 * rendering them through render() and counting or sampling pixels with the probes. In the text
 * tests the window of 200 x 100 units becomes a picture of 200 x 100 pixels, so one unit is one
 * pixel and the expected rectangles are in pixels too. The bitmap tests mostly stretch a 2 x 2
 * bitmap over a 100-unit square and read one point in each quadrant. Two tests call the loader's
 * pieces directly: painterFont for the choice of font and decodeDib for sampling.
 */
#include "WmfProbes.h"
#include "WmfRendererTest.h"
#include "WmfWriter.h"
#include "core/formats/bitmap/DibImage.h"
#include "core/formats/wmf/WmfPainterStyles.h"
#include "core/text/WindowsCharsets.h"

#include <QFontInfo>
#include <QProcess>
#include <QStandardPaths>

#include <QTest>

namespace {

// A picture 200 x 100 with a 20-pixel font and transparent text.
WmfWriter textPicture(int escapement = 0)
{
    WmfWriter writer;
    // The font is the first object created, so it takes slot 0 and select(0) makes it current;
    // escapement is in tenths of a degree, so 900 turns the text a quarter.
    writer.window(0, 0, 200, 100).font(-20, escapement).select(0).add(Record::setBkMode, {transparent});
    return writer;
}

} // namespace

// Each row gives a text-alignment value, a rectangle that must hold ink and areas that must hold
// none, all relative to the reference point (100, 50). For example, with left and top (0) the text
// starts at x 100 and hangs below y 50, so nothing may lie above y 48 or left of x 98.
void WmfRendererTest::alignsText_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QRect>("ink");
    QTest::addColumn<QList<QRect>>("clear");

    const QRect above(0, 0, 200, 48);
    const QRect below(0, 53, 200, 47);
    QTest::newRow("left, top") << 0 << QRect(100, 50, 35, 20) << QList<QRect>{above, QRect(0, 0, 98, 100)};
    QTest::newRow("right") << 2 << QRect(65, 50, 35, 20) << QList<QRect>{above, QRect(103, 0, 97, 100)};
    QTest::newRow("centre") << 6 << QRect(85, 50, 30, 20)
                            << QList<QRect>{above, QRect(0, 0, 78, 100), QRect(123, 0, 77, 100)};
    // The bottom and baseline rows share their areas, as "HH" has nothing below its baseline.
    QTest::newRow("bottom") << 8 << QRect(100, 30, 35, 20) << QList<QRect>{below, QRect(0, 0, 98, 100)};
    QTest::newRow("baseline") << 24 << QRect(100, 30, 35, 20) << QList<QRect>{below, QRect(0, 0, 98, 100)};
}

void WmfRendererTest::alignsText()
{
    QFETCH(int, align);
    QFETCH(QRect, ink);
    QFETCH(QList<QRect>, clear);

    // More than 20 dark pixels count as drawn, and each clear area must have none; the areas stop
    // two or three pixels short of the reference point.
    const QImage image =
        render(textPicture().add(Record::setTextAlign, {align}).textOut(100, 50, "HH").pixels(200, 100));
    QVERIFY(darkPixels(image, ink) > 20);
    for (const QRect &area : clear)
        QCOMPARE(darkPixels(image, area), 0);
}

// Turned a quarter counterclockwise, the text runs up from its reference
// point and its characters hang to the right of it.
void WmfRendererTest::rotatesText()
{
    // Drawn from (100, 80), the text should rise to about y 40 and stay between x 100 and 123.
    const QImage image = render(textPicture(900).textOut(100, 80, "HH").pixels(200, 100));
    QVERIFY(darkPixels(image, QRect(100, 40, 22, 41)) > 20);
    QCOMPARE(darkPixels(image, QRect(0, 0, 98, 100)), 0);
    QCOMPARE(darkPixels(image, QRect(0, 83, 200, 17)), 0);
    QCOMPARE(darkPixels(image, QRect(124, 0, 76, 100)), 0);
}

void WmfRendererTest::textMovesTheCurrentPosition()
{
    // Alignment 1 makes text start at the current position, which moveTo sets to (50, 20), and
    // move it on past the text drawn.
    WmfWriter once = textPicture().add(Record::setTextAlign, {1}).add(Record::moveTo, {50, 20});
    // A copy, so both pictures share every record up to here.
    WmfWriter twice = once;
    const QImage first = render(once.textOut(0, 0, "HH").pixels(200, 100));
    const QImage second = render(twice.textOut(0, 0, "HH").textOut(0, 0, "HH").pixels(200, 100));
    QVERIFY(rightmostInk(first) > 30);
    // The second "HH" starts where the first ended, so its ink reaches more than 20 pixels further
    // right.
    QVERIFY(rightmostInk(second) > rightmostInk(first) + 20);
    QCOMPARE(darkPixels(second, QRect(0, 0, 18, 100)), 0); // the records' own points are not used
}

void WmfRendererTest::extTextOutClipsAndFills()
{
    // Option 4 clips the eight characters to the box from (50, 30) to (70, 80): ink inside, none
    // on either side.
    const QImage clipped = render(textPicture()
                                      .addBytes(Record::extTextOut, extTextOut(20, 40, 4, {50, 30, 70, 80}, "HHHHHHHH"))
                                      .pixels(200, 100));
    QVERIFY(darkPixels(clipped, QRect(50, 30, 20, 50)) > 20);
    QCOMPARE(darkPixels(clipped, QRect(0, 0, 50, 100)), 0);
    QCOMPARE(darkPixels(clipped, QRect(70, 0, 130, 100)), 0);

    // Option 2 with empty text fills the box with the background colour, so exactly the 20 x 20
    // pixels from (10, 10) turn green.
    const QImage filled = render(textPicture()
                                     .add(Record::setBkColor, colour(green))
                                     .addBytes(Record::extTextOut, extTextOut(0, 0, 2, {10, 10, 30, 30}, ""))
                                     .pixels(200, 100));
    QCOMPARE(boundsOf(filled, green), QRect(10, 10, 20, 20));
}

void WmfRendererTest::extTextOutSpacesCharacters()
{
    // The advance list puts the second character 80 pixels after the first, at x 100, leaving x 42
    // to 97 empty.
    const QImage image =
        render(textPicture().addBytes(Record::extTextOut, extTextOut(20, 50, 0, {}, "HH", {80, 10})).pixels(200, 100));
    QVERIFY(darkPixels(image, QRect(20, 50, 20, 20)) > 20);
    QVERIFY(darkPixels(image, QRect(100, 50, 20, 20)) > 20);
    QCOMPARE(darkPixels(image, QRect(42, 0, 56, 100)), 0);
}

// Pairs of advances: the second character 80 pixels on and 30 up.
void WmfRendererTest::extTextOutSpacesCharactersInPairs()
{
    const QByteArray record = extTextOut(20, 50, 0x2000, {}, "HH", {80, 30, 10, 0});
    const QImage image = render(textPicture().addBytes(Record::extTextOut, record).pixels(200, 100));
    QVERIFY(darkPixels(image, QRect(20, 50, 20, 20)) > 20);
    QVERIFY(darkPixels(image, QRect(100, 20, 20, 20)) > 20);
    // Nothing may lie to the right of x 95 below y 45, which holds only because the second
    // character moved up to y 20.
    QCOMPARE(darkPixels(image, QRect(95, 45, 105, 55)), 0);
}

// A font of the symbol character set shows its bytes as the characters
// the symbol font has there: the same pixels as those characters written
// in a code page that has them, in the same face.
void WmfRendererTest::drawsSymbolFontsAsTheirCharacters_data()
{
    // Each row pairs bytes in a symbol font with bytes in another character set; `same` says
    // whether the two pictures must match pixel for pixel.
    QTest::addColumn<QByteArray>("symbolBytes");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("same");

    const int western = 0, greek = 161;
    QTest::newRow("Greek letters") << QByteArray("abW") << greek << QByteArray("\xe1\xe2\xd9") << true;
    QTest::newRow("bullet") << QByteArray("\xb7") << western << QByteArray("\x95") << true;
    QTest::newRow("not the Latin letters") << QByteArray("ab") << western << QByteArray("ab") << false;
}

void WmfRendererTest::drawsSymbolFontsAsTheirCharacters()
{
    QFETCH(QByteArray, symbolBytes);
    QFETCH(int, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, same);
    // The symbol character set, as the comment above the data function describes.
    const int symbolCharset = 2;
    // Both pictures use the same 40-unit face, so any difference comes from how the bytes are
    // mapped to characters.
    const auto drawn = [](int set, const QByteArray &text) {
        return render(
            WmfWriter().window(0, 0, 200, 100).font(-40, 0, set).select(0).textOut(20, 20, text).pixels(200, 100));
    };
    QCOMPARE(drawn(symbolCharset, symbolBytes) == drawn(charset, bytes), same);
}

// A face is found as fontconfig finds it, whatever fonts the machine has;
// the family bits count only for a face fontconfig does not know.
void WmfRendererTest::choosesFontsByFaceName_data()
{
    // Each row gives a face name, a pitch-and-family byte and the name that fc-match is asked for;
    // the family fc-match prints for that name is what painterFont must resolve to.
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pitchAndFamily");
    QTest::addColumn<QString>("fontconfigName"); // what fontconfig is asked for

    QTest::newRow("Times New Roman, roman bits") << "Times New Roman" << 0x12 << "Times New Roman";
    QTest::newRow("Arial, swiss bits") << "Arial" << 0x22 << "Arial";
    QTest::newRow("Courier New, modern bits") << "Courier New" << 0x31 << "Courier New";
    QTest::newRow("Times New Roman, swiss bits: the name wins") << "Times New Roman" << 0x22 << "Times New Roman";
    QTest::newRow("unknown face, roman bits: a serif") << "No Such Face Anywhere" << 0x12 << "serif";
    QTest::newRow("unknown face, modern bits: fixed pitch") << "No Such Face Anywhere" << 0x31 << "monospace";
    QTest::newRow("no face, roman bits: a serif") << "" << 0x12 << "serif";
}

void WmfRendererTest::choosesFontsByFaceName()
{
    QFETCH(QString, face);
    QFETCH(int, pitchAndFamily);
    QFETCH(QString, fontconfigName);

    // Without fc-match, or when it gives no family, the test is skipped, so the expected result
    // comes only from this machine's fontconfig.
    const QString fcMatch = QStandardPaths::findExecutable(QStringLiteral("fc-match"));
    if (fcMatch.isEmpty())
        QSKIP("fc-match is not installed, so what fontconfig gives is not known");
    QProcess process;
    // The format prints just the first family name of the best match.
    process.start(fcMatch, {QStringLiteral("--format=%{family[0]}"), fontconfigName});
    QVERIFY(process.waitForFinished());
    const QString expected = QString::fromUtf8(process.readAllStandardOutput());
    if (expected.isEmpty())
        QSKIP("fontconfig has no font for this name on this machine");

    WmfFont font;
    font.faceName = face;
    font.pitchAndFamily = quint8(pitchAndFamily);
    font.height = -20;
    // QFontInfo reports the family actually resolved for the font, not the one requested.
    QCOMPARE(QFontInfo(painterFont(font, 1)).family(), expected);
}

// BITMAPS
void WmfRendererTest::drawsBitmaps_data()
{
    // Each row is a whole picture file, the points to read and the colour expected at each.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QRgb>>("expected");

    const QList<QPoint> quadrants{{30, 30}, {70, 30}, {30, 70}, {70, 70}};
    const QList<QRgb> asStored{red, green, blue, white};
    const QList<QRgb> blank{white, white, white, white};
    // At every depth the quadrants must read red, green, blue and white, which means bottom-up
    // rows are turned the right way up.
    QTest::newRow("8 bits") << stretchDib(quadrantDib(8, false)).pixels() << quadrants << asStored;
    QTest::newRow("4 bits") << stretchDib(quadrantDib(4, false)).pixels() << quadrants << asStored;
    QTest::newRow("24 bits") << stretchDib(quadrantDib(24, false)).pixels() << quadrants << asStored;
    QTest::newRow("24 bits, top-down") << stretchDib(quadrantDib(24, true)).pixels() << quadrants << asStored;
    QTest::newRow("32 bits") << stretchDib(quadrantDib(32, false)).pixels() << quadrants << asStored;
    const QByteArray oneBit = dib(2, 2, 1, {red, blue}, QByteArray::fromHex("4000000080000000"));
    QTest::newRow("1 bit") << stretchDib(oneBit).pixels() << quadrants << QList<QRgb>{blue, red, red, blue};

    const QByteArray bitmap = quadrantDib(8, false);
    // Builds a StretchDIBits record with its own source and target: after a zero word, each list
    // is height, width, y and x, in the reversed order that records store.
    auto stretchOf = [&](const QList<int> &source, const QList<int> &target) {
        return square()
            .addBytes(Record::stretchDib, doubleWord(srcCopy) + words(QList<int>{0} + source + target) + bitmap)
            .pixels();
    };
    // A width of -80 from x 90 runs leftward, so the columns swap and the top row reads green,
    // red.
    QTest::newRow("mirrored") << stretchOf({2, 2, 0, 0}, {80, -80, 10, 90}) << quadrants
                              << QList<QRgb>{green, red, white, blue};
    // With source height 1 from row 0, only the bottom stored row, blue and white, is stretched
    // over the whole target.
    QTest::newRow("source counted from the bottom row")
        << stretchOf({1, 2, 0, 0}, {80, 80, 10, 10}) << quadrants << QList<QRgb>{blue, white, blue, white};
    QTest::newRow("stretch blit") << square()
                                         .addBytes(Record::dibStretchBlt,
                                                   doubleWord(srcCopy) + words({2, 2, 0, 0, 80, 80, 10, 10}) + bitmap)
                                         .pixels()
                                  << quadrants << asStored;
    // BitBlt copies the bitmap unscaled to (10, 10), one pixel per unit.
    QTest::newRow("blit, a pixel a unit")
        << square().addBytes(Record::dibBitBlt, doubleWord(srcCopy) + words({0, 0, 2, 2, 10, 10}) + bitmap).pixels()
        << QList<QPoint>{{10, 10}, {11, 10}, {10, 11}, {11, 11}} << asStored;

    QByteArray compressed = bitmap;
    // Byte 16 of the header is the field dib() writes as zero after the planes and bit count, the
    // compression field; any bitmap with it set to 1 must be left undrawn.
    compressed[16] = 1;
    QTest::newRow("compressed: nothing") << stretchDib(compressed).pixels() << quadrants << blank;
    // Only 64 bytes of rows for the declared size, so nothing is drawn.
    const QByteArray huge = dib(100000, 100000, 8, {red}, QByteArray(64, '\0'));
    QTest::newRow("100,000 x 100,000 declared: nothing") << stretchDib(huge).pixels() << quadrants << blank;
    // One byte short of the rows, which is enough to leave out the whole bitmap.
    QTest::newRow("rows missing: nothing") << stretchDib(bitmap.chopped(1)).pixels() << quadrants << blank;
}

void WmfRendererTest::drawsBitmaps()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QRgb>, expected);
    const QImage image = render(file);
    QList<QRgb> found;
    for (const QPoint point : points)
        found.append(pixelAt(image, point));
    QCOMPARE(found, expected);
}

void WmfRendererTest::samplesLargeBitmaps()
{
    QByteArray rows;
    // Each row is 32 pixels of palette index 0 (red) followed by 32 of index 1 (blue).
    for (int y = 0; y < 64; ++y)
        rows += QByteArray(32, '\0') + QByteArray(32, '\1');
    // A 64 x 64 bitmap is 4096 pixels; with 256 as the last argument it comes back every fourth
    // pixel, 16 x 16 = 256, while bitmapSize keeps the declared size.
    const auto sampled = decodeDib(dib(64, 64, 8, {red, blue}, rows), false, 256);
    QVERIFY(sampled);
    QCOMPARE(sampled->bitmapSize, QSize(64, 64));
    QCOMPARE(sampled->step, 4);
    QCOMPARE(sampled->image.size(), QSize(16, 16));
    // Sample column 7 comes from source column 28, still red; column 8 comes from column 32, the
    // first blue one.
    QCOMPARE(sampled->image.pixel(7, 9), red);
    QCOMPARE(sampled->image.pixel(8, 9), blue);

    // 100,000 x 100,000 one-bit pixels with only 64 KiB of rows gives no image.
    QVERIFY(!decodeDib(dib(100000, 100000, 1, {red, blue}, QByteArray(1 << 16, '\0')), false, 1 << 24));
}
