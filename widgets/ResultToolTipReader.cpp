/*
 * Runs tooltip reads on detached threads. Each thread holds a shared_ptr to one Shared block,
 * which outlives this object. request numbers every call, and a finished read is posted back only
 * if its id still equals latest. At most maxThreads run at once. Past that, one waiting request is
 * kept, each newer one replacing it, and a thread that finishes takes that request over instead of
 * ending.
 */
#include "widgets/ResultToolTipReader.h"

#include "widgets/ResultToolTip.h"

#include <QMetaObject>

#include <mutex>
#include <optional>
#include <thread>
#include <utility>

struct ResultToolTipReader::Request {
    quint64 id = 0;
    ResultRow row;
    qint64 matchLength = 0;
    QLocale locale;
    Read read;
};

// What the threads share with the reader, which may be gone when they end.
struct ResultToolTipReader::Shared {
    std::mutex lock;
    ResultToolTipReader *receiver = nullptr;
    quint64 latest = 0; // the id of the request whose answer is wanted, 0 for none
    int threads = 0;
    std::optional<Request> waiting;
};

ResultToolTipReader::ResultToolTipReader(QObject *parent)
    : QObject(parent)
    , shared_(std::make_shared<Shared>())
    , read_(&ResultToolTip::text)
{
    shared_->receiver = this;
}

ResultToolTipReader::~ResultToolTipReader()
{
    // Clearing receiver under the lock means a thread that finishes later posts nothing to a
    // deleted object. The Shared block itself lives on through the threads' copies of the pointer.
    const std::lock_guard guard(shared_->lock);
    shared_->receiver = nullptr;
    shared_->latest = 0;
    shared_->waiting.reset();
}

void ResultToolTipReader::setRead(Read read)
{
    read_ = std::move(read);
}

void ResultToolTipReader::request(const ResultRow &row, qint64 matchLength, const QLocale &locale)
{
    std::unique_lock guard(shared_->lock);
    // The current Read is copied into the request, so a setRead made meanwhile does not change a
    // read already under way.
    Request request{++lastId_, row, matchLength, locale, read_};
    shared_->latest = request.id;
    if (shared_->threads >= maxThreads) {
        shared_->waiting = std::move(request);
        return;
    }
    shared_->waiting.reset();
    ++shared_->threads;
    guard.unlock();
    std::thread(serve, shared_, std::move(request)).detach();
}

void ResultToolTipReader::cancel()
{
    const std::lock_guard guard(shared_->lock);
    shared_->latest = 0;
    shared_->waiting.reset();
}

// Answers `request`, then any that waits for a thread.
void ResultToolTipReader::serve(const std::shared_ptr<Shared> &shared, Request request)
{
    for (;;) {
        const QString toolTip = request.read(request.row, request.matchLength, request.locale);
        const std::lock_guard guard(shared->lock);
        // The read above runs without the lock, so a newer request or cancel may have changed
        // latest by now. A stale answer is simply dropped.
        if (shared->receiver && shared->latest == request.id) {
            ResultToolTipReader *receiver = shared->receiver;
            QMetaObject::invokeMethod(
                receiver, [receiver, id = request.id, toolTip] { receiver->deliver(id, toolTip); },
                Qt::QueuedConnection);
        }
        // The thread count goes down under the same lock that request checks, so a request never
        // sees a slot free while this thread is still about to take the waiting one.
        if (!shared->waiting) {
            --shared->threads;
            return;
        }
        request = std::move(*shared->waiting);
        shared->waiting.reset();
    }
}

void ResultToolTipReader::deliver(quint64 id, const QString &toolTip)
{
    {
        const std::lock_guard guard(shared_->lock);
        // The id is checked again on this thread, because cancel or another request may have come
        // between the post and this call. Resetting latest to 0 makes a second delivery for the
        // same id do nothing.
        if (shared_->latest != id)
            return;
        shared_->latest = 0;
    }
    emit answered(toolTip);
}
