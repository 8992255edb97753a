#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Unicode's simple lower-case mapping, one character to one character, so
// lower-casing never changes the number of characters. Lone surrogates
// stay as they are.
char32_t simpleLower(char32_t c);
QString simpleLower(QStringView text);

// simpleLower by table lookup in the Basic Multilingual Plane, for
// lower-casing much text; building one takes under a millisecond.
class SimpleLowerTable {
public:
    SimpleLowerTable();

    // One table for the whole process, built at its first use; every
    // search and every thread shares it, as it never changes.
    static const SimpleLowerTable &shared();

    char32_t operator()(char32_t c) const { return c < table_.size() ? table_[c] : simpleLower(c); }

private:
    std::vector<char16_t> table_;
};
