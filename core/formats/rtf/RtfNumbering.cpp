/*
 * Gives the text a numbered or bulleted paragraph starts with: a bullet, or its count in digits,
 * letters or roman numerals, between the before and after texts, then a tab. Counts that letters
 * or roman numerals cannot show fall back to digits.
 */
#include "core/formats/rtf/RtfNumbering.h"

#include <array>

namespace {

constexpr int alphabet = 26;
constexpr int maxLetterRepeats = 8;
constexpr int maxRoman = 3999;

// Past a few rounds of the alphabet, numbers are shown in digits.
bool inLetters(int number)
{
    // Up to eight rounds: 208 is the last number in letters, and 0 or below is in digits.
    return number > 0 && number <= alphabet * maxLetterRepeats;
}

// a, b, ... z, aa, bb, ... as word processors count in letters.
QString letters(int number, char16_t first)
{
    // One letter, repeated once per round: 28 gives repeats 2 and letter a + 1, so "bb"; 26 gives
    // "z".
    const int repeats = (number - 1) / alphabet + 1;
    return QString(repeats, QChar(char16_t(first + (number - 1) % alphabet)));
}

QString roman(int number)
{
    static constexpr std::array<std::pair<int, const char *>, 13> numerals{{{1000, "m"},
                                                                            {900, "cm"},
                                                                            {500, "d"},
                                                                            {400, "cd"},
                                                                            {100, "c"},
                                                                            {90, "xc"},
                                                                            {50, "l"},
                                                                            {40, "xl"},
                                                                            {10, "x"},
                                                                            {9, "ix"},
                                                                            {5, "v"},
                                                                            {4, "iv"},
                                                                            {1, "i"}}};
    if (number < 1 || number > maxRoman)
        return QString::number(number);
    QString text;
    // Largest numerals first: 1994 takes m, cm, xc and iv, giving "mcmxciv".
    for (const auto &[value, numeral] : numerals) {
        for (; number >= value; number -= value)
            text += QLatin1String(numeral);
    }
    return text;
}

} // namespace

QString RtfNumbering::text(int number) const
{
    // A bullet ignores the count and style; its character is the before text, or • by default.
    if (level == Level::Bullet)
        return (before.isEmpty() ? QStringLiteral("\u2022") : before) + u'\t';
    QString shown;
    switch (style) {
    case Style::Decimal:
        shown = QString::number(number);
        break;
    case Style::LowerLetter:
        shown = inLetters(number) ? letters(number, u'a') : QString::number(number);
        break;
    case Style::UpperLetter:
        shown = inLetters(number) ? letters(number, u'A') : QString::number(number);
        break;
    case Style::LowerRoman:
        shown = roman(number);
        break;
    case Style::UpperRoman:
        shown = roman(number).toUpper();
        break;
    }
    // With before "(" and after ")", lower letters and 3 give "(c)" then a tab.
    return before + shown + after + u'\t';
}
