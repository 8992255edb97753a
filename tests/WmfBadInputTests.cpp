/*
 * Tests that the picture renderer copes with malformed and extreme input. Each picture is built by
 * chaining records on a writer, turned into file bytes and rendered. The data-driven cases check
 * the colour at (50, 50). The short-record cases compare images made with and without one record.
 * The remaining cases build huge, scaled, cut or randomly damaged files and pass if reading and
 * rendering return.
 */
#include "WmfProbes.h"
#include "WmfRendererTest.h"
#include "WmfWriter.h"

#include <QRandomGenerator>
#include <QTest>

// A blue pen and brush in slots 0 and 1; each case should leave the middle
// of the picture in the expected colour.
void WmfRendererTest::survivesBadRecords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRgb>("expected");

    // Each call makes a new writer, so no case shares records with another.
    auto blueSquare = [] { return square().solid(blue, 0).rectangle(10, 10, 90, 90); };
    // Copies the writer so the one passed in is unchanged, then adds a red brush in slot 2,
    // selects it and fills the same square. A blue result means the bad record before it stopped
    // the picture and the red never got drawn.
    auto redAfter = [&](const WmfWriter &writer) {
        return WmfWriter(writer).brush(brushSolid, red).select(2).rectangle(10, 10, 90, 90).pixels();
    };
    // The four parameter words of a rectangle, given raw so the record's size word can claim any
    // length around them.
    const QByteArray rest = words({90, 90, 10, 10});
    QTest::newRow("record claiming 4 GB ends the picture")
        << redAfter(blueSquare().addRaw(0xFFFFFFFF, Record::rectangle, rest)) << blue;
    QTest::newRow("record of size 0 ends the picture")
        << redAfter(blueSquare().addRaw(0, Record::rectangle, rest)) << blue;
    QTest::newRow("record of 2 words ends the picture")
        << redAfter(blueSquare().addRaw(2, Record::rectangle, rest)) << blue;
    QTest::newRow("record past the end ends the picture")
        << redAfter(blueSquare().addRaw(1000, Record::rectangle, rest)) << blue;
    // Dropping the last 8 bytes leaves the final records incomplete; blue shows the red rectangle
    // is not drawn from the partial data.
    QTest::newRow("cut inside a record") << redAfter(blueSquare()).chopped(8) << blue;
    // A restore with nothing saved is passed over and drawing goes on, so the red rectangle still
    // shows.
    QTest::newRow("restore without a save") << redAfter(blueSquare().add(Record::restoreDc, {-1})) << red;
    // Slot 7 was never filled, so the select is ignored and the blue brush stays in use.
    QTest::newRow("select a slot never filled") << blueSquare().select(7).rectangle(10, 10, 90, 90).pixels() << blue;
    QTest::newRow("select a deleted object") << blueSquare()
                                                    .brush(brushSolid, red)
                                                    .add(Record::deleteObject, {2})
                                                    .select(2)
                                                    .rectangle(10, 10, 90, 90)
                                                    .pixels()
                                             << blue;
    // Red takes slot 2 and white slot 3; deleting slot 2 frees it, so green lands in 2 rather than
    // 4, and selecting 2 paints green.
    QTest::newRow("a new object takes the lowest free slot") << blueSquare()
                                                                    .brush(brushSolid, red)
                                                                    .brush(brushSolid, white)
                                                                    .add(Record::deleteObject, {2})
                                                                    .brush(brushSolid, green)
                                                                    .select(2)
                                                                    .rectangle(10, 10, 90, 90)
                                                                    .pixels()
                                                             << green;
    // The table is declared with three slots: blue fills 0 and 1 and red fills 2, so green has no
    // slot and selecting 3 leaves red in use.
    QTest::newRow("objects past the declared table are dropped") << blueSquare()
                                                                        .brush(brushSolid, red)
                                                                        .brush(brushSolid, green)
                                                                        .select(2)
                                                                        .select(3)
                                                                        .rectangle(10, 10, 90, 90)
                                                                        .pixels(100, 100, 3)
                                                                 << red;
    QTest::newRow("pattern brush of a broken bitmap paints black")
        << blueSquare()
               .addBytes(Record::dibCreatePatternBrush, words({5, 0, 40, 0}))
               .select(2)
               .rectangle(10, 10, 90, 90)
               .pixels()
        << black;
    // The record claims 1000 points but holds three, so the shape is left out and the middle stays
    // white.
    QTest::newRow("polygon of more points than its record")
        << square().solid(blue, 0).add(Record::polygon, {1000, 10, 10, 90, 10, 10, 90}).pixels() << white;
    QTest::newRow("text longer than its record")
        << blueSquare().addBytes(Record::textOut, words({1000}) + "HH" + words({50, 50})).pixels() << blue;
    QTest::newRow("a placeable picture of only the end record") << WmfWriter().placeable(0, 0, 100, 100, 96) << white;

    // Edges that all cross every line of the picture take the painter's
    // scan converter a time that grows with their number squared.
    QList<int> zigzag{4000};
    // Each pass adds a point at the top and one at the bottom of the same column (x cycles 0 to
    // 99), so all 4,000 points make edges spanning every line. The leading 4000 is the point
    // count.
    for (int i = 0; i < 2000; ++i)
        zigzag << i % 100 << 0 << i % 100 << 100;
    QTest::newRow("polygon of 4,000 edges across the picture: left out")
        << square().solid(red, 0).add(Record::polygon, zigzag).pixels() << white;
    // The polyline gets a pen 3 wide in slot 0, so it is stroked and not drawn as a hairline.
    QTest::newRow("wide polyline of 4,000 edges across the picture: left out")
        << square().pen(0, 3, red).select(0).add(Record::polyline, zigzag).pixels() << white;
    QTest::newRow("rectangle reaching far beyond the picture is drawn")
        << square().solid(blue, 0).add(Record::setWindowExt, {1, 1}).rectangle(-30000, -30000, 30000, 30000).pixels()
        << blue;
    // Slots 0 and 1 already hold the red pen and brush, so the blue ones go in from slot 2. The
    // blue rectangle after the dropped polygon must still be drawn.
    QTest::newRow("what follows a shape left out is drawn")
        << square().solid(red, 0).add(Record::polygon, zigzag).solid(blue, 2).rectangle(10, 10, 90, 90).pixels()
        << blue;
}

