/*
 * Finds a text in a PlainTextDocument by wrapping ranges of its segments as ByteSources and
 * running ContentSearch::forEachOccurrence over them. forEachIn maps the positions, counted from
 * the range's first segment, to document characters and keeps those in [from, to). next and
 * previous search in runs that double from 64K to 4M characters away from the position, stopping
 * after the first run with an occurrence. The stop flag is checked by every range read and between
 * runs.
 */
#include "core/search/DocumentSearch.h"

#include "core/text/CodePoints.h"

#include <algorithm>
#include <cstring>

namespace {

// Searched in runs that grow from a few screens to some megabytes: an
// occurrence nearby is found at once, one far away in few runs.
constexpr qint64 firstRunCharacters = 64 * 1024;
constexpr qint64 longestRunCharacters = 4 * 1024 * 1024;

// The bytes [from, to) of a document, after its byte order mark, read as a
// file of their own; it ends early once `stop` is set.
class DocumentRange : public ByteSource {
public:
    DocumentRange(const PlainTextDocument &document, qint64 from, qint64 to, const std::atomic<bool> *stop)
        : document_(document)
        , mark_(document.bytes(0, document.segmentByteOffset(0)))
        , from_(from)
        , to_(to)
        , stop_(stop)
    {
    }

    qsizetype read(char *buffer, qsizetype capacity) override
    {
        const qsizetype got = readAt(position_, buffer, capacity);
        position_ += got;
        return got;
    }

    qsizetype readAt(qint64 offset, char *buffer, qsizetype capacity) override
    {
        // Returning nothing reads as the end of the file, so the search ends early; callers
        // discard its results once stopped.
        if (stop_ && stop_->load(std::memory_order_relaxed))
            return 0;
        qsizetype got = 0;
        if (offset < mark_.size()) {
            got = std::min<qsizetype>(mark_.size() - offset, capacity);
            std::memcpy(buffer, mark_.constData() + offset, got);
        }
        // Offsets count the mark first. With a three-byte mark and `from_` 1000, offset 0 copies
        // the mark and continues at byte 1000, and offset 5 reads from byte 1002.
        const qint64 at = from_ + offset + got - mark_.size();
        const QByteArray bytes = document_.bytes(at, std::min<qint64>(capacity - got, to_ - at));
        std::memcpy(buffer + got, bytes.constData(), bytes.size());
        return got + bytes.size();
    }

    // readAt keeps no state, so restarting only resets the sequential position.
    void restart() override { position_ = 0; }
    bool failed() const override { return false; }

private:
    const PlainTextDocument &document_;
    QByteArray mark_;
    qint64 from_;
    qint64 to_;
    const std::atomic<bool> *stop_;
    qint64 position_ = 0;
};

bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

} // namespace

DocumentSearch::DocumentSearch(const ContentQuery &query, PlainTextDocument document)
    : search_(query)
    , document_(std::move(document))
{
    if (!query.criteria)
        forEachCharacter(query.text, [this](char32_t) { ++matchLength_; });
}

std::vector<qint64> DocumentSearch::occurrencesIn(qint64 from, qint64 to, const std::atomic<bool> *stop)
{
    std::vector<qint64> found;
    forEachIn(
        from, to,
        [&found](qint64 at) {
            found.push_back(at);
            return true;
        },
        stop);
    return found;
}

std::optional<qint64> DocumentSearch::next(qint64 position, const std::atomic<bool> *stop)
{
    std::optional<qint64> found;
    qint64 run = firstRunCharacters;
    // Negative positions clamp to 0. From position 10, the runs are [11, 65547), then 131072
    // characters from 65547, and so on, capped at 4M.
    for (qint64 from = std::max<qint64>(position + 1, 0); !found && from < document_.length() && !stopped(stop);
         from += run, run = std::min(2 * run, longestRunCharacters)) {
        forEachIn(
            from, from + run,
            [&found](qint64 at) {
                found = at;
                // Returning false stops at the first occurrence, which is the nearest after the
                // position.
                return false;
            },
            stop);
    }
    // A stopped search may have read truncated ranges, so nothing is reported even if something
    // was found.
    return stopped(stop) ? std::nullopt : found;
}

std::optional<qint64> DocumentSearch::previous(qint64 position, const std::atomic<bool> *stop)
{
    std::optional<qint64> found;
    qint64 run = firstRunCharacters;
    for (qint64 to = std::min(position, document_.length()); !found && to > 0 && !stopped(stop);
         to -= run, run = std::min(2 * run, longestRunCharacters)) {
        forEachIn(
            std::max<qint64>(to - run, 0), to,
            [&found](qint64 at) {
                found = at;
                // Returning true lets later occurrences overwrite `found`, leaving the last one in
                // the run, the nearest before the position.
                return true;
            },
            stop);
    }
    return stopped(stop) ? std::nullopt : found;
}

// From the start of the segment that holds `from` to the end of the one
// where an occurrence starting before `to` would end.
void DocumentSearch::forEachIn(qint64 from, qint64 to, const std::function<bool(qint64)> &found,
                               const std::atomic<bool> *stop)
{
    to = std::min(to, document_.length());
    // A zero match length means nothing can be found.
    if (matchLength_ == 0 || from >= to)
        return;
    const qsizetype first = document_.segmentAt(from);
    // The character where an occurrence starting at to - 1 would end: for `to` 100 and a
    // five-character match, character 103.
    const qsizetype last = document_.segmentAt(to - 1 + matchLength_ - 1);
    // The character index of the range's start, which the search's positions count from.
    const qint64 start = document_.segmentStart(first);
    DocumentRange range(document_, document_.segmentByteOffset(first), document_.segmentEndByte(last), stop);
    search_.forEachOccurrence(range, [&](qint64 character) {
        const qint64 at = start + character;
        // Occurrences come in order, so the first at or past `to` ends the scan.
        if (at >= to)
            return false;
        // Those before `from`, in the part of the first segment ahead of it, are skipped without
        // stopping.
        return at < from || found(at);
    });
}
