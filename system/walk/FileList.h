#pragma once

#include "core/criteria/NamePattern.h"
#include "system/walk/FolderReader.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class DirList;

// The hidden file list: the files of one folder whose names match the
// pattern. Reading is deferred until the list is first asked after a
// change of folder, pattern or a refresh, so re-pointing it costs nothing
// until a file step needs it; the listing then re-uses what the folder list
// has already read.
class FileList : public QObject {
    Q_OBJECT
public:
    explicit FileList(const DirList *folders, QObject *parent = nullptr);

    void setPath(const QString &path);
    void setPattern(const QString &pattern);
    QString Pattern() const { return pattern_; }
    void Refresh();

    qsizetype ListCount();
    QString List(qsizetype i);

    // Size and modification time of file i, read when first asked; nothing
    // when the file has gone or is no longer a regular file.
    std::optional<FileFacts> facts(qsizetype i);
    // Whether facts(i) has been read already.
    bool factsRead(qsizetype i);

    // The folder listing the list shows, and where file i stands in it.
    std::shared_ptr<const FolderListing> currentListing();
    size_t listingIndex(qsizetype i);

private:
    struct Entry {
        QString text; // decoded when first asked, where the pattern did not need it
        size_t listingIndex;
        std::optional<std::optional<FileFacts>> facts; // once read
    };

    void ensureRead();

    const DirList *folders_;
    QString path_;
    QString pattern_;
    NamePattern compiled_;
    bool stale_ = true;
    QByteArray nativeFolder_;
    std::shared_ptr<const FolderListing> listing_;
    std::vector<Entry> entries_;
};
