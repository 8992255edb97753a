#include "core/text/AsciiFolder.h"

#include "core/text/AsciiBlocks.h"

#include <algorithm>

namespace {

constexpr std::string_view kelvinSign = "\xE2\x84\xAA";
constexpr std::string_view capitalIWithDot = "\xC4\xB0";

constexpr unsigned char byteOf(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

// Whether a folded character starts in the block at `in`.
bool holdsFolded(Block bytes, const char *in)
{
    const Block next = loadBlock(in + 1);
    const Block afterNext = loadBlock(in + 2);
    const auto kelvinSigns =
        (bytes == byteOf(kelvinSign, 0)) & (next == byteOf(kelvinSign, 1)) & (afterNext == byteOf(kelvinSign, 2));
    const auto capitalIs = (bytes == byteOf(capitalIWithDot, 0)) & (next == byteOf(capitalIWithDot, 1));
    return anySet(kelvinSigns | capitalIs);
}

// Lowers whole blocks up to the first that holds (the start of) a folded
// character; returns the bytes done. Bytes after a block are looked at
// too, so that only a real folded character stops the run.
qsizetype lowerPlainBlocks(const char *in, qsizetype count, char *out)
{
    constexpr qsizetype lookAhead = 2;
    qsizetype done = 0;
    for (; count - done >= blockSize + lookAhead; done += blockSize) {
        const Block bytes = loadBlock(in + done);
        const auto starts = (bytes == byteOf(kelvinSign, 0)) | (bytes == byteOf(capitalIWithDot, 0));
        if (anySet(starts) && holdsFolded(bytes, in + done))
            break;
        storeBlock(lowerAsciiLetters(bytes), out + done);
    }
    return done;
}

} // namespace

char *AsciiFolder::feed(QByteArrayView bytes, char *out)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p != end) {
        if (matched_ > 0) {
            if (*p != folded_->bytes[matched_]) {
                out = releaseMatched(out); // and look at *p again
                continue;
            }
            ++p;
            if (++matched_ == folded_->bytes.size()) {
                *out++ = folded_->lower;
                matched_ = 0;
            }
            continue;
        }
        // A block at a time while none of its bytes can start a folded
        // character, then byte by byte through the next block.
        const qsizetype plain = lowerPlainBlocks(p, end - p, out);
        p += plain;
        out += plain;
        for (const char *stop = std::min(end, p + blockSize); p != stop && matched_ == 0; ++p) {
            if (const Folded *folded = foldedStartingWith(*p)) {
                folded_ = folded;
                matched_ = 1;
            } else {
                *out++ = lowerAsciiLetter(*p);
            }
        }
    }
    return out;
}

const AsciiFolder::Folded *AsciiFolder::foldedStartingWith(char byte)
{
    static constexpr Folded kelvin{kelvinSign, 'k'};
    static constexpr Folded capitalI{capitalIWithDot, 'i'};
    if (byte == kelvinSign[0])
        return &kelvin;
    if (byte == capitalIWithDot[0])
        return &capitalI;
    return nullptr;
}

char *AsciiFolder::releaseMatched(char *out)
{
    for (std::size_t i = 0; i < matched_; ++i)
        *out++ = folded_->bytes[i];
    matched_ = 0;
    return out;
}
