#include "widgets/PlainTextFile.h"

#include "system/files/FileBlocks.h"
#include "system/files/ReadAt.h"

#include <limits>

#include <sys/stat.h>

namespace {

constexpr int watchIntervalMs = 1000;
// Often enough for the eye; rarely enough to leave the index to the job.
// The window asks how far the job got rather than being told, so that the
// job never waits for it.
constexpr int progressIntervalMs = 40;

EncodingMark markOf(int fd)
{
    char head[3];
    return detectEncodingMark(QByteArrayView(head, std::max<qint64>(0, readAt(fd, 0, head, sizeof head))));
}

// A file that tells no size, as in /proc, is read to its end.
qint64 indexEnd(qint64 size)
{
    return size > 0 ? size : std::numeric_limits<qint64>::max();
}

TextIndexJob::Reader readerOf(int fd)
{
    return [fd](qint64 offset, char *buffer, qsizetype capacity) { return readAt(fd, offset, buffer, capacity); };
}

} // namespace

PlainTextFile::PlainTextFile(OpenFile opened, QByteArray nativePath, TextIndexJob::Reader reader, QObject *parent)
    : QObject(parent)
    , file_(std::make_shared<const FileDescriptor>(std::move(opened.file)))
    , facts_(opened.facts)
    , nativePath_(std::move(nativePath))
    , size_(facts_.st_size)
    , index_(std::make_shared<DocumentIndex>(markOf(file_->get())))
    , blocks_(std::make_shared<FileBlocks>(file_, size_))
    , document_(blocks_, index_)
    , job_(index_, reader ? std::move(reader) : readerOf(file_->get()))
{
    progress_.setInterval(progressIntervalMs);
    connect(&progress_, &QTimer::timeout, this, &PlainTextFile::showProgress);
    connect(&watch_, &QTimer::timeout, this, &PlainTextFile::checkFile);
    watch_.start(watchIntervalMs);
    startIndexing();
}

PlainTextFile::~PlainTextFile() = default;

double PlainTextFile::progress() const
{
    return size_ > 0 ? double(index_->indexedBytes()) / double(size_) : 1.0;
}

void PlainTextFile::checkFile()
{
    if (change_ == Change::Changed || change_ == Change::ReadFailed)
        return;
    struct stat now;
    if (replacedOrCutShort())
        setChange(Change::Changed);
    else if (!indexing() && ::fstat(file_->get(), &now) == 0 && now.st_size > size_)
        setChange(Change::Grown);
}

// A file replaced under its name is still read as it was, through the
// descriptor held open, but is no longer what the name stands for.
bool PlainTextFile::replacedOrCutShort() const
{
    struct stat now;
    struct stat atPath;
    return blocks_->cutShort() || (::fstat(file_->get(), &now) == 0 && now.st_size < size_)
           || (::stat(nativePath_.constData(), &atPath) == 0
               && (atPath.st_ino != facts_.st_ino || atPath.st_dev != facts_.st_dev));
}

void PlainTextFile::showNewBytes()
{
    struct stat now;
    if (change_ != Change::Grown || ::fstat(file_->get(), &now) != 0 || now.st_size <= size_)
        return;
    size_ = now.st_size;
    blocks_->setSize(size_);
    setChange(Change::None);
    startIndexing();
}

// A file indexed at once (or cut short before) is done with here.
void PlainTextFile::startIndexing()
{
    job_.indexTo(indexEnd(size_), indexedAtOnce);
    if (indexing())
        progress_.start();
    else
        showProgress();
}

void PlainTextFile::showProgress()
{
    switch (job_.outcome()) {
    case TextIndexJob::Outcome::Running:
        break;
    case TextIndexJob::Outcome::Done:
        progress_.stop();
        break;
    case TextIndexJob::Outcome::CutShort:
        progress_.stop();
        if (size_ > 0)
            setChange(Change::Changed);
        break;
    case TextIndexJob::Outcome::Failed:
        progress_.stop();
        setChange(Change::ReadFailed);
        break;
    }
    emit indexed();
}

void PlainTextFile::setChange(Change change)
{
    if (change == change_)
        return;
    change_ = change;
    emit changed(change);
}
