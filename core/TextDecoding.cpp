#include "core/TextDecoding.h"

namespace {

void appendCharacter(QString &text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(char16_t(c));
    }
}

struct StringSink {
    QString &text;

    void character(char32_t c) { appendCharacter(text, c); }
    void asciiRun(const char *bytes, qsizetype count) { text += QLatin1StringView(bytes, count); }
};

} // namespace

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

char32_t simpleLower(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    if (QChar::isSurrogate(c) || c > QChar::LastValidCodePoint)
        return c;
    // QChar::toLower leaves alone the one letter whose full lower case is
    // two characters; its simple mapping is a plain 'i'.
    if (c == 0x0130)
        return U'i';
    return QChar::toLower(c);
}

SimpleLowerTable::SimpleLowerTable()
    : table_(0x10000)
{
    // Lower-casing stays within the plane, so every entry fits in 16 bits.
    for (char32_t c = 0; c < table_.size(); ++c)
        table_[c] = char16_t(simpleLower(c));
}

QString simpleLower(QStringView text)
{
    QString lowered;
    lowered.reserve(text.size());
    forEachCharacter(text, [&lowered](char32_t c) { appendCharacter(lowered, simpleLower(c)); });
    return lowered;
}

QString decodeText(QByteArrayView bytes)
{
    const EncodingMark mark = detectEncodingMark(bytes);
    QString text;
    text.reserve(bytes.size());
    StringSink sink{text};
    TextDecoder decoder(mark.encoding);
    decoder.feed(bytes.sliced(mark.length), sink);
    decoder.finish(sink);
    return text;
}
