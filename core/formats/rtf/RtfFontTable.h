#pragma once

#include "core/text/SymbolFonts.h"

#include <QHash>
#include <QString>
#include <QStringView>

// The fonts of an RTF document, by number: the family name, and the code
// page its \'hh bytes are in or the symbol set they show. The table is
// filled as the reader goes through \fonttbl; an entry runs from \fN to
// the ';' after its name or the end of its group.
//
// At most maxFonts entries and maxNameLength characters a name are kept;
// the rest of a hostile table is read and dropped.
class RtfFontTable {
public:
    static constexpr int maxFonts = 4096;
    static constexpr int maxNameLength = 256;

    struct Font {
        QString family;
        int codePage = 0; // 0 for the document's code page
        SymbolSet symbols = SymbolSet::None;
    };

    void beginFont(int number);
    void setCharset(int charset);
    void setCodePage(int codePage);
    void appendToName(QStringView text);
    void endFont();

    // The code page of the entry being read, for the bytes of its name.
    int entryCodePage() const { return entry_.codePage; }

    const Font *font(int number) const;
    // The code page of text in font `number`: its own, or `documentCodePage`
    // for a font that names none or is not in the table.
    int codePageOf(int number, int documentCodePage) const;
    SymbolSet symbolsOf(int number) const;

private:
    QHash<int, Font> fonts_;
    Font entry_;
    int entryCharset_ = 0;
    int entryNumber_ = -1; // -1 when no entry is being read
};
