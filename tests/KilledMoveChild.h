#pragma once

// A move in a process of its own that kills itself on the way, so that a
// test can see what a crash at that point leaves. The test program runs
// itself again with killedMoveArgument first to be this child.
#include "system/fileops/GioFileOperationService.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdlib>
#include <thread>

#include <cstddef>

#include <fcntl.h>
#include <fnmatch.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

inline constexpr char killedMoveArgument[] = "--killed-move";

// Where the child kills itself: at the first chunk copied of a file whose
// name matches the wildcard `name`, or as soon as a name that matches it
// is created in, or removed from, `folder`.
struct KillPoint {
    enum Kind { Chunk, Created, Removed };
    Kind kind = Chunk;
    QByteArray folder;
    QByteArray name;

    bool matches(const QByteArray &fileName) const { return fnmatch(name.constData(), fileName.constData(), 0) == 0; }
};

// A user who is never asked anything in the child: every question ends
// the request, and progress goes unseen.
class SilentUi : public FileOperationUi {
public:
    bool confirmDelete(const QList<QByteArray> &, bool) override { return false; }
    FileOperationRules::Answer<FileOperationRules::ConflictChoice> askConflict(const FileConflict &) override
    {
        return {FileOperationRules::ConflictChoice::Cancel};
    }
    FileOperationRules::Answer<FileOperationRules::PermanentDeleteChoice> askPermanentDelete(const QByteArray &,
                                                                                             const QString &) override
    {
        return {FileOperationRules::PermanentDeleteChoice::Cancel};
    }
    FileOperationRules::Answer<FileOperationRules::ErrorChoice>
    reportError(FileOperationRequest::Operation, const QByteArray &, const QString &, bool) override
    {
        return {FileOperationRules::ErrorChoice::Cancel};
    }
    void beginProgress(FileOperationRequest::Operation, std::function<void()>) override {}
    void updateProgress(const FileOperationProgress &) override {}
    void endProgress() override {}
};

// Kills this process at the first event of the file system that matches
// `point`. Events are queued when they happen, so one that happened before
// the move returned is still seen when `finish()` wakes the watcher.
class FileEventKiller {
public:
    explicit FileEventKiller(const KillPoint &point)
        : point_(point)
        , watch_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
        , finished_(eventfd(0, EFD_CLOEXEC))
    {
        const uint32_t mask = point.kind == KillPoint::Created ? IN_CREATE | IN_MOVED_TO : IN_DELETE;
        if (inotify_add_watch(watch_, point.folder.constData(), mask) < 0)
            std::abort();
        thread_ = std::thread([this] { watch(); });
    }
    ~FileEventKiller()
    {
        const uint64_t one = 1;
        if (write(finished_, &one, sizeof one) != sizeof one)
            std::abort();
        thread_.join();
        close(watch_);
        close(finished_);
    }

private:
    void watch()
    {
        pollfd fds[2] = {{watch_, POLLIN, 0}, {finished_, POLLIN, 0}};
        for (;;) {
            poll(fds, 2, -1);
            killOnMatch();
            if (fds[1].revents)
                return;
        }
    }

    void killOnMatch()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(watch_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len && point_.matches(event->name))
                    kill(getpid(), SIGKILL);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
    }

    KillPoint point_;
    int watch_;
    int finished_;
    std::thread thread_;
};

// Makes every open(2) of this process and its threads refuse O_TMPFILE,
// as file systems without unnamed files do.
inline void refuseUnnamedFiles()
{
    constexpr unsigned tmpFileFlag = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, tmpFileFlag, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof filter[0], filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        std::abort();
}

// The child's part: argv holds the kill point, whether files may be
// written unnamed, the destination and the sources.
inline int runKilledMove(int argc, char **argv)
{
    if (qstrcmp(argv[3], "0") == 0)
        refuseUnnamedFiles();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const KillPoint point{KillPoint::Kind(arguments.value(2).toInt()), QFile::encodeName(arguments.value(4)),
                          QFile::encodeName(arguments.value(5))};
    FileOperationRequest request;
    request.operation = FileOperationRequest::Operation::Move;
    request.destinationFolder = QFile::encodeName(arguments.value(6));
    for (const QString &source : arguments.mid(7))
        request.sources.append(QFile::encodeName(source));
    SilentUi ui;
    GioFileOperationService service(ui);
    if (point.kind == KillPoint::Chunk) {
        service.setChunkObserver([&](const QByteArray &source, qint64) {
            if (point.matches(source.mid(source.lastIndexOf('/') + 1)))
                kill(getpid(), SIGKILL);
        });
        service.run(request);
    } else {
        const FileEventKiller killer(point);
        service.run(request);
    }
    return 0;
}
