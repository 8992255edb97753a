#pragma once

#include <QList>
#include <QtGlobal>

// Where the characters of a document read from RTF came from in the file,
// so that a place in the file (a search match) can be shown in the
// document.
//
// Every character the reader produced has a source: the offset of the
// first byte of what it was read from (a plain character, \'hh, \uN, a
// control word such as \tab or \emdash, a \pict group). Paragraph and cell
// breaks and the other marks of the document's structure have none. The map
// keeps runs of characters that come from consecutive single bytes, so
// plain text takes one entry a run and not one a character.
class RtfSourceMap {
public:
    // The QTextDocument position of the first character the reader
    // produced from file bytes at or after `fileByteOffset`; the end of the
    // document when there is none.
    int documentPositionAt(qint64 fileByteOffset) const;

    // While reading: the character at `documentPosition` came from
    // `fileByteOffset`. Both grow from one call to the next.
    void add(int documentPosition, qint64 fileByteOffset)
    {
        if (!runs_.isEmpty()) {
            Run &last = runs_.last();
            if (last.fileByteOffset + last.length == fileByteOffset
                && last.documentPosition + last.length == documentPosition) {
                ++last.length;
                return;
            }
        }
        runs_.append({fileByteOffset, documentPosition, 1});
    }

    // At the end of reading: the document's last position.
    void finish(int documentEnd);

private:
    // Character documentPosition + i came from byte fileByteOffset + i.
    struct Run {
        qint64 fileByteOffset;
        int documentPosition;
        int length;
    };

    QList<Run> runs_;
    int documentEnd_ = 0;
};
