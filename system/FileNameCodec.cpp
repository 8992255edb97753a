/*
 * Converts between file-name bytes and text so that a round trip gives back the same bytes. Valid
 * UTF-8 decodes directly, and anything else goes through decodeUtf8. Encoding and display first
 * scan for escapes and fall back to plain conversions when there are none.
 */
#include "system/FileNameCodec.h"

#include "core/EscapedBytes.h"
#include "core/TextDecoding.h"

#include <QUtf8StringView>

namespace FileNameCodec {

namespace {

bool hasEscape(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByteAt(text, i))
            return true;
    }
    return false;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return QString::fromUtf8(bytes);
    return decodeUtf8(bytes);
}

QByteArray encode(const QString &text)
{
    if (!hasEscape(text))
        return text.toUtf8();
    QByteArray bytes;
    // Three bytes per UTF-16 unit is the most UTF-8 needs, and an escape needs only one.
    bytes.reserve(text.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscapedByteAt(text, i))
            continue;
        // The run of ordinary text before the escape is converted whole, then the escape adds its
        // single raw byte. For example, "a", U+DCFF, "b" gives 61 FF 62.
        bytes.append(QStringView(text).sliced(runStart, i - runStart).toUtf8());
        bytes.append(char(byteOfEscape(text.at(i).unicode())));
        runStart = i + 1;
    }
    bytes.append(QStringView(text).sliced(runStart).toUtf8());
    return bytes;
}

QString displayText(const QString &text)
{
    if (!hasEscape(text))
        return text;
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByteAt(text, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace FileNameCodec
