#include "core/RtfFontTable.h"

void RtfFontTable::beginFont(int number)
{
    endFont();
    entryNumber_ = number;
    entry_ = {};
}

void RtfFontTable::setCharset(int charset)
{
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
        fonts_.insert(entryNumber_, entry_);
    }
    entryNumber_ = -1;
}

const RtfFontTable::Font *RtfFontTable::font(int number) const
{
    const auto found = fonts_.constFind(number);
    return found == fonts_.cend() ? nullptr : &*found;
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000; // Mac Roman
    case 128:
        return 932; // Shift-JIS
    case 129:
        return 949; // Hangul
    case 130:
        return 1361; // Johab
    case 134:
        return 936; // GB2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Eastern European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return 0; // ANSI, default, symbol and the rest follow the document
    }
}
