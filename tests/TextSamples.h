#pragma once

// Text written as the bytes of a file, for the tests of text decoding and
// of the content test.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace {

QString lone(char16_t unit)
{
    return QString(QChar(unit));
}

QByteArray utf16(QStringView text, bool bigEndian)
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

QByteArray utf16le(QStringView text)
{
    return utf16(text, false);
}

QByteArray utf16be(QStringView text)
{
    return utf16(text, true);
}

} // namespace
