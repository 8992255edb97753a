#pragma once

// A folder tree made for one test in a temporary folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestTree {
public:
    TestTree() { QVERIFY2(dir_.isValid(), "cannot make a temporary folder"); }
    ~TestTree()
    {
        // The temporary folder's own removal cannot reach that deep.
        if (holdsFolderChain_)
            QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), dir_.path()});
    }

    QString path() const { return dir_.path(); }
    QString path(const QString &relative) const { return dir_.path() + u'/' + relative; }
    QByteArray nativePath(const QByteArray &relative) const { return QFile::encodeName(dir_.path()) + '/' + relative; }

    void folder(const QString &relative) const { QVERIFY(QDir(dir_.path()).mkpath(relative)); }

    // Writes a file, making its folders; `relative` may hold any bytes.
    void file(const QByteArray &relative, const QByteArray &content = QByteArray()) const
    {
        const QByteArray full = nativePath(relative);
        const qsizetype slash = full.lastIndexOf('/');
        QVERIFY(QDir().mkpath(QFile::decodeName(full.left(slash))));
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY2(fd >= 0, full.constData());
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
        ::close(fd);
    }

    void link(const QByteArray &target, const QByteArray &relative) const
    {
        QCOMPARE(::symlink(target.constData(), nativePath(relative).constData()), 0);
    }

    void fifo(const QByteArray &relative) const { QCOMPARE(::mkfifo(nativePath(relative).constData(), 0644), 0); }

    // A file of `size` bytes that takes no room on the disk but for `start`.
    void sparseFile(const QByteArray &relative, qint64 size, const QByteArray &start = QByteArray()) const
    {
        const int fd = ::open(nativePath(relative).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        const bool written =
            ::ftruncate(fd, size) == 0 && ::pwrite(fd, start.constData(), size_t(start.size()), 0) == start.size();
        ::close(fd);
        QVERIFY(written);
    }

    // `depth` folders named `name`, each in the one before, below the folder
    // `start` ("" for the tree itself), and an empty file `bottomFile` in the
    // deepest. Made level by level: the full path is longer than the system
    // takes in one call.
    void folderChain(const QByteArray &start, const char *name, int depth, const char *bottomFile)
    {
        holdsFolderChain_ = true;
        int fd = ::open(nativePath(start).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        for (int level = 0; level < depth; ++level) {
            QCOMPARE(::mkdirat(fd, name, 0755), 0);
            const int next = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
        }
        const int file = ::openat(fd, bottomFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ::close(fd);
        QVERIFY(file >= 0);
        ::close(file);
    }

private:
    QTemporaryDir dir_;
    bool holdsFolderChain_ = false;
};

// Makes `folder` the current folder for as long as it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString &folder)
        : saved_(QDir::currentPath())
    {
        QVERIFY(QDir::setCurrent(folder));
    }
    ~CurrentFolder() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

// Opens a FIFO for writing every few seconds until the test is done: a
// reader that wrongly blocks on the FIFO is set free, so its test fails
// rather than hang.
class FifoRescue {
public:
    explicit FifoRescue(QByteArray path)
        : thread_([this, path = std::move(path)] {
            std::unique_lock lock(mutex_);
            while (!done_.wait_for(lock, std::chrono::seconds(3), [this] { return finished_; })) {
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
        })
    {
    }
    ~FifoRescue()
    {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_; // last: it starts once the rest is there
};
