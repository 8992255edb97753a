#pragma once

#include <QByteArrayView>

// What a control word does for the reader. Words it does not list are
// ignored, and a destination marked with \* that it does not list is
// skipped whole.
enum class RtfControl {
    Unknown,
    // Known, and of no use to the reader: style references and the like,
    // which writers mark with \* although they start no destination.
    Ignored,

    // Destinations.
    FontTable,
    ColourTable,
    Picture,
    SkippedDestination, // known, never shown: headers, the style sheet, field instructions...
    KnownDestination,   // known and read as any group: field results, shape pictures...
    Header,
    HeaderLeft,
    HeaderRight,
    HeaderFirst,
    Footer,
    FooterLeft,
    FooterRight,
    FooterFirst,
    Footnote,
    Shape,
    ShapeText,
    ShapeResult,
    Numbering,           // \pn
    NumberingTextBefore, // \pntxtb
    NumberingTextAfter,  // \pntxta
    ListText,            // \pntext, \listtext: the number as text

    // The document.
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,

    // Font and colour table entries.
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,

    // Pictures.
    PngBlip,
    JpegBlip,
    PictureWidthGoal,
    PictureHeightGoal,
    PictureScaleX,
    PictureScaleY,

    // Characters.
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Font,
    Foreground,
    Background,
    Highlight,
    Superscript,
    Subscript,
    NoSuperSub,
    Hidden,
    AllCaps,
    SmallCaps,

    // Paragraphs.
    ParagraphDefaults,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    InTable,
    TableDepth, // \itapN

    // Tables.
    RowDefaults,
    RowLeft, // \trleft
    CellBoundary,
    MergeFirst, // \clmgf, and \clvmgf for the vertical ones
    MergeContinued,
    MergeFirstVertically,
    MergeContinuedVertically,
    NestedRowDefinition, // \*\nesttableprops
    Cell,
    Row,
    NestedCell,
    NestedRow,

    // Old list numbering, in \pn.
    NumberedLevel, // \pnlvlbody, \pnlvlN
    BulletLevel,
    NumberDecimal,
    NumberLowerLetter,
    NumberUpperLetter,
    NumberLowerRoman,
    NumberUpperRoman,
    NumberStart,
    NumberFont,

    // Notes.
    Endnote,    // \ftnalt: the note is an endnote
    NoteNumber, // \chftn

    // Breaks and text.
    ParagraphBreak, // \par, \sect, \page, \column
    LineBreak,
    Tab,
    UnicodeCharacter,
    UnicodeSkip,
    Character, // a special character: \emdash, \bullet...
};

struct RtfControlWord {
    RtfControl control = RtfControl::Unknown;
    char16_t character = 0; // of a Character
};

RtfControlWord lookUpControlWord(QByteArrayView letters);
// The character a control symbol such as \~ stands for; 0 for none.
char16_t controlSymbolCharacter(char symbol);
