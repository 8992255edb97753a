#pragma once

// A folder tree made for one test in a temporary folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
