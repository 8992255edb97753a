/*
 * Tests the text decoders against fixed expected strings and against each other. decodeText turns
 * a whole buffer into a QString. ChunkDecoder and Utf8Decoder take the same bytes in pieces and
 * pass the result to a sink: StringSink builds text from it, and CountingSink only counts
 * characters. The faster helpers (countUtf8Characters, Utf8ByteOffsets, SurrogatePairs,
 * SimpleLowerTable) are each checked against a plainer way of computing the same thing. The GBK
 * CodePageDecoder runs on four threads at once, and each result is compared with a run on one
 * thread.
 */
#include "TextSamples.h"
#include "core/text/ChunkDecoder.h"
#include "core/text/CodePageDecoder.h"
#include "core/text/CodePoints.h"
#include "core/text/SimpleLower.h"
#include "core/text/SurrogatePairs.h"
#include "core/text/TextDecoding.h"
#include "core/text/Utf8ByteOffsets.h"
#include "core/text/Utf8CharacterCount.h"
#include "core/text/Utf8Decoder.h"

#include <QTest>

#include <thread>
#include <vector>

namespace {

// Counts the characters a decoder sends, whether they arrive one by one or as an ASCII run, so the
// total does not depend on how the decoder groups its output.
struct CountingSink {
    qint64 count = 0;

    void character(char32_t) { ++count; }
    // A run of length n adds n, since each ASCII byte is one character.
    void asciiRun(const char *, qsizetype length) { count += length; }
};

// Bytes of every value, the same at every run.
QByteArray scrambledBytes(qsizetype size)
{
    // The buffer is filled completely below, so it can start uninitialised.
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated exactly.
    quint32 state = 12345;
    for (char &byte : bytes) {
        // The state is updated with unsigned 32-bit arithmetic, so any overflow simply wraps.
        state = state * 1103515245 + 12345;
        // The shift keeps the state's upper bits, and the char conversion keeps the low eight of
        // those.
        byte = char(state >> 23);
    }
    return bytes;
}

struct StringSink {
    QString text;

    void character(char32_t c) { text += QString::fromUcs4(&c, 1); }
    // The decoder only hands ASCII bytes to asciiRun, and for those the Latin-1 reading gives the
    // same characters.
    void asciiRun(const char *bytes, qsizetype count) { text += QLatin1StringView(bytes, count); }
};

} // namespace

class TestTextDecoding : public QObject {
    Q_OBJECT

private slots:
    void decodeText_data();
    void decodeText();
    void decoderTakesAnySplit_data();
    void decoderTakesAnySplit();
    void nonAsciiAnywhereInALongRun();
    void characterCountAgreesWithDecoder_data();
    void characterCountAgreesWithDecoder();
    void simpleLower_data();
    void simpleLower();
    void byteOffsetsFromChunks_data();
    void byteOffsetsFromChunks();
    void surrogatePairsCountCharacters_data();
    void surrogatePairsCountCharacters();
    void codePageDecodersOnManyThreadsAgree();
};

void TestTextDecoding::byteOffsetsFromChunks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("chunk");
    const QByteArray mixed("gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x82\xAC \xF0\x9F\x98\x80 a\x80"
                           "b\xE2\x82"
                           "x\xC0\xFF end");
    // Chunk sizes 1, 2 and 3 cut multibyte sequences at every point, while 100 takes each sample
    // in a single chunk.
    for (const int chunk : {1, 2, 3, 100}) {
        QTest::addRow("ASCII, %d a chunk", chunk) << QByteArray("plain text") << chunk;
        QTest::addRow("multibyte and invalid, %d a chunk", chunk) << mixed << chunk;
        QTest::addRow("cut at the end, %d a chunk", chunk) << QByteArray("ab\xF0\x9F\x98") << chunk;
    }
}

// Noted chunk by chunk, each character's offset is the one counted over
// the whole text at once.
void TestTextDecoding::byteOffsetsFromChunks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, chunk);
    Utf8ByteOffsets offsets;
    // The last chunk is cut to the bytes that remain, so a size that does not divide the text
    // evenly never reads past its end.
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        offsets.feed(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(chunk, bytes.size() - at)));
    // finish is called after the last chunk, so a sequence left open at the end, as in the "cut at
    // the end" row, is settled before any offset is asked for.
    offsets.finish();
    // Character indexes run to size + 1, one past any possible character count, so lookups at or
    // beyond the end are compared as well.
    for (qint64 character = 0; character <= bytes.size() + 1; ++character)
        QCOMPARE(offsets.byteOffset(character), utf8ByteOffset(bytes, character));
}

