#include "core/search/AnchoredSearch.h"

#include "core/search/LongestRun.h"
#include "core/search/TextConverter.h"

#include <algorithm>

namespace {

constexpr qsizetype shortestRun = 3;
constexpr qsizetype longestCharacter = 4; // bytes, in UTF-8
// How far before a place a byte after an ASCII one is looked for; text
// without one for this long is decoded whole instead.
constexpr qsizetype syncReach = 4096;

bool isAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

bool isRunByte(char byte)
{
    return isAscii(byte) && byte != 'k' && byte != 'i';
}

} // namespace

std::optional<AnchoredSearch> AnchoredSearch::forNeedle(QByteArrayView needle, const SimpleLowerTable &lower)
{
    const QByteArrayView run = longestRun(needle, isRunByte);
    if (run.size() < shortestRun)
        return std::nullopt;
    return AnchoredSearch(needle, run, lower);
}

AnchoredSearch::AnchoredSearch(QByteArrayView needle, QByteArrayView run, const SimpleLowerTable &lower)
    : needle_(needle.toByteArray())
    , run_(run.toByteArray())
    , lower_(&lower)
{
    const qsizetype runStart = run.data() - needle.data();
    const qsizetype runEnd = runStart + run.size();
    bytesBefore_ = longestCharacter * TextConverter::charactersIn(needle.first(runStart));
    // A needle whose run starts within this run ends before the run's
    // second length; a character cut by the end is decoded in full.
    bytesAfter_ =
        2 * run.size() + longestCharacter * TextConverter::charactersIn(needle.sliced(runEnd)) + longestCharacter;
    raw_.resize(size_t(syncReach + bytesBefore_ + bytesAfter_));
    text_.resize(size_t(TextConverter::maxGrowth * qsizetype(raw_.size()) + 2 * TextConverter::heldBackSlack));
}

std::optional<qint64> AnchoredSearch::findFirst(SearchStream &stream, ByteSource &file, qsizetype markLength)
{
    // The first run with a needle around it has the first needle around it:
    // any needle before that would have one of the runs before.
    for (qint64 runAt; (runAt = stream.skipPast(run_, findBytesIgnoringAsciiCase)) >= 0;) {
        const std::optional<Hit> hit = lookAround(file, markLength, runAt);
        if (!hit)
            return std::nullopt;
        if (hit->charactersAfterSync >= 0)
            return stream.charactersBefore(hit->syncedFrom) + hit->charactersAfterSync + 1;
    }
    return 0;
}

std::optional<AnchoredSearch::Hit> AnchoredSearch::lookAround(ByteSource &file, qsizetype markLength, qint64 runAt)
{
    const qint64 spanStart = std::max<qint64>(0, runAt - bytesBefore_);
    const qint64 readFrom = std::max<qint64>(0, spanStart - syncReach);
    const qsizetype wanted = qsizetype(runAt + bytesAfter_ - readFrom);
    const qsizetype got = file.readAt(markLength + readFrom, raw_.data(), wanted);
    // Decoding agrees with decoding from the start after any ASCII byte,
    // which is never part of a longer character.
    qint64 synced = spanStart;
    while (synced > 0) {
        if (synced == readFrom)
            return std::nullopt;
        if (isAscii(raw_[size_t(synced - 1 - readFrom)]))
            break;
        --synced;
    }
    const qsizetype skipped = qsizetype(synced - readFrom);
    if (got <= skipped)
        return Hit{synced, -1};
    TextConverter converter(TextForm::Normalised, TextEncoding::Utf8, lower_);
    char *end = converter.convert(QByteArrayView(raw_.data() + skipped, got - skipped), text_.data());
    // The file ends here: its last bytes are decoded as from the start.
    if (got < wanted)
        end = converter.finish(end);
    const char *needle = findBytes(text_.data(), size_t(end - text_.data()), needle_.data(), size_t(needle_.size()));
    if (!needle)
        return Hit{synced, -1};
    return Hit{synced, TextConverter::charactersIn(QByteArrayView(text_.data(), needle))};
}
