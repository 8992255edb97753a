/*
 * Keeps the chain of folder listings from the folder last set down to the current one, with the
 * native and display paths growing and shrinking alongside it. Each level records both path
 * lengths at which it was entered, so leaving a level is just a truncation. A path already on the
 * chain backs up to that level, and a direct child of the current folder is entered. Any other
 * path is read afresh. A child entered comes from the read-ahead thread when that thread has it,
 * and is read here otherwise. chainFolders_ holds the ids on the chain, so a folder reached again
 * through a bind mount is shown empty.
 */
#include "system/walk/DirList.h"

#include "core/files/PathText.h"
#include "system/files/FileNameCodec.h"

#include <QDir>

namespace {

QString absoluteFolderPath(const QString &typed)
{
    QString path = typed;
    // Only "~" alone or followed by a slash means the home folder; "~name" stays a relative path.
    if (path == u"~" || path.startsWith(u"~/"))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

} // namespace

DirList::DirList(QObject *parent)
    : QObject(parent)
{
}

bool DirList::setPath(const QString &path)
{
    const QString absolute = absoluteFolderPath(path);
    const QByteArray native = FileNameCodec::encode(absolute);

    // Back up to a folder passed on the way down.
    for (size_t i = 0; i + 1 < chain_.size(); ++i) {
        // Only levels above the current one are tried. Setting the current folder again falls
        // through and reads it afresh.
        if (isLevelPath(chain_[i], native)) {
            leaveTo(i + 1);
            return true;
        }
    }
    // A direct child is entered as a sub-folder would be, so that it can use a listing read ahead.
    if (const qsizetype childNameAt = childNameOffset(native))
        return enterChild(native.mid(childNameAt)) != Entered::Not;
    const bool sameFolder = !chain_.empty() && nativePath_ == native;
    std::optional<FolderListing> read =
        FolderReader::read(native, !sameFolder || chain_.front().listing->pseudoFileSystem, hiddenIncluded_);
    if (!read)
        return false;
    // Rereading the current folder replaces only its own level and keeps the chain above it. Any
    // other folder starts a new chain.
    popTo(sameFolder ? chain_.size() - 1 : 0);
    nativePath_ = native;
    path_ = absolute;
    push(std::move(read));
    return true;
}

void DirList::setHiddenIncluded(bool included)
{
    if (included == hiddenIncluded_)
        return;
    hiddenIncluded_ = included;
    // Both the listings read ahead and those on the chain were made under the old setting, so both
    // are dropped.
    stopReadAhead();
    popTo(0);
}

bool DirList::enterSubFolder(qsizetype i)
{
    if (i < 0 || i >= ListCount())
        return false;
    chain_.back().childEntered = size_t(i);
    const Entered entered = enterChild(chain_.back().listing->subFolders[size_t(i)]);
    // Listed here rather than ahead: the reading ahead goes on from here.
    if (entered == Entered::ReadHere && readAhead_)
        readAheadFromHere();
    return entered != Entered::Not;
}

void DirList::readAheadFromHere()
{
    std::vector<FolderReadAhead::WalkLevel> place;
    for (size_t level = readAheadStart_; level < chain_.size(); ++level) {
        const Level &walked = chain_[level];
        const bool last = level + 1 == chain_.size();
        // Each level above gives the index of the sub-folder entered from it. The current level,
        // just entered, gives its count of sub-folders, since none below it has been entered yet.
        place.push_back({walked.listing, last ? walked.listing->subFolders.size() : walked.childEntered});
    }
    readAhead_->followWalk(std::move(place));
}

void DirList::leaveTo(size_t depth)
{
    // A depth of 0 would leave no level to take the paths from, and a depth past the chain has
    // nothing to leave, so both are ignored.
    if (depth == 0 || depth > chain_.size())
        return;
    popTo(depth);
    // For example, leaving /a/b/c for depth 2 cuts the paths to the lengths recorded when /a/b was
    // pushed.
    nativePath_.truncate(chain_.back().pathLength);
    path_.truncate(chain_.back().textLength);
    emit Change();
}

// Enters the current folder's sub-folder `name`, read ahead or read now.
DirList::Entered DirList::enterChild(QByteArrayView name)
{
    std::shared_ptr<const FolderListing> listing = readAheadChild(name);
    std::optional<FolderListing> read;
    if (!listing) {
        read = FolderReader::readChild(*chain_.back().listing, name.data(), chain_.front().listing->pseudoFileSystem);
        if (!read)
            return Entered::Not;
    }
    // A path that already ends in a slash, as the root does, gets none added before the child's
    // name.
    if (!nativePath_.endsWith('/')) {
        nativePath_.append('/');
        path_.append(u'/');
    }
    nativePath_.append(name);
    path_.append(FileNameCodec::decode(name));
    if (listing) {
        push(std::move(listing));
        return Entered::ReadAhead;
    }
    push(std::move(read));
    return Entered::ReadHere;
}

void DirList::push(std::optional<FolderListing> read)
{
    if (isAncestorFolder(*read)) {
        // A folder that contains itself through a bind mount: list nothing.
        read->subFolders.clear();
        read->files.clear();
    }
    push(std::make_shared<const FolderListing>(std::move(*read)));
}

// Makes `listing`, whose folder the paths now name, the current folder.
void DirList::push(std::shared_ptr<const FolderListing> listing)
{
    chainFolders_.insert(listing->id());
    // The lengths are taken after the paths name this folder, which is what leaveTo and
    // isLevelPath rely on.
    chain_.push_back({std::move(listing), nativePath_.size(), path_.size()});
    emit Change();
}

void DirList::popTo(size_t depth)
{
    while (chain_.size() > depth) {
        const FolderListing &listing = *chain_.back().listing;
        // One entry for this level's id is removed, matching the one that push inserted.
        chainFolders_.erase(chainFolders_.find(listing.id()));
        chain_.pop_back();
    }
}

void DirList::startReadAhead()
{
    if (chain_.empty())
        return;
    // Reading ahead starts at the current folder. readAheadStart_ marks its level, so
    // readAheadFromHere sends only the levels from there down.
    readAhead_ = std::make_unique<FolderReadAhead>(chain_.back().listing, chain_.front().listing->pseudoFileSystem);
    readAheadStart_ = chain_.size() - 1;
}

void DirList::stopReadAhead()
{
    readAhead_.reset();
}

void DirList::shareFacts(std::shared_ptr<SharedFacts> facts)
{
    // Without a read-ahead thread, nothing is shared.
    if (readAhead_)
        readAhead_->shareFacts(std::move(facts));
}

// A listing read ahead serves only where the folder is not one of its own
// ancestors, which a listing of its own must show empty.
std::shared_ptr<const FolderListing> DirList::readAheadChild(QByteArrayView name) const
{
    if (!readAhead_)
        return nullptr;
    std::shared_ptr<const FolderListing> listing = readAhead_->take(*chain_.back().listing, name);
    return listing && !isAncestorFolder(*listing) ? listing : nullptr;
}

qsizetype DirList::ListCount() const
{
    return chain_.empty() ? 0 : qsizetype(chain_.back().listing->subFolders.size());
}

QString DirList::List(qsizetype i) const
{
    // An index out of range gives the current folder's own path.
    if (i < 0 || i >= ListCount())
        return path_;
    return PathText::joined(path_, FileNameCodec::decode(chain_.back().listing->subFolders[size_t(i)]));
}

std::shared_ptr<const FolderListing> DirList::currentListing() const
{
    return chain_.empty() ? nullptr : chain_.back().listing;
}

std::shared_ptr<const FolderListing> DirList::cachedListing(const QByteArray &nativePath) const
{
    for (const Level &level : chain_) {
        if (isLevelPath(level, nativePath))
            return level.listing;
    }
    return nullptr;
}

qsizetype DirList::childNameOffset(const QByteArray &nativePath) const
{
    if (chain_.empty())
        return 0;
    const QByteArray parent = PathText::withTrailingSlash(nativePath_);
    // With /a current, /a/b gives offset 3, the start of "b". Both /a/b/c and /ab give 0, which
    // callers take as no child.
    const bool child = nativePath.size() > parent.size() && nativePath.startsWith(parent)
        && nativePath.indexOf('/', parent.size()) < 0;
    return child ? parent.size() : 0;
}

bool DirList::isLevelPath(const Level &level, const QByteArray &nativePath) const
{
    // The level's recorded length must equal the path's length, and the path must be a prefix of
    // the current path. For example, with /a/b current, /a matches the level recorded at length 2.
    return nativePath.size() == level.pathLength && nativePath_.startsWith(nativePath);
}

bool DirList::isAncestorFolder(const FolderListing &listing) const
{
    return chainFolders_.contains(listing.id());
}