void TestTextDecoding::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // QString() is null, but QString's equality treats null and empty as equal, so an empty result
    // also passes.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("plain") << "plain";
    QTest::newRow("multibyte") << QByteArray("gr\xC3\xBC\xC3\x9F"
                                             "e \xE2\x82\xAC")
                               << "grüße €";
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
    QTest::newRow("stray continuation") << QByteArray("a\x80"
                                                      "b")
                                        << "a" + lone(0xDC80) + "b";
    QTest::newRow("invalid lead bytes") << QByteArray("\xC0\xFF") << lone(0xDCC0) + lone(0xDCFF);
    QTest::newRow("cut by ASCII") << QByteArray("\xE2\x82"
                                                "x")
                                  << lone(0xDCE2) + lone(0xDC82) + "x";
    QTest::newRow("cut by a new lead") << QByteArray("\xE2\xE2\x82\xAC") << lone(0xDCE2) + "€";
    QTest::newRow("cut by the end") << QByteArray("a\xF0\x9F\x98") << "a" + lone(0xDCF0) + lone(0xDC9F) + lone(0xDC98);
    QTest::newRow("overlong") << QByteArray("\xE0\x80\xAF") << lone(0xDCE0) + lone(0xDC80) + lone(0xDCAF);
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << lone(0xDCED) + lone(0xDCA0) + lone(0xDC80);
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                    << lone(0xDCF4) + lone(0xDC90) + lone(0xDC80) + lone(0xDC80);
    QTest::newRow("highest code") << QByteArray("\xF4\x8F\xBF\xBF") << QStringLiteral("\U0010FFFF");
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "abc")
                                << "abc";
    QTest::newRow("UTF-8 mark only") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("half a UTF-8 mark") << QByteArray("\xEF\xBB") << lone(0xDCEF) + lone(0xDCBB);
    QTest::newRow("UTF-16LE") << utf16le(u"a\U0001F600b") << QStringLiteral("a\U0001F600b");
    QTest::newRow("UTF-16BE") << utf16be(u"a\U0001F600b") << QStringLiteral("a\U0001F600b");
    QTest::newRow("UTF-16 lone high") << utf16le(lone(0xD83D) + "x") << lone(0xD83D) + "x";
    QTest::newRow("UTF-16 lone high at end") << utf16be(QString("x") + lone(0xD83D)) << "x" + lone(0xD83D);
    QTest::newRow("UTF-16 lone low") << utf16le(lone(0xDE00) + "x") << lone(0xDE00) + "x";
    QTest::newRow("UTF-16 odd byte") << utf16le(u"ab") + 'c' << "ab" + lone(0xFFFD);
    QTest::newRow("UTF-16 mark only") << QByteArray("\xFF\xFE") << QString();
}

void TestTextDecoding::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    // The leading :: reaches the free decodeText function, which the slot of the same name would
    // otherwise hide.
    QCOMPARE(::decodeText(bytes), expected);
}

void TestTextDecoding::decoderTakesAnySplit_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("UTF-8") << QByteArray("a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80z");
    QTest::newRow("invalid UTF-8") << QByteArray("\xE2\x82"
                                                 "x\xF0\x9F\xE2\x82\xAC\x80\xFF");
    QTest::newRow("long ASCII runs") << QByteArray(100, 'a') + "\xC3\xBC" + QByteArray(70, 'b') + "\xE2\x82"
            + QByteArray(65, 'c');
    QTest::newRow("UTF-16LE") << utf16le(QStringLiteral("a\U0001F600") + lone(0xD83D) + "b") + 'c';
    QTest::newRow("UTF-16BE") << utf16be(QStringLiteral("\U0001F600") + lone(0xDE00) + "b");
}

