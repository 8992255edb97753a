/*
 * Decodes the bytes of one code page into QString text. The constructor looks up the page's entry
 * and builds two tables: the byte length each lead byte announces, and the character of each
 * single byte. decode walks the bytes sequence by sequence. A sequence that is whole goes to
 * appendSequence, which uses the single-byte table, Qt's UTF-8 decoder or the shared pair rows of
 * CodePageTables. A sequence cut short by a byte that cannot trail becomes U+FFFD.
 */
#include "core/text/CodePageDecoder.h"

#include "core/text/CodePageTables.h"

#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr char16_t replacement = 0xFFFD;

enum class Decoding { Iconv, Latin1, Utf8 };

struct LeadRange {
    uchar first;
    uchar last;
};

struct CodePageEntry {
    int codePage;
    const char *iconvName;
    Decoding decoding;
    std::initializer_list<LeadRange> leadBytes;
};

// Each range marks lead bytes that take one trail byte. Entries without an iconv name build no
// CodePageTables.
const CodePageEntry codePages[] = {
    {437, "CP437", Decoding::Iconv, {}},
    {850, "CP850", Decoding::Iconv, {}},
    {866, "CP866", Decoding::Iconv, {}},
    {874, "CP874", Decoding::Iconv, {}},
    {932, "CP932", Decoding::Iconv, {{0x81, 0x9f}, {0xe0, 0xfc}}},
    {936, "CP936", Decoding::Iconv, {{0x81, 0xfe}}},
    {949, "CP949", Decoding::Iconv, {{0x81, 0xfe}}},
    {950, "CP950", Decoding::Iconv, {{0x81, 0xfe}}},
    {1250, "CP1250", Decoding::Iconv, {}},
    {1251, "CP1251", Decoding::Iconv, {}},
    {1252, "CP1252", Decoding::Iconv, {}},
    {1253, "CP1253", Decoding::Iconv, {}},
    {1254, "CP1254", Decoding::Iconv, {}},
    {1255, "CP1255", Decoding::Iconv, {}},
    {1256, "CP1256", Decoding::Iconv, {}},
    {1257, "CP1257", Decoding::Iconv, {}},
    {1258, "CP1258", Decoding::Iconv, {}},
    {1361, "CP1361", Decoding::Iconv, {{0x84, 0xd3}, {0xd8, 0xde}, {0xe0, 0xf9}}},
    {10000, "MACINTOSH", Decoding::Iconv, {}},
    // Mac Japanese is Shift-JIS with a few symbols of its own, which iconv lacks.
    {10001, "SHIFT_JIS", Decoding::Iconv, {{0x81, 0x9f}, {0xe0, 0xfc}}},
    {28591, nullptr, Decoding::Latin1, {}},
    {65001, nullptr, Decoding::Utf8, {}},
};

// An unknown number resolves to the fallback entry. The recursion ends there, since 1252 is in the
// table.
const CodePageEntry &entryFor(int codePage)
{
    const auto known = std::find_if(std::begin(codePages), std::end(codePages),
                                    [codePage](const CodePageEntry &entry) { return entry.codePage == codePage; });
    if (known != std::end(codePages))
        return *known;
    return entryFor(CodePageDecoder::fallbackCodePage);
}

// 0xC0, 0xC1, bytes from 0xF5 up and continuation bytes start no valid sequence, so they count as
// one byte.
int utf8SequenceLength(uchar lead)
{
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 1;
}

} // namespace

int CodePageDecoder::supportedCodePage(int codePage)
{
    return entryFor(codePage).codePage;
}

CodePageDecoder::CodePageDecoder(int codePage)
{
    const CodePageEntry &entry = entryFor(codePage);
    utf8_ = entry.decoding == Decoding::Utf8;
    if (entry.decoding == Decoding::Iconv)
        tables_ = &CodePageTables::of(entry.iconvName);
    // Every byte starts at length 1, and the ranges then raise the leads to 2. For example, page
    // 932 marks 0x81..0x9F and 0xE0..0xFC. UTF-8 then overwrites the whole table with its own
    // lengths.
    sequenceLengths_.fill(1);
    for (const LeadRange range : entry.leadBytes)
        std::fill(sequenceLengths_.begin() + range.first, sequenceLengths_.begin() + range.last + 1, 2);
    if (utf8_) {
        for (int byte = 0; byte < 256; ++byte)
            sequenceLengths_[byte] = quint8(utf8SequenceLength(uchar(byte)));
    }
    // Must run after the lengths are set, because it reads them to give every lead byte U+FFFD as
    // a single byte.
    fillSingleBytes();
}

CodePageDecoder::~CodePageDecoder() = default;

bool CodePageDecoder::isTrailByte(uchar byte) const
{
    if (utf8_)
        return byte >= 0x80 && byte <= 0xbf;
    // On double-byte pages a trail byte is any of 0x40..0xFE except 0x7F.
    return byte >= 0x40 && byte != 0x7f && byte != 0xff;
}

void CodePageDecoder::appendSequence(QByteArrayView sequence, QString &text)
{
    if (sequence.size() == 1) {
        text += QChar(singleByte(uchar(sequence[0])));
    } else if (utf8_) {
        // A fresh decoder for each whole sequence, so no state from another sequence carries in.
        QStringDecoder decoder(QStringDecoder::Utf8);
        text += decoder.decode(sequence);
    } else if (sequence.size() == 2) {
        text += QChar(pairRow(uchar(sequence[0]))[uchar(sequence[1])]);
    } else {
        text += QChar(replacement);
    }
}

QString CodePageDecoder::decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    // Example on page 932: bytes 0x82 0x41 have length 2 and a valid trail, so they go to
    // appendSequence as a pair. Bytes 0x82 0x20 stop at 0x20, so end - at is 1, not 2; U+FFFD is
    // appended and decoding resumes at 0x20 as a byte of its own.
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = sequenceLength(uchar(bytes[at]));
        qsizetype end = at + 1;
        while (end < at + length && end < bytes.size() && isTrailByte(uchar(bytes[end])))
            ++end;
        if (end - at == length)
            appendSequence(bytes.sliced(at, length), text);
        else
            text += QChar(replacement);
        at = end;
    }
    return text;
}

// A page without a converter of its own is Latin-1.
void CodePageDecoder::fillSingleBytes()
{
    for (int byte = 0; byte < 256; ++byte) {
        // A lead alone is a cut sequence, so it maps to U+FFFD. In UTF-8 every byte from 0x80 up
        // does too, since only whole multi-byte sequences decode.
        if (sequenceLength(uchar(byte)) != 1 || (utf8_ && byte >= 0x80))
            singleBytes_[byte] = replacement;
        else
            singleBytes_[byte] = tables_ ? tables_->singleBytes()[byte] : char16_t(byte);
    }
}

const CodePageDecoder::Row &CodePageDecoder::pairRow(uchar lead)
{
    // Without tables (Latin-1, UTF-8), every pair is U+FFFD. The row is built once, on first use.
    static const Row undefined = [] {
        Row row;
        row.fill(replacement);
        return row;
    }();
    return tables_ ? tables_->pairRow(lead) : undefined;
}
