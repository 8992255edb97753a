/*
 * As the Utf8Decoder feeds characters, each character of more than one byte is noted with its
 * index and a running total of the extra bytes so far. byteOffset finds the last note before the
 * wanted character and adds its total to the count.
 */
#include "core/text/Utf8ByteOffsets.h"

#include "core/text/EscapedBytes.h"

#include <algorithm>

struct Utf8ByteOffsets::Sink {
    Utf8ByteOffsets &offsets;

    void character(char32_t c)
    {
        const int length = decodedUtf8Length(c);
        if (length > 1) {
            const qint64 before = offsets.wide_.empty() ? 0 : offsets.wide_.back().extraBytes;
            // The totals accumulate: é at character 0 gives {0, 1}, then € at character 1 gives
            // {1, 3}.
            offsets.wide_.push_back({offsets.characters_, before + length - 1});
        }
        ++offsets.characters_;
    }

    void asciiRun(const char *, qsizetype count) { offsets.characters_ += count; }
};

void Utf8ByteOffsets::feed(QByteArrayView bytes)
{
    Sink sink{*this};
    decoder_.feed(bytes, sink);
}

void Utf8ByteOffsets::finish()
{
    Sink sink{*this};
    decoder_.finish(sink);
}

qint64 Utf8ByteOffsets::byteOffset(qint64 characters) const
{
    // Clamping to the count read makes a character past the end give the full size.
    characters = std::clamp<qint64>(characters, 0, characters_);
    const auto after = std::partition_point(wide_.cbegin(), wide_.cend(),
                                            [characters](const Wide &wide) { return wide.character < characters; });
    // In the example above, character 2 finds {1, 3} and gives 2 + 3 = 5.
    return characters + (after == wide_.cbegin() ? 0 : std::prev(after)->extraBytes);
}
