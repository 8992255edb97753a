#pragma once

// A folder tree made for one test in a temporary folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestTree {
public:
    TestTree() { QVERIFY2(dir_.isValid(), "cannot make a temporary folder"); }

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

private:
    QTemporaryDir dir_;
};
