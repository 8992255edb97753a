#include "core/text/SimpleLower.h"

#include "core/text/CodePoints.h"

char32_t simpleLower(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    if (QChar::isSurrogate(c) || c > QChar::LastValidCodePoint)
        return c;
    // QChar::toLower leaves alone the one letter whose full lower case is
    // two characters; its simple mapping is a plain 'i'.
    if (c == 0x0130)
        return U'i';
    return QChar::toLower(c);
}

QString simpleLower(QStringView text)
{
    QString lowered;
    lowered.reserve(text.size());
    forEachCharacter(text, [&lowered](char32_t c) { appendCodePoint(lowered, simpleLower(c)); });
    return lowered;
}

SimpleLowerTable::SimpleLowerTable()
    : table_(0x10000)
{
    // Lower-casing stays within the plane, so every entry fits in 16 bits.
    for (char32_t c = 0; c < table_.size(); ++c)
        table_[c] = char16_t(simpleLower(c));
}

const SimpleLowerTable &SimpleLowerTable::shared()
{
    static const SimpleLowerTable table;
    return table;
}
