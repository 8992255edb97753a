/*
 * Keeps the files of one folder whose names match a pattern, built only when first asked. setPath,
 * setPattern and Refresh just mark the list stale, and every query calls ensureRead first.
 * ensureRead takes the listing from the folder list, either its current folder or one it passed on
 * the way down, and otherwise reads the folder itself. Names and facts are then filled into each
 * entry the first time they are asked for.
 */
#include "system/walk/FileList.h"

#include "system/files/FileNameCodec.h"
#include "system/walk/DirList.h"

FileList::FileList(const DirList *folders, QObject *parent)
    : QObject(parent)
    , folders_(folders)
{
}

void FileList::setPath(const QString &path)
{
    path_ = path;
    stale_ = true;
}

void FileList::setPattern(const QString &pattern)
{
    pattern_ = pattern;
    compiled_ = NamePattern(pattern);
    stale_ = true;
}

void FileList::Refresh()
{
    stale_ = true;
}

qsizetype FileList::ListCount()
{
    ensureRead();
    return qsizetype(entries_.size());
}

QString FileList::List(qsizetype i)
{
    ensureRead();
    // at() throws std::out_of_range for an i outside 0 to ListCount()-1.
    Entry &entry = entries_.at(size_t(i));
    if (entry.text.isNull())
        entry.text = FileNameCodec::decode(listing_->files[entry.listingIndex]);
    return entry.text;
}

std::optional<FileFacts> FileList::facts(qsizetype i)
{
    ensureRead();
    Entry &entry = entries_.at(size_t(i));
    // The outer optional empty means not read yet, and the inner one empty means the file has gone
    // or is not regular; both outcomes are kept, so each file is statted at most once.
    if (!entry.facts)
        entry.facts = listing_->fileFacts(listing_->files.cString(entry.listingIndex));
    return *entry.facts;
}

bool FileList::factsRead(qsizetype i)
{
    ensureRead();
    return entries_.at(size_t(i)).facts.has_value();
}

std::shared_ptr<const FolderListing> FileList::currentListing()
{
    ensureRead();
    return listing_;
}

size_t FileList::listingIndex(qsizetype i)
{
    ensureRead();
    return entries_.at(size_t(i)).listingIndex;
}

void FileList::ensureRead()
{
    if (!stale_)
        return;
    // Cleared before reading: a folder that cannot be read leaves an empty list, and it is not
    // read again until the next setPath, setPattern or Refresh.
    stale_ = false;
    entries_.clear();
    // The folder the folder list shows, as a walk has it, is not encoded
    // again: its path may be long.
    if (path_ == folders_->Path()) {
        nativeFolder_ = folders_->nativePath();
        listing_ = folders_->currentListing();
    } else {
        nativeFolder_ = FileNameCodec::encode(path_);
        listing_ = folders_->cachedListing(nativeFolder_);
    }
    if (!listing_) {
        // Pseudo file systems are listed here, and hidden names follow the folder list's setting.
        std::optional<FolderListing> read = FolderReader::read(nativeFolder_, true, folders_->hiddenIncluded());
        if (!read)
            return;
        listing_ = std::make_shared<const FolderListing>(std::move(*read));
    }
    entries_.reserve(listing_->files.size());
    // A pattern that takes every name leaves the names to be decoded when
    // asked: a search mostly asks for those of the files it finds.
    if (compiled_.matchesEverything()) {
        for (size_t index = 0; index < listing_->files.size(); ++index)
            entries_.push_back({QString(), index, std::nullopt});
        return;
    }
    for (size_t index = 0; index < listing_->files.size(); ++index) {
        QString text = FileNameCodec::decode(listing_->files[index]);
        if (compiled_.matches(text))
            entries_.push_back({std::move(text), index, std::nullopt});
    }
}
