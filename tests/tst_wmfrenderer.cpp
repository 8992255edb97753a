/*
 * Tests a Windows Metafile reader and renderer from the outside. WmfWriter assembles metafile
 * bytes record by record, and WmfPicture::read parses them into a picture or refuses them. render
 * or drawnOnWhite turn the picture into an image, which probe helpers such as boundsOf, pixelAt
 * and pixelsOf inspect. Most tests are Qt data-driven pairs: each _data function declares columns
 * and adds rows, and its partner fetches them by the same names and types, so changing a column in
 * only one half fails at run time. Raw records added with add() keep the metafile's parameter
 * order, which puts y before x and bottom-right before top-left, as the expected pixels below
 * show.
 */
#include "WmfProbes.h"
#include "WmfRendererTest.h"
#include "WmfWriter.h"

#include <QTest>

namespace {

// A red rectangle, drawn after `mapping`: left, top, right, bottom.
WmfWriter redRectangle(WmfWriter mapping, const QList<int> &rectangle)
{
    // Reads the list by index, so it needs at least four values. The solid(red, 0) call comes
    // before the shape so that the shape is drawn in red.
    return mapping.solid(red, 0).rectangle(rectangle[0], rectangle[1], rectangle[2], rectangle[3]);
}

} // namespace

void WmfRendererTest::recognisesMetafiles_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("expected");

    // After the placeable key, each row gives the three leading words of a plain header: file
    // type, header size in words and version.
    QTest::newRow("placeable key") << doubleWord(0x9AC6CDD7) << true;
    QTest::newRow("plain, on disk") << words({2, 9, 0x0300}) << true;
    QTest::newRow("plain, in memory, old version") << words({1, 9, 0x0100}) << true;
    // Only a header size of 9 with versions 0x0100 or 0x0300 passes. Changing either word alone is
    // enough to refuse the head.
    QTest::newRow("plain, wrong header size") << words({1, 10, 0x0300}) << false;
    QTest::newRow("plain, unknown version") << words({1, 9, 0x0200}) << false;
    // Another format's signature and a two-byte head, shorter than any header, must both come out
    // false.
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n") << false;
    QTest::newRow("too short") << QByteArray("\xD7\xCD") << false;
}

void WmfRendererTest::recognisesMetafiles()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, expected);
    QCOMPARE(startsLikeWmf(head), expected);
}

void WmfRendererTest::pictureSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("expected");

    const WmfWriter empty;
    // Sizes are expected at 96 pixels an inch. A box of 1440 by 720 units at 1440 an inch is one
    // inch by half an inch, so 96 by 48.
    QTest::newRow("placeable at 1440 units an inch") << empty.placeable(0, 0, 1440, 720, 1440) << QSize(96, 48);
    // Only the box's width and height count, not where it sits. 200 by 100 units at 96 an inch
    // stay 200 by 100.
    QTest::newRow("placeable off the origin") << empty.placeable(-100, -50, 100, 50, 96) << QSize(200, 100);
    // A box whose top lies below its bottom still gives a positive size. 2540 units at 2540 an
    // inch is one inch, or 96 pixels.
    QTest::newRow("placeable box upside down") << empty.placeable(0, 2540, 2540, 0, 2540) << QSize(96, 96);
    // With 0 units an inch, the expected size is what 1440 an inch would give: 1440 units become
    // 96 pixels.
    QTest::newRow("placeable without units") << empty.placeable(0, 0, 1440, 1440, 0) << QSize(96, 96);
    // An empty box falls back to the window that square() writes, which this row expects to be 100
    // units each way.
    QTest::newRow("placeable box empty: the window") << square().placeable(0, 0, 0, 0, 96) << QSize(100, 100);
    // The window is read in the header's units: 100 × 96 / 1440 ≈ 6.67, expected rounded to 7.
    QTest::newRow("placeable box empty: the window in the header's units")
        << square().placeable(0, 0, 0, 0, 1440) << QSize(7, 7);
    // 4800 × 96 / 1440 = 320 and 1792 × 96 / 1440 ≈ 119.47, expected as 119. The size comes from
    // the extent; the origin of 5, 5 plays no part.
    QTest::newRow("plain: the window at 1440 units an inch")
        << WmfWriter().window(5, 5, 4800, 1792).plain() << QSize(320, 119);
    // 443 and 182 are both under 1440, so this window is expected to be taken as pixels rather
    // than as units of 1440 an inch.
    QTest::newRow("plain: a window under an inch at 1440 units is in pixels")
        << WmfWriter().window(0, 0, 443, 182).plain() << QSize(443, 182);
    // A negative height counts by its magnitude: 1800 / 15 = 120 and 1200 / 15 = 80.
    QTest::newRow("plain: y up") << WmfWriter().window(0, 80, 1800, -1200).plain() << QSize(120, 80);
    // With no window, the size is the drawn extent: 115 − 15 by 90 − 30.
    QTest::newRow("plain without a window: what it draws, a unit a pixel")
        << WmfWriter().rectangle(15, 30, 115, 90).plain() << QSize(100, 60);
    QTest::newRow("plain without a window, text mode: pixels")
        << WmfWriter().add(Record::setMapMode, {1}).rectangle(10, 20, 110, 70).plain() << QSize(100, 50);
    // 2540 hundredths of a millimetre make an inch, or 96 pixels. Negative y goes down the page in
    // this mode.
    QTest::newRow("plain without a window, 0.01 mm")
        << WmfWriter().add(Record::setMapMode, {3}).rectangle(0, 0, 2540, -1270).plain() << QSize(96, 48);
    QTest::newRow("plain without a window, a line across")
        << WmfWriter().add(Record::moveTo, {0, 0}).add(Record::lineTo, {0, 100}).plain() << QSize(100, 1);
    // A single pixel makes a one-by-one picture wherever it sits.
    QTest::newRow("plain without a window, a pixel")
        << WmfWriter().add(Record::setPixel, colour(red) + QList<int>{40, 30}).plain() << QSize(1, 1);
    // Scaling the viewport by 32767 stretches the 65535 by 49151 unit drawing far past the cap.
    // The expected 16384 by 12288 keeps its 4:3 shape, with the longer side at 16384.
    QTest::newRow("plain without a window, far and wide: capped")
        << WmfWriter()
               .add(Record::scaleViewportExt, {1, 32767, 1, 32767})
               .rectangle(-32768, -32768, 32767, 16383)
               .plain()
        << QSize(16384, 12288);
    // 32000 by 16000 pixels also exceed the cap. At 16384 wide, the 2:1 shape gives 8192 high.
    QTest::newRow("capped, keeping the shape") << empty.placeable(0, 0, 32000, 16000, 96) << QSize(16384, 8192);
}

