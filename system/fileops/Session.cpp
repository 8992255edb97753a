/*
 * Runs the worker on a QThread while this thread spins a local event loop, which serves the
 * bridged questions and the progress timer. Every progressIntervalMs the ticker checks whether the
 * work has run progressDelayMs. If it has, the ticker opens the progress window, but not while a
 * question is open. Until the window appears, the clock restarts after each answer.
 */
#include "system/fileops/Session.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>

namespace FileOps {

// Members are built in declaration order, so context_, cancellable_ and progress_ exist before
// bridge_ and worker_ receive them.
Session::Session(FileOperationUi &ui, const FileOperationRequest &request,
                 const GioFileOperationService::Observers &observers)
    : ui_(ui)
    , operation_(request.operation)
    , cancellable_(g_cancellable_new())
    , progress_(request.sources.size())
    , bridge_(ui, &context_, [this] { questionAnswered(); })
    , worker_(request, bridge_, progress_, cancellable_.get(), observers)
{
}

void Session::exec()
{
    QEventLoop loop;
    bool workDone = false;
    // The thread is joined before the unique_ptr destroys it; destroying a running QThread aborts.
    const std::unique_ptr<QThread> thread(QThread::create([this] { worker_.run(); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        workDone = true;
        loop.quit();
    });
    QTimer ticker;
    // context_ is the receiver, so tick runs on this thread.
    QObject::connect(&ticker, &QTimer::timeout, &context_, [this] { tick(); });
    ticker.start(GioFileOperationService::progressIntervalMs);
    clock_.start();
    thread->start();
    // An application that quits ends every event loop, but the worker may
    // still wait for an answer.
    while (!workDone)
        loop.exec();
    // finished has already fired, so this returns promptly; endProgress comes only after the
    // worker is gone.
    thread->wait();
    if (progressShown_)
        ui_.endProgress();
}

void Session::tick()
{
    // Nothing is shown while a question is open, so the progress window never opens over a dialog.
    if (bridge_.isAsking())
        return;
    if (!progressShown_ && clock_.elapsed() >= GioFileOperationService::progressDelayMs) {
        // The cancel callback captures only the raw GCancellable, which the session owns for as
        // long as exec runs.
        ui_.beginProgress(operation_, [cancellable = cancellable_.get()] { g_cancellable_cancel(cancellable); });
        progressShown_ = true;
    }
    if (progressShown_)
        ui_.updateProgress(progress_.snapshot());
}

// Time spent on a question is no work time.
void Session::questionAnswered()
{
    if (!progressShown_)
        clock_.restart();
}

} // namespace FileOps
