#include "core/formats/rtf/RtfControlWords.h"

#include <algorithm>
#include <string_view>

namespace {

// One table row: a control word's letters and the control, plus any character, it stands for.
struct Entry {
    std::string_view letters;
    RtfControlWord word;
};

// Most words stand for no character, so the character defaults to 0; only Character entries pass
// one.
constexpr Entry entry(std::string_view letters, RtfControl control, char16_t character = 0)
{
    return {letters, {control, character}};
}

using enum RtfControl;

// Sorted by letters, for the binary search.
constexpr Entry controlWords[] = {
    entry("ansi", Ansi),
    entry("ansicpg", AnsiCodePage),
    entry("author", SkippedDestination),
    entry("b", Bold),
    entry("bkmkend", SkippedDestination),
    entry("bkmkstart", SkippedDestination),
    entry("blue", Blue),
    entry("bullet", Character, u'\u2022'),
    entry("caps", AllCaps),
    entry("cb", Background),
    entry("cell", Cell),
    entry("cellx", CellBoundary),
    entry("cf", Foreground),
    entry("chftn", NoteNumber),
    entry("clmgf", MergeFirst),
    entry("clmrg", MergeContinued),
    entry("clvmgf", MergeFirstVertically),
    entry("clvmrg", MergeContinuedVertically),
    entry("colorschememapping", SkippedDestination),
    entry("colortbl", ColourTable),
    entry("column", ParagraphBreak),
    entry("comment", SkippedDestination),
    entry("cpg", FontCodePage),
    entry("cs", Ignored),
    entry("datastore", SkippedDestination),
    entry("deff", DefaultFont),
    entry("doccomm", SkippedDestination),
    entry("ds", Ignored),
    entry("emdash", Character, u'\u2014'),
    entry("emspace", Character, u'\u2003'),
    entry("endash", Character, u'\u2013'),
    entry("enspace", Character, u'\u2002'),
    entry("f", Font),
    entry("falt", SkippedDestination),
    entry("fcharset", FontCharset),
    entry("fi", FirstLineIndent),
    entry("field", KnownDestination),
    entry("fldinst", SkippedDestination),
    entry("fldrslt", KnownDestination),
    entry("fonttbl", FontTable),
    entry("footer", Footer),
    entry("footerf", FooterFirst),
    entry("footerl", FooterLeft),
    entry("footerr", FooterRight),
    entry("footnote", Footnote),
    entry("fs", FontSize),
    entry("ftnalt", Endnote),
    entry("ftncn", SkippedDestination),
    entry("ftnsep", SkippedDestination),
    entry("ftnsepc", SkippedDestination),
    entry("generator", SkippedDestination),
    entry("green", Green),
    entry("header", Header),
    entry("headerf", HeaderFirst),
    entry("headerl", HeaderLeft),
    entry("headerr", HeaderRight),
    entry("highlight", Highlight),
    entry("i", Italic),
    entry("info", SkippedDestination),
    entry("intbl", InTable),
    entry("itap", TableDepth),
    entry("jpegblip", JpegBlip),
    entry("keywords", SkippedDestination),
    entry("latentstyles", SkippedDestination),
    entry("ldblquote", Character, u'\u201c'),
    entry("li", LeftIndent),
    entry("lin", LeftIndent),
    entry("line", LineBreak),
    entry("listoverridetable", SkippedDestination),
    entry("listtable", SkippedDestination),
    entry("listtext", ListText),
    entry("lquote", Character, u'\u2018'),
    entry("ltrmark", Character, u'\u200e'),
    entry("mac", Mac),
    entry("nestcell", NestedCell),
    entry("nestrow", NestedRow),
    entry("nesttableprops", NestedRowDefinition),
    entry("nonesttables", SkippedDestination),
    entry("nonshppict", SkippedDestination),
    entry("nosupersub", NoSuperSub),
    entry("objclass", SkippedDestination),
    entry("objdata", SkippedDestination),
    entry("operator", SkippedDestination),
    entry("page", ParagraphBreak),
    entry("panose", SkippedDestination),
    entry("par", ParagraphBreak),
    entry("pard", ParagraphDefaults),
    entry("pc", Pc),
    entry("pca", Pca),
    entry("pichgoal", PictureHeightGoal),
    entry("picscalex", PictureScaleX),
    entry("picscaley", PictureScaleY),
    entry("pict", Picture),
    entry("picwgoal", PictureWidthGoal),
    entry("plain", Plain),
    entry("pn", Numbering),
    entry("pndec", NumberDecimal),
    entry("pnf", NumberFont),
    entry("pngblip", PngBlip),
    entry("pnlcltr", NumberLowerLetter),
    entry("pnlcrm", NumberLowerRoman),
    entry("pnlvl", NumberedLevel),
    entry("pnlvlblt", BulletLevel),
    entry("pnlvlbody", NumberedLevel),
    entry("pnstart", NumberStart),
    entry("pntext", ListText),
    entry("pntxta", NumberingTextAfter),
    entry("pntxtb", NumberingTextBefore),
    entry("pnucltr", NumberUpperLetter),
    entry("pnucrm", NumberUpperRoman),
    entry("qc", AlignCenter),
    entry("qj", AlignJustify),
    entry("ql", AlignLeft),
    entry("qmspace", Character, u'\u2005'),
    entry("qr", AlignRight),
    entry("rdblquote", Character, u'\u201d'),
    entry("red", Red),
    entry("result", KnownDestination),
    entry("revtbl", SkippedDestination),
    entry("ri", RightIndent),
    entry("rin", RightIndent),
    entry("row", Row),
    entry("rquote", Character, u'\u2019'),
    entry("rsidtbl", SkippedDestination),
    entry("rtlmark", Character, u'\u200f'),
    entry("sa", SpaceAfter),
    entry("sb", SpaceBefore),
    entry("scaps", SmallCaps),
    entry("sect", ParagraphBreak),
    entry("shp", Shape),
    entry("shpgrp", Shape),
    entry("shpinst", KnownDestination),
    entry("shppict", KnownDestination),
    entry("shprslt", ShapeResult),
    entry("shptxt", ShapeText),
    entry("sn", SkippedDestination),
    entry("sp", SkippedDestination),
    entry("strike", Strike),
    entry("striked", Strike),
    entry("stylesheet", SkippedDestination),
    entry("sub", Subscript),
    entry("subject", SkippedDestination),
    entry("super", Superscript),
    entry("sv", SkippedDestination),
    entry("tab", Tab),
    entry("tc", SkippedDestination),
    entry("themedata", SkippedDestination),
    entry("title", SkippedDestination),
    entry("trleft", RowLeft),
    entry("trowd", RowDefaults),
    entry("ts", Ignored),
    entry("txe", SkippedDestination),
    entry("u", UnicodeCharacter),
    entry("uc", UnicodeSkip),
    entry("ul", Underline),
    entry("ulc", Ignored),
    entry("uld", Underline),
    entry("uldash", Underline),
    entry("uldashd", Underline),
    entry("uldashdd", Underline),
    entry("uldb", Underline),
    entry("ulhwave", Underline),
    entry("ulldash", Underline),
    entry("ulnone", UnderlineNone),
    entry("ulth", Underline),
    entry("ulthd", Underline),
    entry("ulthdash", Underline),
    entry("ulthdashd", Underline),
    entry("ulthdashdd", Underline),
    entry("ulthldash", Underline),
    entry("ululdbwave", Underline),
    entry("ulw", Underline),
    entry("ulwave", Underline),
    entry("v", Hidden),
    entry("xe", SkippedDestination),
    entry("xmlnstbl", SkippedDestination),
    entry("zwj", Character, u'\u200d'),
    entry("zwnj", Character, u'\u200c'),
};

// Sorted for the binary search, and each word once.
static_assert(std::adjacent_find(std::begin(controlWords), std::end(controlWords),
                                 [](const Entry &a, const Entry &b) { return a.letters >= b.letters; })
              == std::end(controlWords));

} // namespace

