#pragma once

#include "core/text/CodePageDecoder.h"

#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>

// Text in the character sets a Windows font names by number, as RTF font
// tables and metafile fonts do.

// The Windows code page of character set `charset`; 0 for the sets whose
// text is in the document's own code page (ANSI, default, symbol and any
// set not known here).
int codePageOfCharset(int charset);

// Decoders for the code pages a document's text comes in, each made on first
// use and kept, so however many numbers a file names there are no more of
// them than code pages supported. For one thread at a time.
class CodePageDecoders {
public:
    CodePageDecoder &forCodePage(int codePage);

    // The text of `bytes` in a font of character set `charset`; a set that
    // follows the document is read in the fallback code page, 1252.
    QString decodeCharset(QByteArrayView bytes, int charset);

private:
    std::map<int, std::unique_ptr<CodePageDecoder>> decoders_;
};
