#include "system/files/TextSearchJob.h"

#include "core/search/DocumentSearch.h"

#include <chrono>

namespace {

// How long a search that has reached the end indexed so far waits for more.
constexpr std::chrono::milliseconds indexWait(10);

} // namespace

TextSearchJob::~TextSearchJob()
{
    cancel();
}

void TextSearchJob::start(const ContentQuery &query, PlainTextDocument document, qint64 position, Direction direction)
{
    cancel();
    stopping_ = false;
    state_ = State::Running;
    thread_ = std::thread([this, query, document = std::move(document), position, direction] {
        DocumentSearch search(query, document);
        const std::optional<qint64> found = direction == Direction::Forward ? searchForward(search, document, position)
                                                                            : search.previous(position, &stopping_);
        if (stopping_)
            return;
        if (found)
            found_ = *found;
        state_.store(found ? State::Found : State::NotFound, std::memory_order_release);
    });
}

// While the document is still indexed, the text it gains is searched too:
// an occurrence cut by the end indexed so far is looked for again.
std::optional<qint64> TextSearchJob::searchForward(DocumentSearch &search, const PlainTextDocument &document,
                                                   qint64 position)
{
    for (qint64 from = position;;) {
        const bool finished = document.index().finished();
        const qint64 searchedTo = document.length();
        if (const std::optional<qint64> found = search.next(from, &stopping_))
            return found;
        if (finished || stopping_)
            return std::nullopt;
        from = std::max(from, searchedTo - search.matchLength());
        std::this_thread::sleep_for(indexWait);
    }
}

void TextSearchJob::cancel()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    state_ = State::Idle;
}
