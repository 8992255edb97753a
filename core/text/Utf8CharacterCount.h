#pragma once

#include <QtGlobal>

// The characters of UTF-8 text as Utf8Decoder counts them: a valid
// sequence is one character, and so is each byte of the rest. A lead byte
// always starts a character, valid or not, so whether the bytes after it
// belong to it depends on them alone, and each place can be counted on its
// own, sixteen at a time.
//
// `size` bytes are counted; the sequences that start among them may look at
// the bytes up to `end`, which are there (`end` >= `size`): what lies at
// `end` and beyond counts as cut off. Text read in parts counts each part
// up to utf8LongestLookAhead bytes before its end with the part's end as
// `end`, and the last part whole.
qint64 countUtf8Characters(const char *text, qsizetype size, qsizetype end);

// The most bytes a sequence takes beyond its lead byte: what a part read
// before the next keeps back.
constexpr qsizetype utf8LongestLookAhead = 3;
