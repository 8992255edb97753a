// The occurrences of a text in the viewer's document, as the content test
// finds and counts them, and the job that looks for the next or previous
// one off the window's thread.
#include "TextSamples.h"
#include "core/document/DocumentIndex.h"
#include "core/search/DocumentSearch.h"
#include "core/text/SimpleLower.h"
#include "system/content/ContentTester.h"
#include "system/files/FileBlocks.h"
#include "system/files/FileBytes.h"
#include "system/files/TextSearchJob.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using Positions = QList<qint64>;

namespace {

// When case is ignored, the needle itself is lowered with simpleLower. The third field is left
// false; nothingForPatternsOrEmptyText sets it for its "a*b" query.
ContentQuery queryFor(const QString &text, bool ignoreCase)
{
    return {ignoreCase ? simpleLower(text) : text, ignoreCase, false};
}

// A file's bytes as the viewer reads them: its blocks through FileBlocks,
// indexed whole.
class FileDocument {
public:
    // The content goes to a temporary file, which is then opened through openRegularFile, so the
    // document's blocks come from the real descriptor. The index, though, is fed from the bytes in
    // memory.
    explicit FileDocument(const QByteArray &content)
    {
        QVERIFY(dir_.isValid());
        QFile file(dir_.filePath(QStringLiteral("text")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
        std::optional<OpenFile> opened = openRegularFile(QFile::encodeName(file.fileName()));
        QVERIFY(opened);
        file_ = std::make_shared<const FileDescriptor>(std::move(opened->file));
        // At most three bytes are passed, so content shorter than an encoding mark is not read
        // past its end.
        const EncodingMark mark = detectEncodingMark(content.first(std::min<qsizetype>(content.size(), 3)));
        auto index = std::make_shared<DocumentIndex>(mark);
        // The index is fed only the bytes after the mark, so positions start after it: the UTF-8
        // mark row expects 0 and 3, not 3 and 6.
        index->feed(QByteArrayView(content).sliced(mark.length));
        index->finish();
        document_ = PlainTextDocument(std::make_shared<FileBlocks>(file_, content.size()), index);
    }

    const PlainTextDocument &document() const { return document_; }
    // The content test's answer: the 1-based position of the first match.
    qint64 contentTest(const ContentQuery &query) const { return ContentTester(query).testFd(file_->get()).found; }

private:
    // Members are destroyed in reverse order, so the temporary folder outlives the document and
    // the descriptor.
    QTemporaryDir dir_;
    std::shared_ptr<const FileDescriptor> file_;
    PlainTextDocument document_;
};

// Serves a document's bytes from memory, so a document can exist while its index is still being
// fed (jobWaitsForTheIndex).
class MemoryBytes : public DocumentBytes {
public:
    explicit MemoryBytes(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }
    QByteArray read(qint64 offset, qint64 length) const override { return bytes_.mid(offset, length); }

private:
    QByteArray bytes_;
};

// Filler words without the needle, about `bytes` long, then `tail`.
QByteArray filler(qint64 bytes, const QByteArray &tail = {})
{
    // The line has multibyte letters, so character and byte positions differ in any document built
    // from it.
    const QByteArray line = "the quick brown fox jumps over the lazy dog, größe and café\n";
    // The filler holds only whole lines, so its length is at most `bytes`, rounded down to a
    // multiple of the line's byte length.
    return line.repeated(bytes / line.size()) + tail;
}

TextSearchJob::State waitFor(const TextSearchJob &job)
{
    // QTRY_VERIFY returns from its function on failure, so it runs inside a void lambda. The job
    // then gets up to 60 seconds to leave Running.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(job.state() != TextSearchJob::State::Running, 60000); }();
    return job.state();
}

} // namespace

class TestDocumentSearch : public QObject {
    Q_OBJECT
private slots:
    void occurrencesAreTheContentTests_data();
    void occurrencesAreTheContentTests();
    void occurrencesInARange();
    void nextAndPrevious_data();
    void nextAndPrevious();
    void farOccurrencesInRunsThatGrow();
    void nothingForPatternsOrEmptyText();
    void jobFindsAndSaysNotFound();
    void jobCancelsAtOnce();
    void jobWaitsForTheIndex();
    void blocksReadFromTwoThreads();
};

// The expected positions count characters, not bytes. A character outside the BMP, an undecodable
// byte and a UTF-16 surrogate pair each take one position, and CR-LF takes two. For example, the
// second "größe" in "größe café größe" is at 11.
void TestDocumentSearch::occurrencesAreTheContentTests_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<Positions>("expected");

