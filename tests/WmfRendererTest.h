/*
 * Declares one Qt Test class whose private slots are the test cases; QtTest runs them in
 * declaration order, and each slot ending in _data builds the table of rows that its partner of
 * the same name is then run against, once per row.
 */
#pragma once

// The tests of the metafile renderer, in three files: reading and the
// drawing of shapes and fills (tst_wmfrenderer.cpp), text and bitmaps
// (WmfTextAndBitmapTests.cpp), and bad input (WmfBadInputTests.cpp).
#include <QObject>

// The slots are grouped in the order of the three files named above, each group sharing the probes
// of WmfProbes.h and the record builder of WmfWriter.h.
class WmfRendererTest : public QObject {
    Q_OBJECT

private slots:
    void recognisesMetafiles_data();
    void recognisesMetafiles();
    void pictureSize_data();
    void pictureSize();
    void refusesUnusableFiles_data();
    void refusesUnusableFiles();

    // Shapes, coordinate mapping, saved state and clipping.
    void drawsRectangleWithPenAndBrush();
    void drawsShapes_data();
    void drawsShapes();
    void mapsCoordinates_data();
    void mapsCoordinates();
    void mapsThroughTheViewport_data();
    void mapsThroughTheViewport();
    void framesTheDrawing_data();
    void framesTheDrawing();
    void savesAndRestoresState_data();
    void savesAndRestoresState();
    void clips_data();
    void clips();

    // Brushes and raster operations.
    void fillsWithHatchedBrushes_data();
    void fillsWithHatchedBrushes();
    void fillsWithPatternBrush();
    void fillsByRasterOperation_data();
    void fillsByRasterOperation();

    void alignsText_data();
    void alignsText();
    void rotatesText();
    void textMovesTheCurrentPosition();
    void extTextOutClipsAndFills();
    void extTextOutSpacesCharacters();
    void extTextOutSpacesCharactersInPairs();
    void drawsSymbolFontsAsTheirCharacters_data();
    void drawsSymbolFontsAsTheirCharacters();
    void choosesFontsByFaceName_data();
    void choosesFontsByFaceName();

    void drawsBitmaps_data();
    void drawsBitmaps();
    void samplesLargeBitmaps();

    // Damaged, truncated, oversized or extreme input, which must be drawn partly or not at all
    // without failing.
    void survivesBadRecords_data();
    void survivesBadRecords();
    void leavesOutRecordsTooShort_data();
    void leavesOutRecordsTooShort();
    void fillsTheObjectTableNoFurther();
    void playsHalfAMillionRecords();
    void survivesExtremeScales();
    void survivesTruncationAtEveryLength();
    void survivesDamagedFiles();
};