// Cut into two chunks at every place, and fed byte by byte, the text is the
// one decodeText gives for the whole.
void TestTextDecoding::decoderTakesAnySplit()
{
    QFETCH(QByteArray, bytes);

    const QString whole = ::decodeText(bytes);
    // The mark is detected and removed here, so ChunkDecoder receives only the text after it, set
    // up with the encoding the mark names.
    const EncodingMark mark = detectEncodingMark(bytes.left(3));
    const QByteArrayView text = QByteArrayView(bytes).sliced(mark.length);
    // cut runs from 0 through size, so an empty first half and an empty second half are both
    // tested.
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        // A new decoder for each cut, so no state left over from one split can affect the next.
        ChunkDecoder decoder(mark.encoding);
        StringSink sink;
        decoder.feed(text.first(cut), sink);
        decoder.feed(text.sliced(cut), sink);
        decoder.finish(sink);
        QCOMPARE(sink.text, whole);
    }
    // One byte at a time leaves every multibyte sequence or UTF-16 unit open across several feed
    // calls.
    ChunkDecoder decoder(mark.encoding);
    StringSink sink;
    for (qsizetype i = 0; i < text.size(); ++i)
        decoder.feed(text.sliced(i, 1), sink);
    decoder.finish(sink);
    QCOMPARE(sink.text, whole);
}

// ASCII is skipped a word at a time: a character that is not ASCII is
// found at every place of a run, and a run that ends cut short.
void TestTextDecoding::nonAsciiAnywhereInALongRun()
{
    constexpr qsizetype runLength = 140;
    // at runs from 0 through 140 inclusive, so the inserted pair is placed at the very start, at
    // every inner position and at the very end.
    for (qsizetype at = 0; at <= runLength; ++at) {
        QByteArray bytes(runLength, 'a');
        bytes.insert(at, "\xC3\xBC");
        QString expected(runLength, u'a');
        expected.insert(at, u'\u00fc');
        QCOMPARE(::decodeText(bytes), expected);
        // The prefix is plain ASCII of length at, so this checks every run length from 0 to 140
        // that ends with the buffer.
        QCOMPARE(::decodeText(bytes.left(at)), QString(at, u'a'));
    }
}

void TestTextDecoding::characterCountAgreesWithDecoder_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QByteArray edges;
    for (const char *sequence :
         {"\xC2\x80", "\xDF\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\xA0\x80", "\xE0\x9F\xBF", "\xED\x9F\xBF",
          "\xED\xA0\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF0\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF",
          "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80\xBF", "\xE2\x82", "\xF0\x9F\x98"}) {
        // An 'a' follows each sequence, so every sequence, whether valid or not, is ended by an
        // ASCII byte.
        edges += sequence;
        edges += 'a';
    }
    // Three copies place the same sequences at different offsets within the buffer.
    QTest::newRow("each kind of sequence, valid or not") << edges + edges + edges;
    QTest::newRow("bytes of every value") << scrambledBytes(700);
    QTest::newRow("text with characters of every length") << QStringLiteral("Größe € 😀 naïve ĳ ").repeated(12).toUtf8();
    QTest::newRow("ASCII") << QByteArray(200, 'x');
    QTest::newRow("sequences cut by the end") << QByteArray(40, 'x') + "\xF0\x9F\x98";
}

// The count of every start of the text, each cut short where it ends, is the
// decoder's: so each place of a block, and each end of a sequence, is met.
void TestTextDecoding::characterCountAgreesWithDecoder()
{
    QFETCH(QByteArray, bytes);

    // Every prefix length from 0 through the full size is tried, so each prefix ends at a
    // different point inside or between sequences.
    for (qsizetype size = 0; size <= bytes.size(); ++size) {
        Utf8Decoder decoder;
        CountingSink sink;
        decoder.feed(bytes.first(size), sink);
        // finish lets the decoder account for a sequence the prefix cut off, so the count includes
        // it.
        decoder.finish(sink);
        QCOMPARE(countUtf8Characters(bytes.constData(), size, size), sink.count);
    }
}

void TestTextDecoding::simpleLower_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ASCII") << "Hello, World [@`{]"
                           << "hello, world [@`{]";
    QTest::newRow("Latin") << "ÄÖÜ É"
                           << "äöü é";
    QTest::newRow("Kelvin sign") << QStringLiteral("\u212A") << "k";
    QTest::newRow("Ohm sign") << QStringLiteral("\u2126") << QStringLiteral("\u03C9");
    QTest::newRow("capital I with dot") << QStringLiteral("\u0130") << "i";
    QTest::newRow("capital sharp s") << QStringLiteral("\u1E9E") << QStringLiteral("\u00DF");
    QTest::newRow("no final sigma") << "ΣΑΣ"
                                    << "σασ";
    QTest::newRow("outside the BMP") << QStringLiteral("\U00010400") << QStringLiteral("\U00010428");
    QTest::newRow("lone surrogates stay") << lone(0xDC80) + "A" + lone(0xD800) << lone(0xDC80) + "a" + lone(0xD800);
}

