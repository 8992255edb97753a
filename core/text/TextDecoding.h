#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How the program reads a file's bytes as text.
//
// A file that starts with a byte order mark is decoded by it: EF BB BF is
// UTF-8, FF FE is UTF-16 little endian, FE FF is UTF-16 big endian; the mark
// itself is not part of the text. Any other file is UTF-8.
//
// Nothing is ever lost or merged, so every position in the text stands for
// a definite place in the file, and positions count characters (code
// points):
//   - in UTF-8, each byte that is not part of a valid sequence is one
//     character, its escape (see EscapedBytes.h);
//   - in UTF-16, a lone surrogate unit is one character, and an odd byte at
//     the end is one character, U+FFFD.
//
// ChunkDecoder.h decodes a file chunk by chunk; the functions here decode
// text that is at hand whole.

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

struct EncodingMark {
    TextEncoding encoding = TextEncoding::Utf8;
    qsizetype length = 0; // bytes of the mark, which are not text
};

// `head`: the first three bytes of the file, or the whole file if shorter.
EncodingMark detectEncodingMark(QByteArrayView head);

// The whole text of a small file, by its byte order mark. Escaped bytes and
// lone surrogates are kept as single lone UTF-16 units.
QString decodeText(QByteArrayView bytes);

// UTF-8 bytes as text, with no byte order mark looked for.
QString decodeUtf8(QByteArrayView bytes);

// The reverse of decodeUtf8: text as UTF-8, each escaped byte turned back
// into the byte it stands for.
QByteArray encodeUtf8(QStringView text);

// Where character `characters` (counted from 0) of UTF-8 `bytes` starts, in
// bytes, each invalid byte one character; the size when the text is
// shorter.
qint64 utf8ByteOffset(QByteArrayView bytes, qint64 characters);