void WmfRendererTest::pictureSize()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, expected);
    const auto picture = WmfPicture::read(file);
    // A refused file reads as false here, so the row stops before size() would be reached on
    // nothing.
    QVERIFY(picture);
    QCOMPARE(picture->size(), expected);
}

void WmfRendererTest::refusesUnusableFiles_data()
{
    QTest::addColumn<QByteArray>("file");

    // Cuts a well-formed file at set lengths. The placeable header is 22 bytes and the plain one
    // 18, so 16 bytes ends inside the first, 30 inside the second, and 40 right after both with no
    // records.
    const QByteArray good = square().placeable(0, 0, 100, 100, 96);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a metafile") << QByteArray("GIF89a and more bytes than a header");
    QTest::newRow("placeable header cut") << good.first(16);
    QTest::newRow("plain header cut") << good.first(30);
    QTest::newRow("headers without records") << good.first(40);
    // A plain file with no window has only its drawing to size it, so drawing nothing must make
    // read fail.
    QTest::newRow("plain, no window, nothing drawn") << WmfWriter().add(Record::setBkMode, {1}).plain();
    // A rectangle with two of its four values, and a polygon claiming 3 points but giving one
    // pair, leave nothing drawable either.
    QTest::newRow("plain, no window, drawing records too short")
        << WmfWriter().add(Record::rectangle, {5, 5}).add(Record::polygon, {3, 1, 1}).plain();
    // A record size that runs far past the file and a record size of zero must both make read
    // fail.
    QTest::newRow("first record claims 4 GB") << WmfWriter().addRaw(0xFFFFFFFF, Record::rectangle).plain();
    QTest::newRow("first record of size 0") << WmfWriter().addRaw(0, Record::rectangle).plain();
}

void WmfRendererTest::refusesUnusableFiles()
{
    QFETCH(QByteArray, file);
    QVERIFY(!WmfPicture::read(file));
}

void WmfRendererTest::drawsRectangleWithPenAndBrush()
{
    const QImage image =
        render(square().pen(0, 1, blue).brush(brushSolid, red).select(0).select(1).rectangle(20, 20, 60, 50).pixels());
    // The outline covers 20..59 across and 20..49 down, so right and bottom are left out, making a
    // 40 by 30 box. The fill sits one pixel inside the outline.
    QCOMPARE(boundsOf(image, blue), QRect(20, 20, 40, 30));
    QCOMPARE(boundsOf(image, red), QRect(21, 21, 38, 28));
    QCOMPARE(pixelAt(image, {59, 49}), blue);
    // The nominal corner (60, 50) lies outside the drawn outline and stays white.
    QCOMPARE(pixelAt(image, {60, 50}), white);
}