void WmfRendererTest::survivesBadRecords()
{
    QFETCH(QByteArray, file);
    QFETCH(QRgb, expected);
    const QImage image = render(file);
    // A null image would mean the file was refused outright rather than played up to its fault.
    QVERIFY(!image.isNull());
    QCOMPARE(pixelAt(image, {50, 50}), expected);
}

// A record one word shorter than its player reads is left out. Each record's
// last word is 0, so that played anyway, with the missing word read as 0, it
// would draw what the whole record draws. Every case starts with a red brush
// in slot 0 and a blue pen and brush in slots 1 and 2, selected.
void WmfRendererTest::leavesOutRecordsTooShort_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<quint16>("function");
    QTest::addColumn<QList<int>>("parameters");
    QTest::addColumn<QByteArray>("after");

    const QByteArray none;
    const QByteArray fill = WmfWriter().rectangle(10, 10, 90, 90).records();
    const QByteArray clipped = WmfWriter().add(Record::intersectClipRect, {60, 60, 20, 20}).records();
    // Puts the raster operation ahead of the rest as two words, low word first.
    auto withRop = [](const QList<int> &rest) { return QList<int>{int(srcCopy & 0xFFFF), int(srcCopy >> 16)} + rest; };
    QTest::newRow("select object") << none << Record::selectObject << QList<int>{0} << fill;
    QTest::newRow("delete object") << none << Record::deleteObject << QList<int>{0}
                                   << WmfWriter().brush(brushSolid, green).select(0).append(fill).records();
    QTest::newRow("select clip region") << clipped << Record::selectClipRegion << QList<int>{0} << fill;
    QTest::newRow("text colour") << none << Record::setTextColor << QList<int>{0xFF, 0}
                                 << WmfWriter().textOut(10, 10, "HH").records();
    QTest::newRow("viewport origin offset") << none << Record::offsetViewportOrg << QList<int>{20, 0} << fill;
    QTest::newRow("move to") << none << Record::moveTo << QList<int>{50, 0}
                             << WmfWriter().add(Record::lineTo, {90, 90}).records();
    // The line itself is what draws, so nothing needs to follow.
    QTest::newRow("line to") << none << Record::lineTo << QList<int>{50, 0} << none;
    QTest::newRow("clip offset") << clipped << Record::offsetClipRgn << QList<int>{20, 0} << fill;
    QTest::newRow("clip intersection") << none << Record::intersectClipRect << QList<int>{90, 90, 10, 0}
                                       << WmfWriter().rectangle(0, 0, 100, 100).records();
    QTest::newRow("clip exclusion") << none << Record::excludeClipRect << QList<int>{60, 60, 40, 0} << fill;
    QTest::newRow("rectangle") << none << Record::rectangle << QList<int>{90, 90, 10, 0} << none;
    QTest::newRow("pixel") << none << Record::setPixel << QList<int>{0xFF, 0, 50, 0} << none;
    QTest::newRow("round rectangle") << none << Record::roundRect << QList<int>{10, 10, 90, 90, 10, 0} << none;
    QTest::newRow("chord") << none << Record::chord << QList<int>{10, 50, 50, 90, 90, 90, 10, 0} << none;
    QTest::newRow("pattern fill") << none << Record::patBlt << withRop({40, 40, 30, 0}) << none;
    QTest::newRow("bitmap copy") << none << Record::dibBitBlt << withRop({0, 0, 40, 40, 30, 0}) << none;
    QTest::newRow("stretched bitmap copy")
        << none << Record::dibStretchBlt << withRop({2, 2, 0, 0, 40, 40, 30, 0}) << none;
    QTest::newRow("device-independent bitmap copy")
        << none << Record::stretchDib << withRop({0, 2, 2, 0, 0, 40, 40, 30, 0}) << none;
}

