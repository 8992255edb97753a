// A plain-text file shown while it is indexed on a thread: the caret set
// before the index reaches it, the file cut short, grown or replaced
// meanwhile, the viewer closed before the end, files that cannot be read.
#include "TextSamples.h"
#include "system/files/FileBlocks.h"
#include "system/files/ReadAt.h"
#include "widgets/PlainTextFile.h"
#include "widgets/PlainTextView.h"
#include "widgets/RichTextBox.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 atOnce = PlainTextFile::indexedAtOnce;

// Lines of about 20 bytes, `bytes` of them at least.
QByteArray linesOf(qint64 bytes)
{
    return numberedLines(0, int(bytes / 10));
}

void writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    QVERIFY(file.open(mode));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file shown in a view while the test lets its index go on one read at
// a time.
class GatedFile {
public:
    explicit GatedFile(const QString &path)
        : path_(path)
    {
        std::optional<OpenFile> opened = openRegularFile(QFile::encodeName(path));
        if (!opened)
            qFatal("cannot open %s", qPrintable(path));
        const int fd = opened->file.get();
        // The first reads come before the file is shown.
        gate_.release(int(PlainTextFile::indexedAtOnce / TextIndexJob::readBytes));
        file_ = std::make_unique<PlainTextFile>(std::move(*opened), QFile::encodeName(path),
                                                [this, fd](qint64 offset, char *buffer, qsizetype capacity) {
                                                    // Never for ever, should a test fail to open the gate.
                                                    gate_.tryAcquire(1, 60000);
                                                    return readAt(fd, offset, buffer, capacity);
                                                });
        QObject::connect(file_.get(), &PlainTextFile::indexed, &view_, &PlainTextView::documentGrew);
        view_.resize(400, 300);
        view_.setDocument(file_->document());
    }

    ~GatedFile()
    {
        gate_.release(1 << 20);
        file_.reset();
    }

    PlainTextFile &file() { return *file_; }
    PlainTextView &view() { return view_; }
    const PlainTextDocument &document() { return file_->document(); }
    // Lets `reads` more reads of the file through.
    void open(int reads) { gate_.release(reads); }
    // Lets `reads` more reads through, waits until they are indexed and
    // brings the view up to date at once, as the file's notice would soon.
    bool letThrough(int reads, qint64 indexedBytes)
    {
        open(reads);
        if (!QTest::qWaitFor([&] { return document().index().indexedBytes() == indexedBytes; }))
            return false;
        view_.documentGrew();
        return true;
    }

private:

    QString path_;
    QSemaphore gate_;
    PlainTextView view_;
    std::unique_ptr<PlainTextFile> file_;
};

constexpr qint64 readBytes = TextIndexJob::readBytes;

// Every segment shows the file's text at its place, or less of it where
// the bytes could not be had, but never other text.
void verifyNoWrongText(const PlainTextDocument &document, const QString &original)
{
    for (qsizetype i = 0; i < document.segmentCount(); ++i) {
        const QString text = document.segmentText(i);
        QVERIFY2(QStringView(original).sliced(document.segmentStart(i)).startsWith(text),
                 qPrintable(QStringLiteral("segment %1: %2").arg(i).arg(text.left(40))));
    }
}

} // namespace

class TestPlainTextFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void caretWaitsForTheIndexOnly();
    void fileCutShortWhileIndexed_data();
    void fileCutShortWhileIndexed();
    void fileGrownWhileIndexedIsOffered();
    void replacedFileKeepsItsText();
    void closingStopsTheIndexAtOnce();
    void indexedByTwoReadersAsByOne();
    void fileThatTellsNoSizeIsReadToItsEnd();
    void filesThatCannotBeReadSaySo_data();
    void filesThatCannotBeReadSaySo();
    void pathLongerThanTheSystemTakes();

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

void TestPlainTextFile::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

// A match in the fourth of five blocks: the caret lands on it once the
// index reaches it, before the last block is read.
void TestPlainTextFile::caretWaitsForTheIndexOnly()
{
    const QString path = folder_->filePath(QStringLiteral("lines.txt"));
    const QByteArray bytes = linesOf(atOnce + 4 * readBytes);
    writeFile(path, bytes);
    const qint64 target = atOnce + 2 * readBytes + 100;
    GatedFile shown(path);
    QVERIFY(shown.file().indexing());

    shown.view().setSelection(target, 5);
    QCOMPARE(shown.view().caretPosition(), 0);
    QVERIFY(shown.letThrough(1, atOnce + readBytes));
    QCOMPARE(shown.view().caretPosition(), 0);
    QVERIFY(shown.letThrough(2, atOnce + 3 * readBytes));
    QTRY_COMPARE(shown.view().caretPosition(), target + 5);
    QCOMPARE(shown.view().selectionStart(), target);
    QVERIFY(shown.file().indexing());
    QCOMPARE(shown.view().selectedText(), QString::fromLatin1(bytes.mid(target, 5)));
    QVERIFY(!shown.view().caretRect().isEmpty());
}