void TestTextDecoding::simpleLower()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // The :: prefix calls the free function, which this slot's own name would otherwise hide.
    QCOMPARE(::simpleLower(text), expected);

    // The table is tested one character at a time through forEachCharacter and must give the same
    // expected string as the whole-string function.
    const SimpleLowerTable table;
    QString tableLowered;
    forEachCharacter(text, [&](char32_t c) {
        const char32_t lowered = table(c);
        tableLowered += QString::fromUcs4(&lowered, 1);
    });
    QCOMPARE(tableLowered, expected);
}

void TestTextDecoding::surrogatePairsCountCharacters_data()
{
    QTest::addColumn<QString>("text");
    const QString pair = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("none") << QStringLiteral("plain text");
    QTest::newRow("at the start") << pair + QStringLiteral("ab");
    QTest::newRow("at the end") << QStringLiteral("ab") + pair;
    QTest::newRow("side by side and apart") << QStringLiteral("a") + pair + pair + QStringLiteral("bc") + pair + u'd';
    QTest::newRow("a lone high surrogate") << QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + pair;
}

// Positions and character counts agree with counting the code points.
void TestTextDecoding::surrogatePairsCountCharacters()
{
    QFETCH(QString, text);
    SurrogatePairs pairs;
    QList<qsizetype> characterStarts;
    // Steps by the number of UTF-16 units each code point takes, so i lands only on character
    // starts and pairs.add gets exactly the positions where a two-unit character begins.
    for (qsizetype unit = 0; unit < text.size(); unit += codePointAt(text, unit).units) {
        characterStarts.append(unit);
        if (codePointAt(text, unit).units == 2)
            pairs.add(unit);
    }
    // The end of the text is added as a final start, so positionAfter is also checked for the full
    // character count: for "ab" plus a pair the starts are 0, 1, 2 and then 4.
    characterStarts.append(text.size());
    for (qsizetype characters = 0; characters < characterStarts.size(); ++characters)
        QCOMPARE(pairs.positionAfter(characters), characterStarts[characters]);
    // Every unit from 0 through size is checked, including one between the two halves of a pair.
    for (qsizetype unit = 0; unit <= text.size(); ++unit) {
        qint64 counted = 0;
        forEachCharacter(QStringView(text).first(unit), [&counted](char32_t) { ++counted; });
        QCOMPARE(pairs.charactersBefore(unit), counted);
    }
}

// The macro only needs the class declared above, so the slot defined after it is still run.
QTEST_APPLESS_MAIN(TestTextDecoding)

// Decoders of one code page on several threads at once share its tables,
// made as they are first asked for: each thread reads every double-byte
// pair as a decoder alone does.
void TestTextDecoding::codePageDecodersOnManyThreadsAgree()
{
    QByteArray pairs;
    // Lead bytes 0x81 to 0xFE (126 values) and trail bytes 0x40 to 0xFE except 0x7F (190 values)
    // give 23,940 pairs, or 47,880 bytes.
    for (int lead = 0x81; lead <= 0xfe; ++lead) {
        for (int trail = 0x40; trail <= 0xfe; ++trail) {
            if (trail != 0x7f)
                pairs.append(char(lead)).append(char(trail));
        }
    }
    const int gbk = 936;
    // Each thread writes only to its own element, and the vector is sized before the threads
    // start, so no element moves while they run.
    std::vector<QString> decoded(4);
    std::vector<std::thread> threads;
    for (QString &text : decoded)
        threads.emplace_back([&pairs, &text] { text = CodePageDecoder(gbk).decode(pairs); });
    for (std::thread &thread : threads)
        thread.join();
    const QString alone = CodePageDecoder(gbk).decode(pairs);
    // Each two-byte pair must come out as exactly one UTF-16 unit, so the output is half as long
    // as the input.
    QCOMPARE(alone.size(), pairs.size() / 2);
    QCOMPARE(alone.first(2), QStringLiteral("丂丄"));
    for (const QString &text : decoded)
        QCOMPARE(text, alone);
}

#include "tst_textdecoding.moc"
