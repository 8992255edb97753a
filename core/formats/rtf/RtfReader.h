#pragma once

#include "core/formats/rtf/RtfDocument.h"
#include "core/formats/rtf/RtfTokenizer.h"

#include <QByteArrayView>

struct RtfReadResult {
    RtfDocument document;
    // False when the input ended early (inside a group or a token) or was
    // malformed (it does not start with "{\rtf", or closes a group it never
    // opened).
    bool complete = false;
};

// Whether `bytes` starts with "{\rtf".
bool isRtf(QByteArrayView bytes);

// Reads RTF into an RtfDocument:
// text with its character and paragraph formats (see RtfProperties.h for
// the units), tables, PNG and JPEG pictures, field results, text boxes,
// list numbers as text; headers above the body, footnotes, endnotes and
// footers after it (see RtfDocumentAreas.h). The style sheet, field
// instructions, other pictures and destinations marked with \* that the
// reader does not know are skipped.
//
// Every byte may come from a stranger: the reader takes time linear in the
// input's size, holds memory bounded by it and fixed caps (group depth,
// font and colour tables, table cells, pictures), and for a malformed or
// truncated file gives the text it read up to where the trouble started.
// Groups nested deeper than maxRtfGroupDepth are read as if they held no
// text.
RtfReadResult readRtf(QByteArrayView bytes);
// The same for input read chunk by chunk, which is never all in memory.
// `sizeHint`: the input's size, if known, for which room is made at once
// rather than as the document grows (growing a block copies it, and the
// copy and the block are both held for a moment).
RtfReadResult readRtf(const RtfTokenizer::ChunkReader &read, qint64 sizeHint = 0);

constexpr int maxRtfGroupDepth = 1024;