void WmfRendererTest::drawsShapes_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QPoint>("painted");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QPoint>("unpainted");

    // Each row's records are appended after the pen and brush that drawsShapes selects. Raw
    // ellipse values {90, 90, 10, 10} are bottom, right, top and left.
    auto shape = [](quint16 function, const QList<int> &values) { return WmfWriter().add(function, values).records(); };
    // The ellipse is filled blue at its centre. (13, 13) is inside the bounding box but outside
    // the curve.
    QTest::newRow("ellipse") << shape(Record::ellipse, {90, 90, 10, 10}) << QPoint(50, 50) << blue << QPoint(13, 13);
    // roundRect gives the corner ellipse's height and width first (40 by 40), then the box. (50,
    // 10) on the top edge takes the pen, and the rounded corner cuts off (12, 12).
    QTest::newRow("round rectangle corner")
        << shape(Record::roundRect, {40, 40, 90, 90, 10, 10}) << QPoint(50, 10) << red << QPoint(12, 12);
    // polygon starts with its point count, then x, y pairs: (10,10), (90,10), (10,90). (80, 80)
    // lies beyond the slanted side.
    QTest::newRow("polygon") << shape(Record::polygon, {3, 10, 10, 90, 10, 10, 90}) << QPoint(20, 20) << blue
                             << QPoint(80, 80);
    // Two polygons of four points each, an outer square 10..90 and an inner one 30..70, wound the
    // same way.
    const QList<int> nested{2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70};
    // With alternate fill, the inner square is crossed twice and left empty. Mode 2 in the next
    // row uses winding, so the same winding direction covers it.
    QTest::newRow("poly-polygon, alternate fill leaves a hole")
        << shape(Record::polyPolygon, nested) << QPoint(20, 20) << blue << QPoint(50, 50);
    QTest::newRow("poly-polygon, winding fill fills it")
        << WmfWriter().add(Record::setPolyFillMode, {2}).add(Record::polyPolygon, nested).records() << QPoint(50, 50)
        << blue << QPoint(5, 5);
    // From the 3 o'clock point counterclockwise to 12 o'clock: the top right quarter.
    const QList<int> quarter{10, 50, 50, 90, 90, 90, 10, 10};
    // The values are end point, start point and box, each point y first: the end is (50, 10) and
    // the start is (90, 50). (35, 65) is in the opposite quarter.
    QTest::newRow("pie") << shape(Record::pie, quarter) << QPoint(65, 35) << blue << QPoint(35, 65);
    // (70, 50) lies on the radial line from the centre to the start point, drawn with the red pen.
    // Nothing is drawn at (30, 50) on the other side.
    QTest::newRow("pie's edge") << shape(Record::pie, quarter) << QPoint(70, 50) << red << QPoint(30, 50);
    // The chord's straight side runs from (90, 50) to (50, 10), where x − y = 40. (75, 25) has x −
    // y = 50, on the arc's side, so it is filled. (60, 40) has x − y = 20, so it stays white.
    QTest::newRow("chord") << shape(Record::chord, quarter) << QPoint(75, 25) << blue << QPoint(60, 40);
    // An arc is drawn with the pen only: (50, 10) on the curve is red, and (75, 25) inside it is
    // not filled.
    QTest::newRow("arc") << shape(Record::arc, quarter) << QPoint(50, 10) << red << QPoint(75, 25);
    // The line runs from (10, 50) to (90, 50), since these records take y first. Its end point
    // (90, 50) is expected to stay white.
    QTest::newRow("line, last pixel left out")
        << WmfWriter().add(Record::moveTo, {50, 10}).add(Record::lineTo, {50, 90}).records() << QPoint(50, 50) << red
        << QPoint(90, 50);
    // polyline takes x, y pairs and is not closed or filled. (90, 50) is on its vertical leg, and
    // (50, 50) stays white.
    QTest::newRow("polyline") << shape(Record::polyline, {3, 10, 10, 90, 10, 90, 90}) << QPoint(90, 50) << red
                              << QPoint(50, 50);
    // setPixel's colour comes first, then y and x, so {40, 30} lands at (30, 40). Its right
    // neighbour stays white.
    QTest::newRow("pixel") << shape(Record::setPixel, colour(green) + QList<int>{40, 30}) << QPoint(30, 40) << green
                           << QPoint(31, 40);
}

// A red pen and a blue brush.
void WmfRendererTest::drawsShapes()
{
    QFETCH(QByteArray, records);
    QFETCH(QPoint, painted);
    QFETCH(QRgb, colour);
    QFETCH(QPoint, unpainted);

    const QImage image =
        render(square().pen(0, 1, red).brush(brushSolid, blue).select(0).select(1).append(records).pixels());
    QVERIFY(paintedNear(image, painted, colour));
    // The unpainted point must keep the white background, so a shape drawn too large fails here.
    QCOMPARE(pixelAt(image, unpainted), white);
}

