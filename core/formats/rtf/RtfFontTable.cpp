/*
 * Builds the font table an entry at a time: beginFont opens it, setCharset, setCodePage and
 * appendToName fill it, and endFont stores it under its number. A full table still lets an entry
 * replace an existing number. Looking up a number not in the table gives the document's code page
 * and no symbol set.
 */
#include "core/formats/rtf/RtfFontTable.h"

#include "core/text/WindowsCharsets.h"

void RtfFontTable::beginFont(int number)
{
    // Stores an entry left without its ';'.
    endFont();
    entryNumber_ = number;
    entry_ = {};
    entryCharset_ = 0;
}

void RtfFontTable::setCharset(int charset)
{
    entryCharset_ = charset;
    // An explicit \cpg says more than the charset does.
    if (entry_.codePage == 0)
        entry_.codePage = codePageOfCharset(charset);
}

void RtfFontTable::setCodePage(int codePage)
{
    entry_.codePage = codePage;
}

void RtfFontTable::appendToName(QStringView text)
{
    if (entryNumber_ >= 0)
        entry_.family += text.left(maxNameLength - entry_.family.size());
}

void RtfFontTable::endFont()
{
    if (entryNumber_ < 0)
        return;
    if (fonts_.size() < maxFonts || fonts_.contains(entryNumber_)) {
        entry_.family = entry_.family.trimmed();
        entry_.symbols = symbolSetOf(entry_.family, entryCharset_);
        fonts_.insert(entryNumber_, entry_);
    }
    entryNumber_ = -1;
}

const RtfFontTable::Font *RtfFontTable::font(int number) const
{
    const auto found = fonts_.constFind(number);
    return found == fonts_.cend() ? nullptr : &*found;
}

int RtfFontTable::codePageOf(int number, int documentCodePage) const
{
    const Font *shown = font(number);
    return shown && shown->codePage != 0 ? shown->codePage : documentCodePage;
}

SymbolSet RtfFontTable::symbolsOf(int number) const
{
    const Font *shown = font(number);
    return shown ? shown->symbols : SymbolSet::None;
}
