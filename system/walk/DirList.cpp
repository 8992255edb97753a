#include "system/walk/DirList.h"

#include "core/files/PathText.h"
#include "system/files/FileNameCodec.h"

#include <QDir>

namespace {

QString absoluteFolderPath(const QString &typed)
{
    QString path = typed;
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
        if (isLevelPath(chain_[i], native)) {
            chain_.resize(i + 1);
            nativePath_ = native;
            path_ = absolute;
            emit Change();
            return true;
        }
    }

    const bool sameFolder = !chain_.empty() && nativePath_ == native;
    const qsizetype childNameAt = childNameOffset(native);
    const bool child = childNameAt > 0;
    std::shared_ptr<const FolderListing> listing = child ? readAheadChild(native.mid(childNameAt)) : nullptr;
    if (!listing) {
        const bool pseudoAllowed = !(child || sameFolder) || chain_.front().listing->pseudoFileSystem;
        std::optional<FolderListing> read = child
            ? FolderReader::readChild(*chain_.back().listing, native.mid(childNameAt), pseudoAllowed)
            : FolderReader::read(native, pseudoAllowed);
        if (!read)
            return false;
        if (sameFolder)
            chain_.pop_back();
        else if (!child)
            chain_.clear();
        if (isAncestorFolder(*read)) {
            // A folder that contains itself through a bind mount: list nothing.
            read->subFolders.clear();
            read->files.clear();
        }
        listing = std::make_shared<const FolderListing>(std::move(*read));
    }
    chain_.push_back({std::move(listing), native.size()});
    nativePath_ = native;
    path_ = absolute;
    emit Change();
    return true;
}

void DirList::startReadAhead()
{
    if (chain_.empty())
        return;
    readAhead_ = std::make_unique<FolderReadAhead>(chain_.back().listing, chain_.front().listing->pseudoFileSystem);
}

void DirList::stopReadAhead()
{
    readAhead_.reset();
}

// A listing read ahead serves only where the folder is not one of its own
// ancestors, which a listing of its own must show empty.
std::shared_ptr<const FolderListing> DirList::readAheadChild(const QByteArray &name) const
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
    if (i < 0 || i >= ListCount())
        return path_;
    return PathText::joined(path_, FileNameCodec::decode(chain_.back().listing->subFolders[size_t(i)]));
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
    const bool child = nativePath.size() > parent.size() && nativePath.startsWith(parent)
        && nativePath.indexOf('/', parent.size()) < 0;
    return child ? parent.size() : 0;
}

bool DirList::isLevelPath(const Level &level, const QByteArray &nativePath) const
{
    return nativePath.size() == level.pathLength && nativePath_.startsWith(nativePath);
}

bool DirList::isAncestorFolder(const FolderListing &listing) const
{
    for (const Level &ancestor : chain_) {
        if (ancestor.listing->device == listing.device && ancestor.listing->inode == listing.inode)
            return true;
    }
    return false;
}