RtfControlWord lookUpControlWord(QByteArrayView letters)
{
    // Built from the data and size, so letters needs no terminating zero and nothing past its size
    // is read.
    const std::string_view key(letters.data(), size_t(letters.size()));
    // The mixed comparator takes an entry and the key, as lower_bound needs. It compares letters
    // bytewise and case-sensitively, so \B does not match \b.
    const auto found = std::lower_bound(std::begin(controlWords), std::end(controlWords), key,
                                        [](const Entry &entry, std::string_view key) { return entry.letters < key; });
    // lower_bound gives the first entry not before the key, which is a match only when equal. "bu"
    // lands on "bullet" and is refused, as is any key after "zwnj". Unknown letters give a
    // value-initialized RtfControlWord.
    if (found == std::end(controlWords) || found->letters != key)
        return {};
    // The word holds the control and, for Character entries, its UTF-16 character.
    return found->word;
}

// Gives the character a control symbol stands for, or 0 when it stands for none.
char16_t controlSymbolCharacter(char symbol)
{
    switch (symbol) {
    // \~ is a non-breaking space, \- a soft hyphen and \_ a non-breaking hyphen.
    case '~':
        return u'\u00a0';
    case '-':
        return u'\u00ad';
    case '_':
        return u'\u2011';
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslash stand for themselves.
        return char16_t(symbol);
    default:
        // Any other symbol yields 0, no character.
        return 0;
    }
}
