/*
 * Decodes a whole byte array at once through the chunked decoders, with a sink that appends each
 * character to a QString.
 */
#include "core/TextDecoding.h"

#include "core/CodePoints.h"
#include "core/TextDecoder.h"

namespace {

struct StringSink {
    QString &text;

    void character(char32_t c) { appendCodePoint(text, c); }
    void asciiRun(const char *bytes, qsizetype count) { text += QLatin1StringView(bytes, count); }
};

QString decodeAs(TextEncoding encoding, QByteArrayView bytes)
{
    QString text;
    // No byte sequence gives more UTF-16 units than it has bytes, so this one reservation is
    // enough.
    text.reserve(bytes.size());
    StringSink sink{text};
    TextDecoder decoder(encoding);
    decoder.feed(bytes, sink);
    // A sequence cut off by the end of the bytes becomes escaped characters here, and a lone
    // trailing UTF-16 byte becomes U+FFFD.
    decoder.finish(sink);
    return text;
}

} // namespace

EncodingMark detectEncodingMark(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LittleEndian, 2};
    if (head.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BigEndian, 2};
    // Without a mark the text is UTF-8 and no byte is skipped.
    return {TextEncoding::Utf8, 0};
}

QString decodeText(QByteArrayView bytes)
{
    const EncodingMark mark = detectEncodingMark(bytes);
    return decodeAs(mark.encoding, bytes.sliced(mark.length));
}

QString decodeUtf8(QByteArrayView bytes)
{
    return decodeAs(TextEncoding::Utf8, bytes);
}
