#pragma once

#include "core/search/ByteSource.h"
#include "core/search/SearchStream.h"

#include <QByteArray>

#include <optional>
#include <vector>

class SimpleLowerTable;

// Finds a text with non-ASCII characters ignoring case in a UTF-8 file
// without decoding the whole file. Its longest run of ASCII characters
// other than k and i is looked for in the file's own bytes, letters
// compared ignoring case: no other character is lower-cased to one of them
// (the Kelvin sign and the dotted capital I become k and i), so the run is
// found wherever the text is. Only around each place the run occurs is
// the file decoded and lower-cased, from a byte after an ASCII one, where
// decoding from there and from the start agree.
class AnchoredSearch {
public:
    // `needle`: the text in the normalised form, lower-cased. Nothing when
    // it has no run long enough to be worth looking for.
    static std::optional<AnchoredSearch> forNeedle(QByteArrayView needle, const SimpleLowerTable &lower);

    // The 1-based character position of the first needle in `file`, whose
    // text `stream` reads in the Raw form from its start and whose mark
    // takes `markLength` bytes; 0 when there is none. Nothing when a place
    // has no ASCII byte near enough before it, and the file must be decoded
    // whole after all.
    std::optional<qint64> findFirst(SearchStream &stream, ByteSource &file, qsizetype markLength);

private:
    AnchoredSearch(QByteArrayView needle, QByteArrayView run, const SimpleLowerTable &lower);

    // The needle's first character around the run found at text offset
    // `runAt`, in characters after `syncedFrom` (a text offset); -1 when
    // none is there, nothing when no ASCII byte is near enough.
    struct Hit {
        qint64 syncedFrom = 0;
        qint64 charactersAfterSync = -1;
    };
    std::optional<Hit> lookAround(ByteSource &file, qsizetype markLength, qint64 runAt);

    QByteArray needle_;
    QByteArray run_;
    qsizetype bytesBefore_ = 0; // the most bytes the needle's characters before the run take in a file
    qsizetype bytesAfter_ = 0;  // the same after the run, and room for the runs it overlaps
    const SimpleLowerTable *lower_;
    std::vector<char> raw_;
    std::vector<char> text_;
};