void WmfRendererTest::mapsCoordinates_data()
{
    QTest::addColumn<QByteArray>("mapping");
    QTest::addColumn<QList<int>>("rectangle"); // left, top, right, bottom
    QTest::addColumn<QRect>("expected");

    auto records = [](const WmfWriter &writer) { return writer.records(); };
    const QList<int> plainRect{10, 20, 30, 40};
    // With no mapping records, the rectangle 10..30 by 20..40 comes out as 20 by 20 at (10, 20).
    QTest::newRow("a unit a pixel") << QByteArray() << plainRect << QRect(10, 20, 20, 20);
    // Moving the window origin by 5 shifts the drawing 5 pixels up and left.
    QTest::newRow("window origin moved") << records(WmfWriter().add(Record::offsetWindowOrg, {5, 5})) << plainRect
                                         << QRect(5, 15, 20, 20);
    // A window extent of 50, like a viewport extent of 200 in the next row, doubles every
    // coordinate: 10 becomes 20 and 30 becomes 60.
    QTest::newRow("smaller window") << records(WmfWriter().add(Record::setWindowExt, {50, 50})) << plainRect
                                    << QRect(20, 40, 40, 40);
    QTest::newRow("larger viewport") << records(WmfWriter().add(Record::setViewportExt, {200, 200})) << plainRect
                                     << QRect(20, 40, 40, 40);
    // The viewport origin is added in pixels after mapping: (10 + 10, 20 + 10).
    QTest::newRow("viewport origin") << records(WmfWriter().add(Record::setViewportOrg, {10, 10})) << plainRect
                                     << QRect(20, 30, 20, 20);
    // scaleWindowExt takes y denominator, y numerator, x denominator, x numerator. {2, 1, 2, 1}
    // halves the window, which doubles the drawing.
    QTest::newRow("window extent scaled")
        << records(WmfWriter().add(Record::scaleWindowExt, {2, 1, 2, 1})) << plainRect << QRect(20, 40, 40, 40);
    // {1, 1, 2, 3} scales the viewport by 3/2 across and by 1 down. x 10..30 becomes 15..45, and y
    // stays 20..40.
    QTest::newRow("viewport extent scaled")
        << records(WmfWriter().add(Record::scaleViewportExt, {1, 1, 2, 3})) << plainRect << QRect(15, 20, 30, 20);
    // A 200 by 50 window would scale x by 0.5 and y by 2. Isotropic mode uses the smaller, 0.5,
    // both ways: 10..30 by 20..40 becomes 5..15 by 10..20.
    QTest::newRow("isotropic keeps the smaller scale")
        << records(WmfWriter().add(Record::setMapMode, {7}).add(Record::setWindowExt, {200, 50})) << plainRect
        << QRect(5, 10, 10, 10);
    // A window starting at y 100 with extent −100 flips y, so 80 maps to 20 and 60 maps to 40.
    QTest::newRow("y up") << records(WmfWriter().window(0, 100, 100, -100)) << QList<int>{10, 80, 30, 60}
                          << QRect(10, 20, 20, 20);
    // In text mode the window extent of 50 has no effect and a unit stays a pixel.
    QTest::newRow("text mode ignores extents")
        << records(WmfWriter().add(Record::setMapMode, {1}).add(Record::setWindowExt, {50, 50})) << plainRect
        << QRect(10, 20, 20, 20);
    // In each fixed mode y goes up, so bottoms are negative. Each rectangle is one inch by half an
    // inch, 96 by 48 pixels: 254 tenths of a millimetre, 2540 hundredths, 100 hundredths of an
    // inch, 1000 thousandths, 1440 twips.
    QTest::newRow("0.1 mm") << records(WmfWriter().add(Record::setMapMode, {2})) << QList<int>{0, 0, 254, -127}
                            << QRect(0, 0, 96, 48);
    QTest::newRow("0.01 mm") << records(WmfWriter().add(Record::setMapMode, {3})) << QList<int>{0, 0, 2540, -1270}
                             << QRect(0, 0, 96, 48);
    QTest::newRow("0.01 inch") << records(WmfWriter().add(Record::setMapMode, {4})) << QList<int>{0, 0, 100, -50}
                               << QRect(0, 0, 96, 48);
    QTest::newRow("0.001 inch") << records(WmfWriter().add(Record::setMapMode, {5})) << QList<int>{0, 0, 1000, -500}
                                << QRect(0, 0, 96, 48);
    QTest::newRow("twips") << records(WmfWriter().add(Record::setMapMode, {6})) << QList<int>{0, 0, 1440, -720}
                           << QRect(0, 0, 96, 48);
}

void WmfRendererTest::mapsCoordinates()
{
    QFETCH(QByteArray, mapping);
    QFETCH(QList<int>, rectangle);
    QFETCH(QRect, expected);
    // Pen and fill are both red, so their joint bounds must land exactly on the expected
    // rectangle.
    QCOMPARE(boundsOf(render(redRectangle(square().append(mapping), rectangle).pixels()), red), expected);
}