void TestPlainTextFile::fileCutShortWhileIndexed_data()
{
    QTest::addColumn<qint64>("cutTo");
    QTest::addColumn<QByteArray>("writtenAfter");

    QTest::newRow("to nothing") << qint64(0) << QByteArray();
    QTest::newRow("within the indexed part") << atOnce / 2 << QByteArray();
    QTest::newRow("and written anew") << qint64(0) << QByteArray(atOnce / 2, 'X');
}

// What was indexed stays; no text is shown from the file as it is now.
void TestPlainTextFile::fileCutShortWhileIndexed()
{
    QFETCH(qint64, cutTo);
    QFETCH(QByteArray, writtenAfter);

    const QString path = folder_->filePath(QStringLiteral("log.txt"));
    const QByteArray bytes = linesOf(atOnce + 2 * readBytes);
    writeFile(path, bytes);
    GatedFile shown(path);
    const qsizetype segmentsIndexed = shown.document().segmentCount();

    QVERIFY(::truncate(QFile::encodeName(path).constData(), cutTo) == 0);
    writeFile(path, writtenAfter, QIODevice::Append);
    shown.letThrough(2, shown.document().index().indexedBytes());
    QTRY_COMPARE(shown.file().change(), PlainTextFile::Change::Changed);
    QVERIFY(!shown.file().indexing());
    QVERIFY(shown.document().segmentCount() >= segmentsIndexed);
    verifyNoWrongText(shown.document(), QString::fromLatin1(bytes));
    shown.view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view()));
    shown.view().setSelection(shown.document().length(), 0);
    shown.view().repaint();
}

// The index goes as far as the file went when opened; what comes after is
// offered, and taken in without moving the screen.
void TestPlainTextFile::fileGrownWhileIndexedIsOffered()
{
    const QString path = folder_->filePath(QStringLiteral("growing.txt"));
    const QByteArray bytes = linesOf(atOnce + readBytes) + "\xE2\x82";
    writeFile(path, bytes);
    GatedFile shown(path);
    shown.view().setSelection(1000, 0);
    const qsizetype topBefore = shown.view().firstVisibleSegment();

    const QByteArray appended = QByteArray("\xAC") + numberedLines(1, 100000);
    writeFile(path, appended, QIODevice::Append);
    QVERIFY(shown.letThrough(2, bytes.size()));
    QTRY_VERIFY(!shown.file().indexing());
    shown.file().checkFile();
    QCOMPARE(shown.file().change(), PlainTextFile::Change::Grown);
    QCOMPARE(shown.document().length(), decodeText(bytes).size());

    shown.open(100);
    shown.file().showNewBytes();
    QTRY_VERIFY(!shown.file().indexing());
    QCOMPARE(shown.file().change(), PlainTextFile::Change::None);
    const QString whole = decodeText(bytes + appended);
    QCOMPARE(shown.document().length(), whole.size());
    QCOMPARE(shown.document().text(), whole);
    QCOMPARE(shown.view().firstVisibleSegment(), topBefore);
    QCOMPARE(shown.view().caretPosition(), 1000);
}

// A file replaced under its name is still shown as it was read.
void TestPlainTextFile::replacedFileKeepsItsText()
{
    const QString path = folder_->filePath(QStringLiteral("rotated.log"));
    const QByteArray bytes = linesOf(4096);
    writeFile(path, bytes);
    GatedFile shown(path);
    QVERIFY(QFile::rename(path, path + QStringLiteral(".1")));
    writeFile(path, QByteArray(bytes.size(), 'X'));
    shown.file().checkFile();
    QCOMPARE(shown.file().change(), PlainTextFile::Change::Changed);
    QCOMPARE(shown.document().text(), QString::fromLatin1(bytes));
}

