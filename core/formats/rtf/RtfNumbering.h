#pragma once

#include <QString>

// The numbering of a paragraph in the old way of RTF lists (\pn): each
// numbered paragraph carries how its number looks, and the reader counts.
struct RtfNumbering {
    enum class Level { None, Numbered, Bullet };
    enum class Style { Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman };

    Level level = Level::None;
    Style style = Style::Decimal;
    int start = 1;
    QString before; // \pntxtb: a bullet's character, or text before the number
    QString after;  // \pntxta

    bool operator==(const RtfNumbering &) const = default;

    // What the paragraph starts with: the text before and after `number`,
    // then a tab.
    QString text(int number) const;
};
