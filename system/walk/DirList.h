#pragma once

#include "system/walk/FolderReadAhead.h"
#include "system/walk/FolderReader.h"

#include <QObject>
#include <QString>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// The hidden folder list: shows the sub-folders of one folder, its Path.
// Going back up to a folder passed on the way down re-uses what was read
// then, so a walk reads every folder once.
class DirList : public QObject {
    Q_OBJECT
public:
    explicit DirList(QObject *parent = nullptr);

    QString Path() const { return path_; }
    // Points the list at a folder (a leading ~ is the home folder, a
    // relative path is relative to the current folder). Returns false, and
    // changes nothing, when the folder cannot be read.
    bool setPath(const QString &path);
    QByteArray nativePath() const { return nativePath_; }

    // Whether folders and files whose names start with a dot are listed;
    // not by default. A change applies from the next setPath on and drops
    // what was read before, so no folder is listed the old way.
    bool hiddenIncluded() const { return hiddenIncluded_; }
    void setHiddenIncluded(bool included);

    // How many folders down from the first one set the list is.
    size_t depth() const { return chain_.size(); }
    // Points the list at its sub-folder i, whose name alone is added to the
    // path: a walk costs the same per folder at any depth. False, and
    // nothing changed, when it cannot be read.
    bool enterSubFolder(qsizetype i);
    // Points the list back at the folder passed on the way down at
    // `depth`, from 1 to depth(); any other depth changes nothing.
    void leaveTo(size_t depth);

    qsizetype ListCount() const;
    // The full path of sub-folder i; List(-1) is the current folder.
    QString List(qsizetype i) const;
    qsizetype ListIndex() const { return -1; }

    // From now on the folders below the current one are listed ahead, on
    // a thread of their own, for the walk that follows (see FolderReadAhead);
    // until stopReadAhead().
    void startReadAhead();
    void stopReadAhead();
    // Whether the folders below have all been read ahead.
    bool readAheadFinished() const { return readAhead_ && readAhead_->finished(); }
    // Whether a thread reads ahead, which can help with the facts of the
    // current folder's files (FolderReadAhead::shareFacts).
    bool readsAhead() const { return readAhead_ != nullptr; }
    void shareFacts(std::shared_ptr<SharedFacts> facts);

    // The listing of a folder the list shows now or passed on the way down
    // to it; null for any other folder.
    std::shared_ptr<const FolderListing> cachedListing(const QByteArray &nativePath) const;
    std::shared_ptr<const FolderListing> currentListing() const;

signals:
    void Change();

private:
    // A folder on the way down to the current one. Each is a sub-folder of
    // the one before, so its paths are the beginnings of the current
    // folder's, as long as `pathLength` (native) and `textLength`: a deep
    // chain holds every path once.
    struct Level {
        std::shared_ptr<const FolderListing> listing;
        qsizetype pathLength = 0;
        qsizetype textLength = 0;
        size_t childEntered = 0; // by enterSubFolder, of the level below
    };

    // Where the name starts when `nativePath` is a sub-folder of the
    // current folder; 0 otherwise.
    qsizetype childNameOffset(const QByteArray &nativePath) const;
    bool isLevelPath(const Level &level, const QByteArray &nativePath) const;
    bool isAncestorFolder(const FolderListing &listing) const;
    std::shared_ptr<const FolderListing> readAheadChild(QByteArrayView name) const;
    // `name`, from a listing's names, is followed by a NUL.
    enum class Entered { Not, ReadAhead, ReadHere };
    Entered enterChild(QByteArrayView name);
    // Tells the reading ahead where the walk is (FolderReadAhead::followWalk).
    void readAheadFromHere();
    void push(std::optional<FolderListing> read);
    void push(std::shared_ptr<const FolderListing> listing);
    void popTo(size_t depth);

    QString path_;
    QByteArray nativePath_;
    // The folders from the first one set down to the current one, and
    // which folders they are.
    std::vector<Level> chain_;
    std::multiset<FolderListing::Id> chainFolders_;
    std::unique_ptr<FolderReadAhead> readAhead_;
    size_t readAheadStart_ = 0; // the level of chain_ it started from
    bool hiddenIncluded_ = false;
};