    QTest::newRow("several") << QByteArray("one two one three one") << "one" << false << Positions{0, 8, 18};
    QTest::newRow("multibyte before") << QByteArray("größe café größe") << "größe" << false << Positions{0, 11};
    QTest::newRow("outside the BMP before") << QByteArray("😀x😀x") << "x" << false << Positions{1, 3};
    QTest::newRow("an escaped byte before") << QByteArray("a\xC3(x") << "x" << false << Positions{3};
    QTest::newRow("case counts") << QByteArray("Needle NEEDLE needle") << "needle" << false << Positions{14};
    QTest::newRow("case ignored") << QByteArray("Needle NEEDLE needle") << "needle" << true << Positions{0, 7, 14};
    QTest::newRow("case ignored, not ASCII") << QByteArray("GRÖSSE Größe größe") << "größe" << true << Positions{7, 13};
    QTest::newRow("overlapping") << QByteArray("aaaa") << "aa" << false << Positions{0, 1, 2};
    QTest::newRow("CR-LF lines") << QByteArray("x\r\nab\r\nab") << "ab" << false << Positions{3, 7};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "ab ab")
                                << "ab" << false << Positions{0, 3};
    QTest::newRow("UTF-16 LE") << utf16le(u"ab Ab ab") << "ab" << true << Positions{0, 3, 6};
    QTest::newRow("UTF-16 BE, a pair before") << utf16be(u"😀ab") << "ab" << false << Positions{1};
    // The last three rows place the needle so that it straddles
    // PlainTextDocument::maxSegmentChars.
    const qint64 cut = PlainTextDocument::maxSegmentChars;
    QTest::newRow("across a segment cut") << QByteArray(cut - 2, 'a') + "needle"
                                          << "needle" << false << Positions{cut - 2};
    QTest::newRow("across a cut, multibyte") << QByteArray("é").repeated(cut - 3) + "nädel"
                                             << "nädel" << true << Positions{cut - 3};
    QTest::newRow("UTF-16 across a cut") << utf16le(QString(cut - 1, u'z') + QStringLiteral("zap")) << "zap" << false
                                         << Positions{cut - 1};
    QTest::newRow("none") << QByteArray("nothing here") << "zzz" << false << Positions{};
}

void TestDocumentSearch::occurrencesAreTheContentTests()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(bool, ignoreCase);
    QFETCH(Positions, expected);
    const FileDocument file(content);
    const ContentQuery query = queryFor(text, ignoreCase);
    DocumentSearch search(query, file.document());
    const std::vector<qint64> found = search.occurrencesIn(0, file.document().length());
    QCOMPARE(Positions(found.begin(), found.end()), expected);
    // The content test reports the first match as a 1-based position, or 0 when there is none, so
    // it must agree with the first occurrence plus one.
    QCOMPARE(file.contentTest(query), expected.isEmpty() ? 0 : expected.first() + 1);
    // At each occurrence, the document's text over matchLength characters equals the needle,
    // ignoring case.
    for (const qint64 at : expected)
        QCOMPARE(simpleLower(file.document().text(at, search.matchLength())), simpleLower(text));
}

// What starts in the range, or before it and runs into it: a screen's.
void TestDocumentSearch::occurrencesInARange()
{
    const FileDocument file("ab ab ab ab");
    DocumentSearch search(queryFor(QStringLiteral("ab"), false), file.document());
    const std::vector<qint64> found = search.occurrencesIn(3, 9);
    QCOMPARE(Positions(found.begin(), found.end()), (Positions{3, 6}));
    QVERIFY(search.occurrencesIn(7, 9).empty());
}

// next finds only occurrences strictly after from, and previous only those strictly before. -1
// stands for none.
void TestDocumentSearch::nextAndPrevious_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("previous");

    // "one two one three one": at 0, 8 and 18; -1 for none.
    QTest::newRow("on the first") << qint64(0) << qint64(8) << qint64(-1);
    QTest::newRow("between") << qint64(5) << qint64(8) << qint64(0);
    QTest::newRow("on the second") << qint64(8) << qint64(18) << qint64(0);
    QTest::newRow("on the last") << qint64(18) << qint64(-1) << qint64(8);
    QTest::newRow("at the end") << qint64(21) << qint64(-1) << qint64(18);
}

void TestDocumentSearch::nextAndPrevious()
{
    QFETCH(qint64, from);
    QFETCH(qint64, next);
    QFETCH(qint64, previous);
    const FileDocument file("one two one three one");
    DocumentSearch search(queryFor(QStringLiteral("one"), false), file.document());
    QCOMPARE(search.next(from).value_or(-1), next);
    QCOMPARE(search.previous(from).value_or(-1), previous);
}

// The match at 0 is skipped by next(0), so the search has to cross about 12 MiB of filler.
// Positions count characters, so the expected one is the decoded length of the head, not its byte
// count.
void TestDocumentSearch::farOccurrencesInRunsThatGrow()
{
    const QByteArray head = "Needle " + filler(12 << 20, "a ");
    const FileDocument file(head + "NEEDLE at last " + filler(1 << 20));
    DocumentSearch search(queryFor(QStringLiteral("needle"), true), file.document());
    const qint64 far = QString::fromUtf8(head).size();
    QCOMPARE(search.next(0).value_or(-1), far);
    QCOMPARE(search.previous(file.document().length()).value_or(-1), far);
    QCOMPARE(search.previous(far).value_or(-1), 0);
}

