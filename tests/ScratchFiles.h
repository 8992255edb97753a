#pragma once

// Files by their byte paths, in temporary folders and on a small file
// system of their own, for the tests of the file-operation service and of
// the files the result list saves.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Removes `path`, a folder with all it holds.
inline void removeAll(const QByteArray &path)
{
    nftw(
        path.constData(), [](const char *entry, const struct stat *, int, FTW *) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// A temporary folder that is removed with all it holds, names that are not
// UTF-8 too (which QTemporaryDir leaves behind).
class ScratchDir {
public:
    ScratchDir() = default;
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    ~ScratchDir() { removeAll(path()); }
    bool isValid() const { return dir_.isValid(); }
    QByteArray path() const { return QFile::encodeName(dir_.path()); }

private:
    QTemporaryDir dir_;
};

inline bool writeFile(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

inline QByteArray readFile(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<unreadable>";
    return file.readAll();
}

inline bool exists(const QByteArray &path)
{
    struct stat facts;
    return lstat(path.constData(), &facts) == 0;
}

inline struct stat factsOf(const QByteArray &path)
{
    struct stat facts {};
    lstat(path.constData(), &facts);
    return facts;
}

// Every name in `folder`, hidden ones too, sorted.
inline QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = opendir(folder.constData())) {
        while (const dirent *entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "name=content" for each file in `folder`, "name/" for each folder.
inline QStringList contentsOf(const QByteArray &folder)
{
    QStringList contents;
    for (const QByteArray &name : namesIn(folder)) {
        const QByteArray path = folder + '/' + name;
        contents.append(S_ISDIR(factsOf(path).st_mode) ? QString::fromUtf8(name + '/')
                                                       : QString::fromUtf8(name + '=' + readFile(path)));
    }
    return contents;
}
// ---- A second file system ---------------------------------------------------

// A tmpfs mounted for one test, unmounted at its end. Mounting takes root.
class ScratchMount {
public:
    explicit ScratchMount(const char *options = "size=16m")
    {
        mounted_ = geteuid() == 0 && dir_.isValid() && mount("tmpfs", path().constData(), "tmpfs", 0, options) == 0;
    }
    ~ScratchMount()
    {
        if (mounted_)
            umount2(path().constData(), MNT_DETACH);
    }
    bool isMounted() const { return mounted_; }
    QByteArray path() const { return dir_.path(); }
    bool makeReadOnly() { return mount(nullptr, path().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    ScratchDir dir_;
    bool mounted_ = false;
};