// A picture an inch square. A placeable header's box of 1440 units is the
// device: viewports are in its units, 15 of them a pixel. A plain file's
// window of 1440 units plays on pixels, which its viewports are in.
void WmfRendererTest::mapsThroughTheViewport_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QByteArray>("mapping");
    QTest::addColumn<QList<int>>("rectangle"); // left, top, right, bottom
    QTest::addColumn<QRect>("expected");

    // Mode 8 with a 1440-unit window that matches the box gives the viewport records something to
    // map onto.
    auto anisotropic = [] { return WmfWriter().add(Record::setMapMode, {8}).window(0, 0, 1440, 1440); };
    auto records = [](const WmfWriter &writer) { return writer.records(); };
    // 150..450 by 300..600 at 15 units a pixel gives 10..30 by 20..40.
    const QList<int> inBox{150, 300, 450, 600};
    const QRect inBoxShown(10, 20, 20, 20);
    QTest::newRow("the box") << false << QByteArray() << inBox << inBoxShown;
    QTest::newRow("viewport equal to the window")
        << false << records(anisotropic().add(Record::setViewportOrg, {0, 0}).add(Record::setViewportExt, {1440, 1440}))
        << inBox << inBoxShown;
    // A viewport of 720 for the 1440 window halves everything.
    QTest::newRow("viewport on half the box")
        << false << records(anisotropic().add(Record::setViewportExt, {720, 720})) << inBox << QRect(5, 10, 10, 10);
    // setViewportOrg takes y then x. x 300 and y 150 box units add 20 and 10 pixels.
    QTest::newRow("viewport origin in the box's units")
        << false << records(anisotropic().add(Record::setViewportOrg, {150, 300})) << inBox << QRect(30, 30, 20, 20);
    // Two offsets of y 75 and x 150 add up to the origin of the row before.
    QTest::newRow("viewport origin moved twice")
        << false
        << records(anisotropic().add(Record::offsetViewportOrg, {75, 150}).add(Record::offsetViewportOrg, {75, 150}))
        << inBox << QRect(30, 30, 20, 20);
    // {1, 1, 2, 1} halves the viewport across only, giving 5..15 across with y unchanged.
    QTest::newRow("viewport extent scaled")
        << false << records(anisotropic().add(Record::scaleViewportExt, {1, 1, 2, 1})) << inBox << QRect(5, 20, 10, 20);
    // Halving the window across doubles x, so 10..30 becomes 20..60.
    QTest::newRow("window extent scaled")
        << false << records(anisotropic().add(Record::scaleWindowExt, {1, 1, 2, 1})) << inBox << QRect(20, 20, 40, 20);
    // A window origin of 150 units on each axis takes 10 pixels off each.
    QTest::newRow("window origin moved") << false << records(anisotropic().add(Record::offsetWindowOrg, {150, 150}))
                                         << inBox << QRect(0, 10, 20, 20);
    // A 2880 by 1440 window scales x by 0.5 and y by 1. The smaller scale applies both ways,
    // giving 5..15 by 10..20.
    QTest::newRow("isotropic keeps the smaller scale")
        << false << records(WmfWriter().add(Record::setMapMode, {7}).window(0, 0, 2880, 1440)) << inBox
        << QRect(5, 10, 10, 10);
    // Text mode ignores the viewport extent: a unit is one unit of the box, 15 to a pixel.
    QTest::newRow("text: a unit a device unit")
        << false << records(WmfWriter().add(Record::setMapMode, {1}).add(Record::setViewportExt, {10, 10})) << inBox
        << inBoxShown;
    // Twips on a box of twips map one to one, with y flipped, so −300 lands 20 pixels down.
    QTest::newRow("twips on a box of twips, y up")
        << false << records(WmfWriter().add(Record::setMapMode, {6})) << QList<int>{150, -300, 450, -600} << inBoxShown;
    // A viewport origin at y 720 box units is 48 pixels down. The inch-wide, half-inch-tall
    // rectangle sits below that.
    QTest::newRow("0.01 mm, from the viewport origin")
        << false << records(WmfWriter().add(Record::setMapMode, {3}).add(Record::setViewportOrg, {720, 0}))
        << QList<int>{0, 0, 2540, -1270} << QRect(0, 48, 96, 48);
    // Switching from mode 2 to mode 8 keeps mode 2's extents, so 254 units still make an inch.
    QTest::newRow("fixed, then anisotropic keeps its extents")
        << false << records(WmfWriter().add(Record::setMapMode, {2}).add(Record::setMapMode, {8}))
        << QList<int>{0, 0, 254, -127} << QRect(0, 0, 96, 48);
    // In mode 5 the window extent of 10 is ignored, and 1000 units still make an inch.
    QTest::newRow("extents of a fixed mode stay")
        << false << records(WmfWriter().add(Record::setMapMode, {5}).add(Record::setWindowExt, {10, 10}))
        << QList<int>{0, 0, 1000, -500} << QRect(0, 0, 96, 48);

    // Plain rows play a 1440 window on 96 pixels, again 15 units a pixel.
    QTest::newRow("plain: the window") << true << QByteArray() << inBox << inBoxShown;
    // A viewport of 48 pixels takes the whole 1440 window, half of the 96 it fills otherwise.
    QTest::newRow("plain: viewport in pixels")
        << true << records(WmfWriter().add(Record::setViewportExt, {48, 48})) << inBox << QRect(5, 10, 10, 10);
    // Text mode in a plain file maps a unit to a pixel, so 10..30 by 20..40 is drawn unchanged.
    QTest::newRow("plain: text mode, a unit a pixel")
        << true << records(WmfWriter().add(Record::setMapMode, {1})) << QList<int>{10, 20, 30, 40} << inBoxShown;
    QTest::newRow("plain: 0.01 mm") << true << records(WmfWriter().add(Record::setMapMode, {3}))
                                    << QList<int>{0, 0, 2540, -1270} << QRect(0, 0, 96, 48);
}

void WmfRendererTest::mapsThroughTheViewport()
{
    QFETCH(bool, plain);
    QFETCH(QByteArray, mapping);
    QFETCH(QList<int>, rectangle);
    QFETCH(QRect, expected);
    const WmfWriter drawing = redRectangle(WmfWriter().append(mapping), rectangle);
    // Plain files get the 1440 window written ahead of the drawing. Placeable ones get a 1440 box
    // at 1440 units an inch. Either way the picture is one inch, 96 pixels.
    const QByteArray file = plain ? WmfWriter().window(0, 0, 1440, 1440).append(drawing.records()).plain()
                                  : drawing.placeable(0, 0, 1440, 1440, 1440);
    QCOMPARE(boundsOf(render(file), red), expected);
}