// A file too big to index in the test's time: closing the viewer must not
// wait for its end.
void TestPlainTextFile::closingStopsTheIndexAtOnce()
{
    const QString path = folder_->filePath(QStringLiteral("sparse.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 40));
    }
    auto box = std::make_unique<RichTextBox>();
    QVERIFY(box->setFilename(path));
    QVERIFY(box->plainTextFile()->indexing());
    box.reset();
}

// A file big enough for a second reader: short lines, long ones, others
// with accents, a block of them all ASCII and the next not. The index is
// that of the whole text decoded at once.
void TestPlainTextFile::indexedByTwoReadersAsByOne()
{
    const QString path = folder_->filePath(QStringLiteral("big.txt"));
    QByteArray bytes;
    for (int block = 0; bytes.size() < atOnce + 3 * TextIndexJob::secondReaderFrom; ++block) {
        QByteArray lines = numberedLines(block * 1000, block * 1000 + 999) + QByteArray(20000 + block, 'L') + '\n';
        if (block % 3 == 0)
            lines.replace("line", "liné");
        bytes += lines;
    }
    writeFile(path, bytes);
    std::optional<OpenFile> opened = openRegularFile(QFile::encodeName(path));
    QVERIFY(opened);
    PlainTextFile file(std::move(*opened), QFile::encodeName(path));
    QTRY_VERIFY(!file.indexing());
    QCOMPARE(file.change(), PlainTextFile::Change::None);

    const PlainTextDocument whole(bytes);
    const PlainTextDocument &shown = file.document();
    QCOMPARE(shown.length(), whole.length());
    QCOMPARE(shown.segmentCount(), whole.segmentCount());
    for (qsizetype i = 0; i < whole.segmentCount(); ++i) {
        QCOMPARE(shown.segmentStart(i), whole.segmentStart(i));
        QCOMPARE(shown.segmentEndsLine(i), whole.segmentEndsLine(i));
    }
    QCOMPARE(shown.text(), decodeText(bytes));
}

void TestPlainTextFile::fileThatTellsNoSizeIsReadToItsEnd()
{
    RichTextBox box;
    QVERIFY(box.setFilename(QStringLiteral("/proc/self/status")));
    QTRY_VERIFY(!box.plainTextFile()->indexing());
    QVERIFY(box.Text().startsWith(QStringLiteral("Name:")));
    QVERIFY(box.Text().contains(QStringLiteral("\nVmRSS:")));
    QCOMPARE(box.plainTextFile()->change(), PlainTextFile::Change::None);
}

void TestPlainTextFile::filesThatCannotBeReadSaySo_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing.txt");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
}

void TestPlainTextFile::filesThatCannotBeReadSaySo()
{
    QFETCH(QString, name);

    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(::mkfifo(QFile::encodeName(folder_->filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
    const QString shownBefore = folder_->filePath(QStringLiteral("shown.txt"));
    writeFile(shownBefore, "text shown before");
    RichTextBox box;
    QVERIFY(box.setFilename(shownBefore));
    QVERIFY(!box.setFilename(folder_->filePath(name)));
    QCOMPARE(box.Text(), QString());
    QVERIFY(!box.plainTextView()->message().isEmpty());
    QVERIFY(box.setFilename(shownBefore));
    QVERIFY(box.plainTextView()->message().isEmpty());
}

// Opened folder by folder, as the search reaches it.
void TestPlainTextFile::pathLongerThanTheSystemTakes()
{
    const QByteArray name(200, 'd');
    // Each folder open in the one before; the tree is too deep for
    // QTemporaryDir to remove by its paths.
    std::vector<int> folders{::open(QFile::encodeName(folder_->path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    const auto removeTree = qScopeGuard([&] {
        ::unlinkat(folders.back(), "deep.txt", 0);
        for (std::size_t i = folders.size() - 1; i > 0; --i) {
            ::close(folders[i]);
            ::unlinkat(folders[i - 1], name.constData(), AT_REMOVEDIR);
        }
        ::close(folders.front());
    });
    QVERIFY(folders.back() >= 0);
    QByteArray path = QFile::encodeName(folder_->path());
    while (path.size() <= PATH_MAX) {
        QVERIFY(::mkdirat(folders.back(), name.constData(), 0700) == 0);
        folders.push_back(::openat(folders.back(), name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        QVERIFY(folders.back() >= 0);
        path += '/' + name;
    }
    const int file = ::openat(folders.back(), "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(file >= 0);
    QCOMPARE(::write(file, "deep text", 9), 9);
    ::close(file);

    RichTextBox box;
    QVERIFY(box.setFilename(QFile::decodeName(path + "/deep.txt")));
    QCOMPARE(box.Text(), QStringLiteral("deep text"));
}

QTEST_MAIN(TestPlainTextFile)

#include "tst_plaintextfile.moc"
