#pragma once

// Text written as the bytes of a file, for the tests of text decoding, of
// the content test, of the viewer's text and of the lines shown around a
// match.
#include <QByteArray>
#include <QString>
#include <QStringView>

inline QString lone(char16_t unit)
{
    return QString(QChar(unit));
}

inline QByteArray utf16(QStringView text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

inline QByteArray utf16le(QStringView text)
{
    return utf16(text, false);
}

inline QByteArray utf16be(QStringView text)
{
    return utf16(text, true);
}

// Lines "line N" for N from `first` to `last`, each ended by `lineEnd`.
inline QByteArray numberedLines(int first, int last, const char *lineEnd = "\n")
{
    QByteArray lines;
    for (int line = first; line <= last; ++line)
        lines += "line " + QByteArray::number(line) + lineEnd;
    return lines;
}