// What a plain file without a window draws fills its picture. A placeable
// file that draws out of its box shows the box and the whole drawing on
// the box's size, unless a clip holds the drawing in.
void WmfRendererTest::framesTheDrawing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");

    // The lambda shadows the colour named red in this function, so the colour is reached as ::red.
    auto red = [] { return WmfWriter().solid(::red, 0); };
    // The drawing's extent becomes the picture, so the rectangle starting at (15, 30) is moved to
    // (0, 0).
    QTest::newRow("plain without a window")
        << red().rectangle(15, 30, 115, 90).plain() << QSize(100, 60) << QRect(0, 0, 100, 60);
    // 1500 by 900 twips at 15 a pixel is 100 by 60.
    QTest::newRow("plain without a window, y up")
        << red().add(Record::setMapMode, {6}).rectangle(150, -300, 1650, -1200).plain() << QSize(100, 60)
        << QRect(0, 0, 100, 60);
    // A 100-unit square at a unit a pixel and a twips square over pixels 100..150 together span
    // 150 by 150.
    QTest::newRow("plain, a part drawn in a mapping of its own") << red()
                                                                        .rectangle(0, 0, 100, 100)
                                                                        .add(Record::setMapMode, {6})
                                                                        .add(Record::setBkMode, {1})
                                                                        .rectangle(1500, -1500, 2250, -2250)
                                                                        .plain()
                                                                 << QSize(150, 150) << QRect(0, 0, 150, 150);
    // 720..1440 twips is the lower right half-inch of the box, pixels 48..96.
    QTest::newRow("placeable, within its box")
        << red().rectangle(720, 720, 1440, 1440).placeable(0, 0, 1440, 1440, 1440) << QSize(96, 96)
        << QRect(48, 48, 48, 48);
    // Box and drawing together span 2160 across and 2880 down, each stretched onto 96. 720 × 96 /
    // 2160 = 32 and 720 × 96 / 2880 = 24, giving 32, 24, 64, 72.
    QTest::newRow("placeable, out of its box: the box and all of the drawing")
        << red().rectangle(720, 720, 2160, 2880).placeable(0, 0, 1440, 1440, 1440) << QSize(96, 96)
        << QRect(32, 24, 64, 72);
    // intersectClipRect takes bottom, right, top and left. Clipping to the box keeps the drawing
    // inside it, as in the first placeable row.
    QTest::newRow("placeable, out of its box but clipped to it")
        << red()
               .add(Record::intersectClipRect, {1440, 1440, 0, 0})
               .rectangle(720, 720, 2160, 2880)
               .placeable(0, 0, 1440, 1440, 1440)
        << QSize(96, 96) << QRect(48, 48, 48, 48);
    // restoreDc drops the clip before the 2880-unit square is drawn. The frame then widens to that
    // square, which fills the whole picture in red.
    QTest::newRow("placeable, clipped within a save, drawn out of it after")
        << red()
               .add(Record::saveDc, {})
               .add(Record::intersectClipRect, {1440, 1440, 0, 0})
               .add(Record::restoreDc, {-1})
               .rectangle(0, 0, 2880, 2880)
               .placeable(0, 0, 1440, 1440, 1440)
        << QSize(96, 96) << QRect(0, 0, 96, 96);
}

void WmfRendererTest::framesTheDrawing()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const auto picture = WmfPicture::read(file);
    QVERIFY(picture);
    QCOMPARE(picture->size(), size);
    // drawnOnWhite is given the picture's own size, so the expected bounds are in the same pixels.
    QCOMPARE(boundsOf(picture->drawnOnWhite(size), red), expected);
}

// A black pen, and brushes red (slot 0), blue (1) and green (2); every case
// ends with a rectangle over the middle of the picture.
void WmfRendererTest::savesAndRestoresState_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QRgb>("expected");

    // Each row starts with red selected. The brush that is current when the last rectangle is
    // drawn shows at (50, 50).
    auto brushes = [] {
        return WmfWriter().brush(brushSolid, red).brush(brushSolid, blue).brush(brushSolid, green).select(0);
    };
    // −1 returns to the latest save, undoing the blue selection.
    QTest::newRow("one back") << brushes().add(Record::saveDc, {}).select(1).add(Record::restoreDc, {-1}).records()
                              << red;
    // Negative values count back from the latest save, so −2 goes past the second save to the
    // first.
    QTest::newRow("two back") << brushes()
                                     .add(Record::saveDc, {})
                                     .select(1)
                                     .add(Record::saveDc, {})
                                     .select(2)
                                     .add(Record::restoreDc, {-2})
                                     .records()
                              << red;
    // Positive values name a save by its number from the first. Save 1 holds red selected, and
    // save 2 in the next row holds blue.
    QTest::newRow("to the first save") << brushes()
                                              .add(Record::saveDc, {})
                                              .select(1)
                                              .add(Record::saveDc, {})
                                              .select(2)
                                              .add(Record::restoreDc, {1})
                                              .records()
                                       << red;
    QTest::newRow("to the second save") << brushes()
                                               .add(Record::saveDc, {})
                                               .select(1)
                                               .add(Record::saveDc, {})
                                               .select(2)
                                               .add(Record::restoreDc, {2})
                                               .records()
                                        << blue;
    // The first −1 pops the second save. The next −1 goes on to the first save, not to the state
    // just restored.
    QTest::newRow("restored, then saved and restored again") << brushes()
                                                                    .add(Record::saveDc, {})
                                                                    .select(1)
                                                                    .add(Record::saveDc, {})
                                                                    .add(Record::restoreDc, {-1})
                                                                    .select(2)
                                                                    .add(Record::restoreDc, {-1})
                                                                    .records()
                                                             << red;
    // This restore, like the next three, names a save that does not exist, so the blue selection
    // stays.
    QTest::newRow("further back than saved: ignored")
        << brushes().add(Record::saveDc, {}).select(1).add(Record::restoreDc, {-2}).records() << blue;
    QTest::newRow("a save never made: ignored")
        << brushes().add(Record::saveDc, {}).select(1).add(Record::restoreDc, {2}).records() << blue;
    QTest::newRow("zero: ignored") << brushes().add(Record::saveDc, {}).select(1).add(Record::restoreDc, {0}).records()
                                   << blue;
    QTest::newRow("without any save: ignored") << brushes().select(1).add(Record::restoreDc, {-1}).records() << blue;
    // A viewport origin of (100, 100) would move the rectangle off (50, 50). Restoring brings it
    // back under the point.
    QTest::newRow("the mapping comes back") << brushes()
                                                   .add(Record::saveDc, {})
                                                   .add(Record::setViewportOrg, {100, 100})
                                                   .add(Record::restoreDc, {-1})
                                                   .records()
                                            << red;
    // A clip of 0..10 would keep the rectangle out. Restoring lifts the clip.
    QTest::newRow("the clip comes back") << brushes()
                                                .add(Record::saveDc, {})
                                                .add(Record::intersectClipRect, {10, 10, 0, 0})
                                                .add(Record::restoreDc, {-1})
                                                .records()
                                         << red;
}

