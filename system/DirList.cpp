/*
 * Keeps the chain of folder listings from the first folder read down to the one shown. Moving to a
 * child reads only that child, and moving back up to a folder on the chain needs no read at all.
 * setPath turns typed text into a cleaned absolute path and encodes it as file system bytes. It
 * then cuts the chain back, replaces its last entry, extends it by one child, or starts it afresh,
 * emitting Change after any success. ListCount and List expose the subfolders of the last listing,
 * and cachedListing hands out any listing on the chain.
 */
#include "system/DirList.h"

#include "core/PathText.h"
#include "system/FileNameCodec.h"

#include <QDir>

namespace {

QString absoluteFolderPath(const QString &typed)
{
    QString path = typed;
    // Only a bare ~ or a leading ~/ expands; ~name stays a literal relative name.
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
        if (chain_[i]->path == native) {
            chain_.resize(i + 1);
            path_ = absolute;
            emit Change();
            return true;
        }
    }

    const bool sameFolder = !chain_.empty() && chain_.back()->path == native;
    const qsizetype childNameAt = childNameOffset(native);
    const bool child = childNameAt > 0;
    // A fresh start may always read a pseudo file system; a child or a re-read may do so only when
    // the chain's first listing is one.
    const bool pseudoAllowed = !(child || sameFolder) || chain_.front()->pseudoFileSystem;
    std::optional<FolderListing> listing = child
        ? FolderReader::readChild(*chain_.back(), native.mid(childNameAt), native, pseudoAllowed)
        : FolderReader::read(native, pseudoAllowed);
    // A failed read leaves the chain and the path as they were and emits nothing.
    if (!listing)
        return false;
    if (sameFolder)
        chain_.pop_back();
    else if (!child)
        chain_.clear();
    if (isAncestorFolder(*listing)) {
        // A folder that contains itself through a bind mount: list nothing.
        listing->subFolders.clear();
        listing->files.clear();
    }
    chain_.push_back(std::make_shared<const FolderListing>(std::move(*listing)));
    path_ = absolute;
    emit Change();
    return true;
}

qsizetype DirList::ListCount() const
{
    return chain_.empty() ? 0 : qsizetype(chain_.back()->subFolders.size());
}

QString DirList::List(qsizetype i) const
{
    // An index out of range gives the current folder's own path.
    if (i < 0 || i >= ListCount())
        return path_;
    return PathText::joined(path_, FileNameCodec::decode(chain_.back()->subFolders[size_t(i)]));
}

std::shared_ptr<const FolderListing> DirList::cachedListing(const QByteArray &nativePath) const
{
    for (const auto &listing : chain_) {
        if (listing->path == nativePath)
            return listing;
    }
    return nullptr;
}

qsizetype DirList::childNameOffset(const QByteArray &nativePath) const
{
    if (chain_.empty())
        return 0;
    const QByteArray parent = PathText::withTrailingSlash(chain_.back()->path);
    // Only a name directly below the last folder counts. For /a, /a/b is a child, but /a/b/c and
    // /ab are not.
    const bool child = nativePath.size() > parent.size() && nativePath.startsWith(parent)
        && nativePath.indexOf('/', parent.size()) < 0;
    return child ? parent.size() : 0;
}

bool DirList::isAncestorFolder(const FolderListing &listing) const
{
    for (const auto &ancestor : chain_) {
        if (ancestor->device == listing.device && ancestor->inode == listing.inode)
            return true;
    }
    return false;
}