void WmfRendererTest::leavesOutRecordsTooShort()
{
    QFETCH(QByteArray, before);
    QFETCH(quint16, function);
    QFETCH(QList<int>, parameters);
    QFETCH(QByteArray, after);

    // Red brush in slot 0, blue pen and brush selected from slot 1, then the case's setup, the
    // record under test and what shows its effect.
    auto withRecord = [&](const QByteArray &record) {
        return render(
            square().brush(brushSolid, red).solid(blue, 1).append(before).append(record).append(after).pixels());
    };
    const QImage without = withRecord({});
    // The full record must change the picture, or the shortened one below would prove nothing.
    QVERIFY(withRecord(WmfWriter().add(function, parameters).records()) != without);
    // Drops the last parameter, which is always 0. A match with the picture without the record
    // shows the short record was skipped, not played with a zero read in.
    QCOMPARE(withRecord(WmfWriter().add(function, parameters.first(parameters.size() - 1)).records()), without);
}

// The table takes as many objects as the header declares, however many
// the records create, and lets slots past it be selected no more than
// slots never filled.
void WmfRendererTest::fillsTheObjectTableNoFurther()
{
    WmfWriter writer = square();
    // Brush i gets red i & 0xFF and green i >> 8. The table of 65535 slots holds brushes 0 to
    // 65534, and the other 4,465 brushes find no slot.
    for (int i = 0; i < 70000; ++i)
        writer.brush(brushSolid, qRgb(i & 0xFF, i >> 8 & 0xFF, 7));
    // Slot 65534 holds brush 65534 = 0xFFFE, red 254 and green 255. Selecting 65535 lies past the
    // table and is ignored, so that brush stays selected.
    const QImage image = render(writer.select(65534).select(65535).rectangle(10, 10, 90, 90).pixels(100, 100, 65535));
    QCOMPARE(pixelAt(image, {50, 50}), qRgb(254, 255, 7));
}

void WmfRendererTest::playsHalfAMillionRecords()
{
    WmfWriter writer = square();
    // Half a million records that draw nothing, before the one shape that is checked.
    for (int i = 0; i < 500000; ++i)
        writer.add(Record::setStretchBltMode, {3});
    const QImage image = render(writer.solid(blue, 0).rectangle(10, 10, 90, 90).pixels());
    QCOMPARE(pixelAt(image, {50, 50}), blue);
}

