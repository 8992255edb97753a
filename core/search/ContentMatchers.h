#pragma once

#include "core/search/SearchStream.h"

#include <QByteArray>

#include <functional>
#include <vector>

class WildcardStreamMatcher;

// The ways the content test decides on one file, each over the file's text
// as a SearchStream or, for patterns, over its decoded characters.
namespace ContentMatchers {

// The 1-based character position of the first `needle`, or 0 when there
// is none.
qint64 findFirst(SearchStream &stream, QByteArrayView needle);

// Calls `found` with the 0-based character position of each `needle`, in
// order, overlapping ones included, until it returns false or the text
// ends. An empty needle occurs nowhere.
void forEachOccurrence(SearchStream &stream, QByteArrayView needle, const std::function<bool(qint64)> &found);

// Whether the whole text matches a pattern of literal pieces between
// stars. `pieces`: the literal text before the first star, between the
// stars and after the last one; a single piece when there is no star.
bool matchPieces(SearchStream &stream, const std::vector<QByteArray> &pieces);

// Whether the text at the start of a file can begin a match, as far as the
// file's first chunk tells.
bool startCanMatch(QByteArrayView firstChunk, EncodingMark mark, WildcardStreamMatcher &matcher,
                   const SimpleLowerTable *lower);

// Whether the whole text of `file`, read from where it stands, matches the
// pattern of `matcher`, decoded character by character and lower-cased by
// `lower` when given.
bool matchPattern(ByteSource &file, char *buffer, qsizetype chunkSize, EncodingMark mark,
                  WildcardStreamMatcher &matcher, const SimpleLowerTable *lower);

} // namespace ContentMatchers
