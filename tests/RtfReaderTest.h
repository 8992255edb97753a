/*
 * Declares the RTF reader's test slots, which Qt Test runs in declaration order; each slot ending
 * in _data fills the rows that the slot of the same name without it runs once per row. They fall
 * into three runs: what is read, how file offsets map to the document, and bad input.
 */
#pragma once

// The tests of the RTF reader, in two files: what it reads
// (tst_rtfreader.cpp) and bad input (RtfBadInputTests.cpp).
#include <QObject>

class RtfReaderTest : public QObject {
    Q_OBJECT

private slots:
    void isRtf_data();
    void isRtf();
    void text_data();
    void text();
    void codePages_data();
    void codePages();
    void fontCharsetsAsMetafilesReadThem_data();
    void fontCharsetsAsMetafilesReadThem();
    void characterFormats_data();
    void characterFormats();
    void fontNameInItsCodePage();
    void paragraphFormats_data();
    void paragraphFormats();
    void headersAndFootersQuieter();
    void tables_data();
    void tables();
    void textAroundTables();
    void pictures_data();
    void pictures();

    void partsInTheSourceMap_data();
    void partsInTheSourceMap();
    void sourceMap_data();
    void sourceMap();
    void sourcesAtEveryOffset_data();
    void sourcesAtEveryOffset();
    void readsTheSameInChunks_data();
    void readsTheSameInChunks();

    // Bad input: these slots are defined in RtfBadInputTests.cpp.
    void malformed_data();
    void malformed();
    void survivesTruncationAtEveryLength();
    void survivesDamagedFiles();
    void deepNesting();
    void hugeParameters();
    void hugeColourTable();
    void hugeFontTable();
    void manyColumns();
    void longTableGoesOnInANewTable();
    void endlessNotesAndHeaders();
    void deepTableNesting();
    void endlessMerges();
};