namespace {

// One of every construct the tests draw.
QByteArray everything()
{
    QByteArray rows;
    // Eight 4-byte rows alternating between two bit patterns, the rows of the 8x8 one-bit pattern
    // bitmap used below.
    for (int row = 0; row < 8; ++row)
        rows += QByteArray::fromHex(row % 2 ? "55000000" : "aa000000");
    // Pen in slot 0, hatched brush in 1, font in 2 and pattern brush in 3. The save and restore
    // bracket the clipping so the later shapes are drawn unclipped.
    return square()
        .pen(0, 3, red)
        .brush(brushHatched, blue, 2)
        .select(0)
        .select(1)
        .font(-12, 300)
        .select(2)
        .add(Record::saveDc, {})
        .add(Record::intersectClipRect, {90, 90, 5, 5})
        .add(Record::excludeClipRect, {20, 20, 10, 10})
        .add(Record::polyPolygon, {2, 3, 3, 10, 10, 90, 10, 10, 90, 50, 50, 60, 50, 50, 60})
        .add(Record::pie, {10, 50, 50, 90, 90, 90, 10, 10})
        .add(Record::restoreDc, {-1})
        .add(Record::setTextAlign, {1})
        .textOut(10, 10, "Text")
        .addBytes(Record::extTextOut, extTextOut(20, 50, 6, {10, 10, 60, 60}, "Spaced", {9, 9, 9, 9, 9, 9}))
        .addBytes(Record::dibCreatePatternBrush, words({5, 0}) + dib(8, 8, 1, {red, blue}, rows))
        .select(3)
        .add(Record::roundRect, {20, 20, 80, 80, 30, 30})
        .append(stretchDib(quadrantDib(8, false)).records())
        .addBytes(Record::patBlt, doubleWord(patInvert) + words({40, 40, 30, 30}))
        .pixels();
}

void renderIfRead(const QByteArray &file)
{
    // A file that cannot be read is skipped. What is drawn is discarded; these cases check only
    // that reading and drawing return.
    if (const auto picture = WmfPicture::read(file)) {
        // The image is capped at 200 by 200 so huge declared sizes do not make huge images.
        QImage image(picture->size().boundedTo(QSize(200, 200)), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        picture->render(painter);
    }
}

} // namespace

// The largest picture, with a unit as many pixels as the mapping allows,
// and the widest pen, the largest font and shapes and lines across the
// whole of the coordinates: every size and cost is at its largest, and
// must neither overflow nor take long. Then a unit as few pixels as it
// allows.
void WmfRendererTest::survivesExtremeScales()
{
    // 16,000 points, each pair running corner to corner across the whole 16-bit range.
    QList<int> longLine{16000};
    for (int i = 0; i < 8000; ++i)
        longLine << -32000 << -32000 << 32000 << 32000;
    WmfWriter writer;
    writer.add(Record::setWindowExt, {1, 1})
        .add(Record::setViewportExt, {32767, 32767})
        .add(Record::scaleViewportExt, {1, 512, 1, 512})
        .pen(0, 32767, red)
        .brush(brushHatched, blue, 3)
        .font(-32767, 450)
        .select(0)
        .select(1)
        .select(2)
        .add(Record::polyline, longLine)
        .add(Record::polygon, longLine)
        .add(Record::ellipse, {32000, 32000, -32000, -32000})
        .add(Record::arc, {-32000, 32000, 32000, -32000, 32000, 32000, -32000, -32000})
        .add(Record::roundRect, {32767, 32767, 32000, 32000, -32000, -32000})
        .add(Record::intersectClipRect, {32000, 32000, -32000, -32000})
        .add(Record::offsetClipRgn, {32767, 32767})
        .textOut(0, 0, QByteArray(2000, 'W'))
        .addBytes(Record::stretchDib,
                  doubleWord(srcCopy) + words({0, 2, 2, 0, 0, -32768, -32768, 32767, 32767}) + quadrantDib(24, false));
    // The largest bounds at 96 units per inch, and then a 1-by-1 box at 65535, the two ends of the
    // scale.
    renderIfRead(writer.placeable(0, 0, 16384, 16384, 96));
    renderIfRead(writer.placeable(0, 0, 1, 1, 65535));

    // Drawn out to the mapping's reach, with no window to frame it, or far
    // out of a small box.
    WmfWriter unframed;
    // No window extent is set, so the mapping has no window to frame it.
    unframed.add(Record::scaleViewportExt, {1, 32767, 1, 32767})
        .pen(0, 1, red)
        .select(0)
        .add(Record::polyline, longLine)
        .add(Record::setPixel, colour(red) + QList<int>{32767, 32767});
    renderIfRead(unframed.plain());
    renderIfRead(unframed.placeable(0, 0, 1, 1, 1440));

    // Texts that move the current position by millions of units each.
    WmfWriter moving = square();
    moving.font(-20)
        .select(0)
        .add(Record::setTextAlign, {1})
        .add(Record::setWindowExt, {32767, 32767})
        .add(Record::setViewportExt, {1, 1});
    // A hundred texts of 1000 wide characters each.
    for (int i = 0; i < 100; ++i)
        moving.textOut(0, 0, QByteArray(1000, 'W'));
    renderIfRead(moving.plain());
}

void WmfRendererTest::survivesTruncationAtEveryLength()
{
    const QByteArray file = everything();
    // The whole file must render, so the cut copies below test records that really draw.
    QVERIFY(!render(file).isNull());
    // Every prefix from empty to one byte short, so a cut falls inside each record and each header
    // field.
    for (qsizetype length = 0; length < file.size(); ++length)
        renderIfRead(file.first(length));
}

void WmfRendererTest::survivesDamagedFiles()
{
    // A fixed seed gives the same damage each run, so a failing round can be repeated.
    QRandomGenerator random(20240612);
    const QByteArray original = everything();
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = original;
        // bounded(1, 9) excludes 9, so each round overwrites 1 to 8 random bytes with random
        // values.
        for (int flips = int(random.bounded(1, 9)); flips > 0; --flips)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        renderIfRead(damaged);
    }
}