void WmfRendererTest::savesAndRestoresState()
{
    QFETCH(QByteArray, records);
    QFETCH(QRgb, expected);
    // The rectangle 40..60 is drawn last, with whatever brush the records leave current.
    const QImage image = render(square().append(records).rectangle(40, 40, 60, 60).pixels());
    QCOMPARE(pixelAt(image, {50, 50}), expected);
}

// A red pen and brush in slots 0 and 1 and a region in slot 2 for the
// clip; every case ends filling the whole picture.
void WmfRendererTest::clips_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QList<QPoint>>("painted");
    QTest::addColumn<QList<QPoint>>("unpainted");

    auto clip = [](quint16 function, const QList<int> &values) { return WmfWriter().add(function, values); };
    const QList<int> middle{40, 40, 20, 20}; // bottom, right, top, left
    // The clip is 20..40: (30, 30) inside is painted, while (50, 50) and (19, 19) outside stay
    // white.
    QTest::newRow("intersect") << clip(Record::intersectClipRect, middle).records() << QList<QPoint>{{30, 30}}
                               << QList<QPoint>{{50, 50}, {19, 19}};
    // Excluding the same rectangle reverses which points are painted.
    QTest::newRow("exclude") << clip(Record::excludeClipRect, middle).records() << QList<QPoint>{{50, 50}, {19, 19}}
                             << QList<QPoint>{{30, 30}};
    // 20..60 intersected with 40..80 leaves 40..60.
    QTest::newRow("two intersections")
        << clip(Record::intersectClipRect, {60, 60, 20, 20}).add(Record::intersectClipRect, {80, 80, 40, 40}).records()
        << QList<QPoint>{{50, 50}} << QList<QPoint>{{30, 30}, {70, 70}};
    // offsetClipRgn moves the 20..40 clip by 30, to 50..70.
    QTest::newRow("offset") << clip(Record::intersectClipRect, middle).add(Record::offsetClipRgn, {30, 30}).records()
                            << QList<QPoint>{{60, 60}} << QList<QPoint>{{30, 30}};
    // Object 2 is the region made in clips(). The rows expect it to include (30, 30) and leave out
    // (50, 50).
    QTest::newRow("region") << clip(Record::selectClipRegion, {2}).records() << QList<QPoint>{{30, 30}}
                            << QList<QPoint>{{50, 50}};
    QTest::newRow("region selected as an object")
        << clip(Record::selectObject, {2}).records() << QList<QPoint>{{30, 30}} << QList<QPoint>{{50, 50}};
    // Object 9 is never created here. The row expects the clip to be lifted, so the whole square
    // is painted.
    QTest::newRow("region, then none")
        << clip(Record::selectClipRegion, {2}).add(Record::selectClipRegion, {9}).records()
        << QList<QPoint>{{30, 30}, {50, 50}} << QList<QPoint>{};
    // A window extent of 50 doubles units, so clip 10..20 covers pixels 20..40.
    QTest::newRow("in logical units")
        << clip(Record::setWindowExt, {50, 50}).add(Record::intersectClipRect, {20, 20, 10, 10}).records()
        << QList<QPoint>{{30, 30}} << QList<QPoint>{{45, 45}, {15, 15}};
}

void WmfRendererTest::clips()
{
    QFETCH(QByteArray, records);
    QFETCH(QList<QPoint>, painted);
    QFETCH(QList<QPoint>, unpainted);

    // The region is written as raw words and created after solid(), so it lands in slot 2.
    const QByteArray region = words({0, 6, 0, 0, 0, 0, 0, 20, 20, 40, 40});
    const QImage image = render(square()
                                    .solid(red, 0)
                                    .addBytes(Record::createRegion, region)
                                    .append(records)
                                    .rectangle(0, 0, 100, 100)
                                    .pixels());
    // Each failure message names the point that failed.
    for (const QPoint point : painted)
        QVERIFY2(pixelAt(image, point) == red, qPrintable(QStringLiteral("%1, %2").arg(point.x()).arg(point.y())));
    for (const QPoint point : unpainted)
        QVERIFY2(pixelAt(image, point) == white, qPrintable(QStringLiteral("%1, %2").arg(point.x()).arg(point.y())));
}

void WmfRendererTest::fillsWithHatchedBrushes_data()
{
    QTest::addColumn<int>("hatch");
    QTest::addColumn<QList<QPoint>>("lines"); // the directions its lines run in

    QTest::newRow("horizontal") << 0 << QList<QPoint>{{1, 0}};
    QTest::newRow("vertical") << 1 << QList<QPoint>{{0, 1}};
    QTest::newRow("down from left to right") << 2 << QList<QPoint>{{1, 1}};
    QTest::newRow("up from left to right") << 3 << QList<QPoint>{{1, -1}};
    QTest::newRow("cross") << 4 << QList<QPoint>{{1, 0}, {0, 1}};
    QTest::newRow("diagonal cross") << 5 << QList<QPoint>{{1, 1}, {1, -1}};
}

