/*
 * Whole buffers are decoded by running a ChunkDecoder over them into a sink that appends each
 * character to a QString. decodeText first picks the encoding from a byte order mark and drops the
 * mark's bytes. utf8ByteOffset drives a Utf8Decoder into a counting sink instead. encodeUtf8 is
 * the reverse of decodeUtf8, writing each escape back as its byte.
 */
#include "core/text/TextDecoding.h"

#include "core/text/ChunkDecoder.h"
#include "core/text/CodePoints.h"
#include "core/text/EscapedBytes.h"

#include <algorithm>

namespace {

struct StringSink {
    QString &text;

    void character(char32_t c) { appendCodePoint(text, c); }
    void asciiRun(const char *bytes, qsizetype count) { text += QLatin1StringView(bytes, count); }
};

QString decodeAs(TextEncoding encoding, QByteArrayView bytes)
{
    QString text;
    // Neither decoder yields more UTF-16 units than bytes: a four-byte sequence becomes two units,
    // and an escaped byte becomes one.
    text.reserve(bytes.size());
    StringSink sink{text};
    ChunkDecoder decoder(encoding);
    decoder.feed(bytes, sink);
    // Without finish, a sequence cut short at the end would be dropped rather than escaped byte by
    // byte.
    decoder.finish(sink);
    return text;
}

// Follows the text to the byte where a given character starts.
struct ByteOffsetSink {
    qint64 charactersLeft;
    qint64 offset = 0;

    void character(char32_t c)
    {
        // Once the count is reached, later characters are ignored, so the offset stays where the
        // wanted character starts: for "aé b" and 2, 'a' gives 1 and 'é' gives 3.
        if (charactersLeft == 0)
            return;
        --charactersLeft;
        offset += decodedUtf8Length(c);
    }

    void asciiRun(const char *, qsizetype count)
    {
        // A run may pass the wanted character, so only what is still needed is taken from it.
        const qint64 taken = std::min<qint64>(count, charactersLeft);
        charactersLeft -= taken;
        offset += taken;
    }
};

} // namespace

qint64 utf8ByteOffset(QByteArrayView bytes, qint64 characters)
{
    // A negative count is read as 0, which gives offset 0.
    ByteOffsetSink sink{std::max<qint64>(characters, 0)};
    Utf8Decoder decoder;
    decoder.feed(bytes, sink);
    decoder.finish(sink);
    return sink.offset;
}

EncodingMark detectEncodingMark(QByteArrayView head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LittleEndian, 2};
    if (head.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BigEndian, 2};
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

QByteArray encodeUtf8(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscapedByteAt(text, i))
            continue;
        // The text between escapes goes through toUtf8 in one piece; an escape such as U+DCE9
        // becomes the byte 0xE9.
        bytes.append(text.sliced(runStart, i - runStart).toUtf8());
        bytes.append(char(byteOfEscape(text.at(i).unicode())));
        runStart = i + 1;
    }
    bytes.append(text.sliced(runStart).toUtf8());
    return bytes;
}
