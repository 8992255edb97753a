#pragma once

#include "core/document/PlainTextDocument.h"
#include "core/search/ContentQuery.h"

#include <atomic>
#include <optional>
#include <thread>

// Looks for the occurrence of a text nearest to a place in a document on a
// thread of its own, so that a search through a huge file never holds up
// the window: the window starts it, asks now and then whether it is done
// (it is never called from the job's thread), and may cancel it at any
// time. A new search, a cancel or the job's end stops the one running at
// once. A search forward in a document still indexed goes on as far as the
// index goes.
class DocumentSearch;

class TextSearchJob {
public:
    enum class Direction { Forward, Backward };
    enum class State {
        Idle, // never started, or cancelled
        Running,
        Found, // see found()
        NotFound,
    };

    TextSearchJob() = default;
    ~TextSearchJob();
    TextSearchJob(const TextSearchJob &) = delete;
    TextSearchJob &operator=(const TextSearchJob &) = delete;

    // The first occurrence of `query` in `document` that starts after
    // `position` (Forward), or the last that starts before it (Backward);
    // positions in characters.
    void start(const ContentQuery &query, PlainTextDocument document, qint64 position, Direction direction);
    void cancel();
    State state() const { return state_.load(std::memory_order_acquire); }
    // Where the occurrence found starts, once the state is Found.
    qint64 found() const { return found_; }

private:
    std::optional<qint64> searchForward(DocumentSearch &search, const PlainTextDocument &document, qint64 position);

    std::atomic<bool> stopping_ = false;
    std::atomic<State> state_ = State::Idle;
    qint64 found_ = 0; // written before the state says Found
    std::thread thread_;
};