void WmfRendererTest::fillsWithHatchedBrushes()
{
    QFETCH(int, hatch);
    QFETCH(QList<QPoint>, lines);

    // Fills the square with the hatched brush and no pen, with green as the background colour and
    // the given background mode.
    auto hatched = [hatch](int backgroundMode) {
        return render(square()
                          .pen(penNull, 0, black)
                          .brush(brushHatched, blue, hatch)
                          .select(0)
                          .select(1)
                          .add(Record::setBkMode, {backgroundMode})
                          .add(Record::setBkColor, colour(green))
                          .rectangle(0, 0, 100, 100)
                          .pixels());
    };
    // With transparent gaps, the white page shows between the hatch lines and no green appears.
    const QImage transparentGaps = hatched(transparent);
    for (const QPoint step : lines)
        QVERIFY(hasLineAlong(transparentGaps, step, blue));
    // Counts are taken only inside 10..90.
    const QRect middle(10, 10, 80, 80);
    QVERIFY(pixelsOf(transparentGaps, white, middle) > 0);
    QCOMPARE(pixelsOf(transparentGaps, green, middle), 0);

    // With opaque gaps, the gaps take the background colour green and no white remains.
    const QImage opaqueGaps = hatched(opaque);
    QCOMPARE(pixelsOf(opaqueGaps, white, middle), 0);
    QVERIFY(pixelsOf(opaqueGaps, green, middle) > 0);
}

void WmfRendererTest::fillsWithPatternBrush()
{
    QByteArray rows;
    // Builds eight rows of an 8 by 8 one-bit bitmap, each padded to four bytes. Odd and even rows
    // are shifted by one pixel, so colours alternate along a row and match along diagonals.
    for (int row = 0; row < 8; ++row)
        rows += QByteArray::fromHex(row % 2 ? "55000000" : "aa000000");
    // Two palette colours, red and blue.
    const QByteArray checkers = dib(8, 8, 1, {red, blue}, rows);
    const QImage image = render(square()
                                    .pen(penNull, 0, black)
                                    .addBytes(Record::dibCreatePatternBrush, words({5, 0}) + checkers)
                                    .select(0)
                                    .select(1)
                                    .rectangle(0, 0, 100, 100)
                                    .pixels());
    // At each point the right neighbour must differ and the diagonal neighbour must match. Only a
    // checkerboard passes this, wherever the pattern is anchored.
    for (const QPoint point : {QPoint(20, 20), QPoint(51, 36), QPoint(70, 77)}) {
        const QRgb here = pixelAt(image, point);
        QVERIFY(here == red || here == blue);
        QVERIFY(pixelAt(image, point + QPoint(1, 0)) != here);
        QCOMPARE(pixelAt(image, point + QPoint(1, 1)), here);
    }
}

// A red picture, a blue brush selected, then a fill of (30, 30) - (70, 70).
void WmfRendererTest::fillsByRasterOperation_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QRgb>("expected");

    // The values after the operation are height, width, y and x. The fill is 40 by 40 at (30, 30),
    // covering (50, 50) and not (20, 20).
    auto patBlt = [](quint32 operation) {
        return WmfWriter().addBytes(Record::patBlt, doubleWord(operation) + words({40, 40, 30, 30})).records();
    };
    QTest::newRow("pattern copy") << patBlt(patCopy) << blue;
    QTest::newRow("blackness") << patBlt(blackness) << black;
    QTest::newRow("whiteness") << patBlt(whiteness) << white;
    // Inverting red gives cyan. Pattern XOR destination, blue over red, gives magenta.
    QTest::newRow("destination inverted") << patBlt(dstInvert) << qRgb(0, 255, 255);
    QTest::newRow("pattern inverted") << patBlt(patInvert) << qRgb(255, 0, 255);
    // An operation outside the named ones is expected to copy the pattern.
    QTest::newRow("other operations copy the pattern") << patBlt(0x00C000CA) << blue;
    // A blit that carries no bitmap is expected to fill with the selected brush.
    QTest::newRow("blit without a bitmap")
        << WmfWriter().addBytes(Record::dibBitBlt, doubleWord(patCopy) + words({0, 0, 0, 40, 40, 30, 30})).records()
        << blue;
    // One 24-bit pixel, stored blue, green, red and padded to four bytes, gives cyan.
    const QByteArray cyan = dib(1, 1, 24, {}, QByteArray::fromHex("ffff0000"));
    // Cyan AND red share no channel, so the result is black.
    QTest::newRow("bitmap and picture") << WmfWriter()
                                               .addBytes(Record::stretchDib,
                                                         doubleWord(srcAnd) + words({0, 1, 1, 0, 0, 40, 40, 30, 30})
                                                             + cyan)
                                               .records()
                                        << black;
}

void WmfRendererTest::fillsByRasterOperation()
{
    QFETCH(QByteArray, records);
    QFETCH(QRgb, expected);
    // The red fill covers the whole square. The blue brush is then selected as object 2, since
    // solid() took slots 0 and 1.
    const QImage image = render(
        square().solid(red, 0).rectangle(0, 0, 100, 100).brush(brushSolid, blue).select(2).append(records).pixels());
    QCOMPARE(pixelAt(image, {50, 50}), expected);
    // (20, 20) lies outside the 30..70 fill, so it must stay red.
    QCOMPARE(pixelAt(image, {20, 20}), red);
}

QTEST_MAIN(WmfRendererTest)
