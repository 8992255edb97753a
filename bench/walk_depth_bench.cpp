// Times the folder walk, with the folder and file lists that follow it, over
// a chain of folders N deep and over N folders side by side, alternately:
//   walk-depth-bench [N] [RUNS]
// The walk's time per folder should not grow with the depth: the chain
// within twice the time of the folders side by side.
#include "system/walk/DirList.h"
#include "system/walk/FileList.h"
#include "system/walk/FolderReader.h"
#include "system/walk/FolderWalk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Looks at every file the walk comes to, as a search that tests names does.
class CountingHost : public FolderWalkHost {
public:
    explicit CountingHost(FileList &files)
        : files_(files)
    {
    }
    bool folderTurn() override
    {
        ++folders;
        return true;
    }
    bool searchGoesOn() const override { return true; }
    bool subFoldersWanted() override { return true; }
    void showFolder(const QString &) override {}
    void fileStep(qsizetype index, const QString &) override { files += files_.List(index).size() > 0; }

    long folders = 0;
    long files = 0;

private:
    FileList &files_;
};

void fail(const char *what)
{
    std::perror(what);
    std::exit(1);
}

// `count` folders, each in the one before, or all in `root`; a file at the
// bottom of the chain, or in the last folder side by side.
void makeTree(const QByteArray &root, int count, bool chain)
{
    int fd = open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = chain ? QByteArray("d") : "d" + QByteArray::number(i);
        if (fd < 0 || mkdirat(fd, name.constData(), 0755) != 0)
            fail("mkdirat");
        if (chain || i == count - 1) {
            const int next = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
        }
    }
    const int file = openat(fd, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        fail("openat");
    close(file);
    close(fd);
}

double walkMs(const QString &root, long expectedFolders)
{
    DirList dirList;
    FileList filList(&dirList);
    filList.setPattern(QStringLiteral("*"));
    QObject::connect(&dirList, &DirList::Change, &dirList, [&] {
        filList.setPath(dirList.Path());
        filList.Refresh();
    });
    CountingHost host(filList);
    QElapsedTimer timer;
    timer.start();
    if (!dirList.setPath(root) || FolderWalk(dirList, filList, host).run(dirList.Path(), QString()) != 0)
        fail("walk");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (host.folders != expectedFolders || host.files != 1) {
        std::fprintf(stderr, "the walk saw %ld folders and %ld files\n", host.folders, host.files);
        std::exit(1);
    }
    return ms;
}

// Removes the chain under `root` a level at a time from the top, each
// level's folder pulled up in place of the one above, so that no path
// grows beyond the system's limit.
void removeChain(const QByteArray &root)
{
    const int fd = open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (renameat(fd, "d/d", fd, "next") == 0) {
        if (unlinkat(fd, "d", AT_REMOVEDIR) != 0 || renameat(fd, "next", fd, "d") != 0)
            fail("removing the chain");
    }
    unlinkat(fd, "d/bottom.txt", 0);
    unlinkat(fd, "d", AT_REMOVEDIR);
    close(fd);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    FolderReader::raiseOpenFileLimit();
    QTemporaryDir work;
    const QString deep = work.filePath(QStringLiteral("deep"));
    const QString wide = work.filePath(QStringLiteral("wide"));
    if (mkdir(QFile::encodeName(deep).constData(), 0755) != 0 || mkdir(QFile::encodeName(wide).constData(), 0755) != 0)
        fail("mkdir");
    makeTree(QFile::encodeName(deep), count, true);
    makeTree(QFile::encodeName(wide), count, false);
    std::vector<double> deepMs, wideMs, ratios;
    for (int run = 0; run < runs; ++run) {
        deepMs.push_back(walkMs(deep, count + 1));
        wideMs.push_back(walkMs(wide, count + 1));
        ratios.push_back(deepMs.back() / wideMs.back());
    }
    const double ratio = median(ratios);
    std::printf("%d folders deep %8.1f ms, side by side %8.1f ms, ratio %.2f (target <= 2.00) %s\n", count,
                median(deepMs), median(wideMs), ratio, ratio <= 2.0 ? "ok" : "OVER TARGET");
    removeChain(QFile::encodeName(deep));
    return 0;
}
