#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <string_view>

// Lower-cases the ASCII letters of UTF-8 and turns the only two other
// characters whose lower case is ASCII, U+212A KELVIN SIGN and U+0130
// CAPITAL I WITH DOT ABOVE, into that letter; every other byte stays as it
// is. A piece of pure ASCII can only match ASCII bytes, which are whole
// characters before and after, so this finds what full decoding and
// lower-casing finds at a fraction of the cost.
class AsciiFolder {
public:
    // Writes at most bytes.size() + 2 bytes: the start of a folded
    // character cut by the previous chunk's end may come out now.
    char *feed(QByteArrayView bytes, char *out);
    char *finish(char *out) { return releaseMatched(out); }

private:
    struct Folded {
        std::string_view bytes;
        char lower;
    };

    static const Folded *foldedStartingWith(char byte);
    // The bytes taken so far were not the folded character after all.
    char *releaseMatched(char *out);

    const Folded *folded_ = nullptr;
    std::size_t matched_ = 0; // bytes of *folded_ taken so far
};
