/*
 * Converts file names between bytes and text, taking the plain UTF-8 route when the bytes are
 * valid or the text holds no escape, and the escaping codec otherwise.
 */
#include "system/files/FileNameCodec.h"

#include "core/text/EscapedBytes.h"
#include "core/text/TextDecoding.h"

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
    // Valid bytes need no escapes, so the plain decoder is enough.
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return QString::fromUtf8(bytes);
    return decodeUtf8(bytes);
}

QByteArray encode(const QString &text)
{
    if (!hasEscape(text))
        return text.toUtf8();
    return encodeUtf8(text);
}

QString displayText(const QString &text)
{
    if (!hasEscape(text))
        return text;
    QString shown = text;
    // Only the positions isEscapedByteAt reports are replaced; every other character is kept as it
    // is.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByteAt(text, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace FileNameCodec
