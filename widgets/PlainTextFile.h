#pragma once

#include "core/document/PlainTextDocument.h"
#include "system/files/FileBytes.h"
#include "system/files/TextIndexJob.h"

#include <QObject>
#include <QTimer>

#include <memory>

class FileBlocks;

// A plain-text file while it is shown: its document is there at once and
// grows as a TextIndexJob indexes the file in the background; the file is
// watched for changes made to it meanwhile.
//
// The index reaches as far as the file went when it was opened. Bytes
// appended later are offered (Change::Grown) and taken in on
// showNewBytes(). A file cut short or replaced is said to have changed;
// what was read is kept, and nothing is read from it any more where it may
// hold other bytes than those indexed.
class PlainTextFile : public QObject {
    Q_OBJECT
public:
    // Indexed before the file is shown, so that a small file shows whole
    // and a large one its first screen at once.
    static constexpr qint64 indexedAtOnce = 1 << 20;

    enum class Change {
        None,
        Grown,    // bytes were appended
        Changed,  // cut short or replaced
        ReadFailed,
    };

    // `reader` reads the file for the index; by default pread(2) on it.
    PlainTextFile(OpenFile opened, QByteArray nativePath, TextIndexJob::Reader reader = {},
                  QObject *parent = nullptr);
    ~PlainTextFile() override;

    const PlainTextDocument &document() const { return document_; }
    bool indexing() const { return job_.outcome() == TextIndexJob::Outcome::Running; }
    // The part of the file indexed, from 0 to 1.
    double progress() const;
    Change change() const { return change_; }

public slots:
    // Looks whether the file grew, was cut short or replaced (a timer
    // does, while it is shown).
    void checkFile();
    // Indexes the bytes appended since the end the index reaches.
    void showNewBytes();

signals:
    // The index has grown, or is complete.
    void indexed();
    void changed(Change change);

private:
    void startIndexing();
    void showProgress();
    void setChange(Change change);
    bool replacedOrCutShort() const;

    std::shared_ptr<const FileDescriptor> file_;
    struct stat facts_;
    QByteArray nativePath_;
    qint64 size_;
    std::shared_ptr<DocumentIndex> index_;
    std::shared_ptr<FileBlocks> blocks_;
    PlainTextDocument document_;
    Change change_ = Change::None;
    QTimer watch_;
    QTimer progress_; // while the job runs
    TextIndexJob job_; // last, so that it stops first
};