// An empty needle and a pattern query both give a match length of 0 and find nothing, even from
// before the start.
void TestDocumentSearch::nothingForPatternsOrEmptyText()
{
    const FileDocument file("a*b a*b");
    for (const ContentQuery &query :
         {ContentQuery{QString(), false, false}, ContentQuery{QStringLiteral("a*b"), false, true}}) {
        DocumentSearch search(query, file.document());
        QCOMPARE(search.matchLength(), 0);
        QVERIFY(search.occurrencesIn(0, 7).empty());
        QVERIFY(!search.next(-1));
    }
}

// The needle closes the document, so it is found at length - 6. A forward search starting on it
// finds nothing, because next looks strictly after. Searching backward from the end finds it
// again, so one job can be started again after it has finished.
void TestDocumentSearch::jobFindsAndSaysNotFound()
{
    const FileDocument file(filler(3 << 20, "the needle"));
    TextSearchJob job;
    job.start(queryFor(QStringLiteral("needle"), false), file.document(), 0, TextSearchJob::Direction::Forward);
    QCOMPARE(waitFor(job), TextSearchJob::State::Found);
    QCOMPARE(job.found(), file.document().length() - 6);
    job.start(queryFor(QStringLiteral("needle"), false), file.document(), job.found(),
              TextSearchJob::Direction::Forward);
    QCOMPARE(waitFor(job), TextSearchJob::State::NotFound);
    job.start(queryFor(QStringLiteral("needle"), false), file.document(), file.document().length(),
              TextSearchJob::Direction::Backward);
    QCOMPARE(waitFor(job), TextSearchJob::State::Found);
    QCOMPARE(job.found(), file.document().length() - 6);
}

// A text never found in a large document: cancelled, or the job gone,
// the search stops at once.
void TestDocumentSearch::jobCancelsAtOnce()
{
    // The 24 MiB of filler never holds the needle, so the job is still Running when cancel is
    // called. cancel must leave it Idle before it returns. The second start is left running when
    // the job goes out of scope.
    const FileDocument file(filler(24 << 20));
    {
        TextSearchJob job;
        job.start(queryFor(QStringLiteral("größer"), true), file.document(), 0, TextSearchJob::Direction::Forward);
        QCOMPARE(job.state(), TextSearchJob::State::Running);
        job.cancel();
        QCOMPARE(job.state(), TextSearchJob::State::Idle);
        job.start(queryFor(QStringLiteral("größer"), true), file.document(), 0, TextSearchJob::Direction::Forward);
    }
}

// Forward, a search goes on as the document is indexed.
void TestDocumentSearch::jobWaitsForTheIndex()
{
    // The index holds only the head, which ends in "nee". A forward job must keep Running rather
    // than answer NotFound while the index is unfinished. Feeding the tail completes "needle"
    // across the feed boundary, at the head's character length minus 3.
    const QByteArray head = filler(1 << 20, "nee");
    const QByteArray tail = "dle and more\n";
    auto index = std::make_shared<DocumentIndex>(EncodingMark{});
    index->feed(head);
    const PlainTextDocument document(std::make_shared<const MemoryBytes>(head + tail), index);
    TextSearchJob job;
    job.start(queryFor(QStringLiteral("needle"), false), document, 0, TextSearchJob::Direction::Forward);
    QTest::qWait(50);
    QCOMPARE(job.state(), TextSearchJob::State::Running);
    index->feed(tail);
    index->finish();
    QCOMPARE(waitFor(job), TextSearchJob::State::Found);
    QCOMPARE(job.found(), QString::fromUtf8(head).size() - 3);
}

// The window draws while a search reads the same file's blocks.
void TestDocumentSearch::blocksReadFromTwoThreads()
{
    // The loop reads 100 characters at steps of 99991, wrapping at the document's length, for as
    // long as the job runs. Each read must come back non-empty while the job reads the same
    // blocks.
    const FileDocument file(filler(8 << 20, "needle"));
    TextSearchJob job;
    job.start(queryFor(QStringLiteral("needle"), false), file.document(), 0, TextSearchJob::Direction::Forward);
    for (qint64 at = 0; job.state() == TextSearchJob::State::Running; at = (at + 99991) % file.document().length())
        QVERIFY(!file.document().text(at, 100).isEmpty());
    QCOMPARE(waitFor(job), TextSearchJob::State::Found);
}

// There are no widgets, but the QTRY waits need an event loop, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestDocumentSearch)
#include "tst_documentsearch.moc"
