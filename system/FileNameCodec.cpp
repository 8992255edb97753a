#include "system/FileNameCodec.h"

#include <QUtf8StringView>

namespace FileNameCodec {

namespace {

constexpr char16_t escapeBase = 0xDC00;

// An escaped byte is a lone low surrogate in DC80..DCFF; the low half of a
// real surrogate pair (after a high surrogate) is not one.
bool isEscapeAt(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    return unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

bool hasEscape(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapeAt(text, i))
            return true;
    }
    return false;
}

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at `at`, or 0 when the byte there does
// not start one (bad lead byte, missing continuation, overlong form,
// surrogate or beyond U+10FFFF).
qsizetype validSequenceLength(QByteArrayView bytes, qsizetype at)
{
    const uchar lead = uchar(bytes[at]);
    qsizetype length = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2; minimum = 0x80; code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3; minimum = 0x800; code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4; minimum = 0x10000; code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const uchar next = uchar(bytes[at + i]);
        if (!isContinuation(next))
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = validSequenceLength(bytes, at);
        if (length == 0) {
            text.append(QChar(char16_t(escapeBase + uchar(bytes[at]))));
            ++at;
        } else {
            text.append(QString::fromUtf8(bytes.sliced(at, length)));
            at += length;
        }
    }
    return text;
}

QByteArray encode(const QString &text)
{
    if (!hasEscape(text))
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscapeAt(text, i))
            continue;
        bytes.append(QStringView(text).sliced(runStart, i - runStart).toUtf8());
        bytes.append(char(text.at(i).unicode() - escapeBase));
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
        if (isEscapeAt(text, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace FileNameCodec
