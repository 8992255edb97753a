// The naming and answering rules of the file operations, which touch no
// file system.
#include "core/files/FileOperationRules.h"

#include <QTest>

using namespace FileOperationRules;

class TestFileOperationRules : public QObject {
    Q_OBJECT
private slots:
    void freeName_data();
    void freeName();
    void hiddenWorkNames_data();
    void hiddenWorkNames();
    void partialNamesRecognised_data();
    void partialNamesRecognised();
    void sameOrInside_data();
    void sameOrInside();
    void standingAnswer_data();
    void standingAnswer();
};

void TestFileOperationRules::freeName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QList<QByteArray>>("taken");
    QTest::addColumn<QByteArray>("expected");
    // A 251-byte stem plus ".txt" makes a 255-byte name. Adding " (2)" must therefore cost the
    // stem four bytes: 247 + 8 = 255.
    const QByteArray longStem(251, 'x');
    const QByteArray longUtf8 = QString(125, QChar(0xe9)).toUtf8(); // 250 bytes
    // The expected names show the rule: " (n)", starting at 2, goes in front of the last dot of a
    // file name.
    QTest::newRow("extension") << QByteArray("a.txt") << false << QList<QByteArray>{} << QByteArray("a (2).txt");
    QTest::newRow("counts past taken") << QByteArray("a.txt") << false << QList<QByteArray>{"a (2).txt", "a (3).txt"}
                                       << QByteArray("a (4).txt");
    QTest::newRow("no extension") << QByteArray("README") << false << QList<QByteArray>{} << QByteArray("README (2)");
    // A single leading dot is not an extension, so the counter goes at the end.
    QTest::newRow("leading dot") << QByteArray(".profile") << false << QList<QByteArray>{}
                                 << QByteArray(".profile (2)");
    QTest::newRow("last dot") << QByteArray("a.tar.gz") << false << QList<QByteArray>{} << QByteArray("a.tar (2).gz");
    // For a folder every dot belongs to the name, so the counter is simply appended.
    QTest::newRow("folder keeps dots") << QByteArray("v1.2") << true << QList<QByteArray>{} << QByteArray("v1.2 (2)");
    // An existing " (2)" is not read and raised; a fresh counter is added after it.
    QTest::newRow("counter is not reused")
        << QByteArray("a (2).txt") << false << QList<QByteArray>{} << QByteArray("a (2) (2).txt");
    // The name is handled as bytes, so a byte that is not valid UTF-8 passes through unchanged.
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("caf\xe9.txt") << false << QList<QByteArray>{} << QByteArray("caf\xe9 (2).txt");
    QTest::newRow("longest name shortened")
        << longStem + ".txt" << false << QList<QByteArray>{} << QByteArray(247, 'x') + " (2).txt";
    // longUtf8 plus ".txt" is 254 bytes. With " (2)" added, the stem may keep at most 247 bytes,
    // but that odd count would split a two-byte character. It keeps 246 bytes (123 whole
    // characters), and the result is 254 bytes.
    QTest::newRow("never cuts a UTF-8 sequence")
        << longUtf8 + ".txt" << false << QList<QByteArray>{} << longUtf8.left(246) + " (2).txt";
}

void TestFileOperationRules::freeName()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, isFolder);
    QFETCH(QList<QByteArray>, taken);
    QFETCH(QByteArray, expected);
    // The original name counts as taken, just as it would if it were already in the destination,
    // so numbering starts at 2. The taken list adds names that push the counter further.
    const auto isTaken = [&](const QByteArray &candidate) { return candidate == name || taken.contains(candidate); };
    const QByteArray result = FileOperationRules::freeName(name, isFolder, isTaken);
    QCOMPARE(result, expected);
    // Besides matching exactly, every result must fit within maxNameLength.
    QVERIFY(result.size() <= maxNameLength);
}

void TestFileOperationRules::hiddenWorkNames_data()
{
    QTest::addColumn<bool>("aside");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");
    // A work name is a dot, the name, a tag telling partial from set-aside, and the token passed
    // in.
    QTest::newRow("partial") << false << QByteArray("a.txt") << QByteArray(".a.txt.tarn-partial-Ab12Cd");
    QTest::newRow("set aside") << true << QByteArray("docs") << QByteArray(".docs.tarn-replaced-Ab12Cd");
    // The tag and token ".tarn-partial-Ab12Cd" take 20 bytes and the leading dot takes one. The
    // 255-byte name is therefore cut to 234 bytes: 1 + 234 + 20 = 255.
    QTest::newRow("partial, longest name")
        << false << QByteArray(255, 'n') << '.' + QByteArray(234, 'n') + ".tarn-partial-Ab12Cd";
}

void TestFileOperationRules::hiddenWorkNames()
{
    QFETCH(bool, aside);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);
    const QByteArray result = aside ? setAsideName(name, "Ab12Cd") : partialName(name, "Ab12Cd");
    QCOMPARE(result, expected);
    QVERIFY(result.size() <= maxNameLength);
}

// Only names of this form are removed as work left by a crash.
void TestFileOperationRules::partialNamesRecognised_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("partial");
    // Names made by partialName must be recognised, including the cut longest one. Each other row
    // breaks one part: no leading dot, a five-character token, a dot in the token, the set-aside
    // tag, or nothing before the tag.
    QTest::newRow("made") << partialName("a.txt", "Ab12Cd") << true;
    QTest::newRow("made, longest name") << partialName(QByteArray(255, 'n'), "Ab12Cd") << true;
    QTest::newRow("not hidden") << QByteArray("a.txt.tarn-partial-Ab12Cd") << false;
    QTest::newRow("token short") << QByteArray(".a.txt.tarn-partial-Ab12C") << false;
    QTest::newRow("token with a dot") << QByteArray(".a.txt.tarn-partial-Ab.2Cd") << false;
    QTest::newRow("set aside") << setAsideName("docs", "Ab12Cd") << false;
    QTest::newRow("tag alone") << QByteArray(".tarn-partial-Ab12Cd") << false;
}

void TestFileOperationRules::partialNamesRecognised()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, partial);
    QCOMPARE(isPartialName(name), partial);
}

void TestFileOperationRules::sameOrInside_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("inside");
    // Containment goes by whole path components. "/a/bc" starts with the bytes "/a/b" but is not
    // inside it, while "/" holds every absolute path.
    QTest::newRow("same") << QByteArray("/a/b") << QByteArray("/a/b") << true;
    QTest::newRow("below") << QByteArray("/a/b/c/d") << QByteArray("/a/b") << true;
    QTest::newRow("name prefix only") << QByteArray("/a/bc") << QByteArray("/a/b") << false;
    QTest::newRow("above") << QByteArray("/a") << QByteArray("/a/b") << false;
    QTest::newRow("root holds all") << QByteArray("/x") << QByteArray("/") << true;
}

void TestFileOperationRules::sameOrInside()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QFETCH(bool, inside);
    QCOMPARE(isSameOrInside(path, folder), inside);
}

void TestFileOperationRules::standingAnswer_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("forAll");
    QTest::addColumn<bool>("stands");
    // An answer stands only when it was given for all. Cancel never stands, even with forAll set,
    // so the next conflict asks again.
    QTest::newRow("once") << int(ConflictChoice::Replace) << false << false;
    QTest::newRow("for all") << int(ConflictChoice::KeepBoth) << true << true;
    QTest::newRow("cancel never stands") << int(ConflictChoice::Cancel) << true << false;
}

void TestFileOperationRules::standingAnswer()
{
    QFETCH(int, choice);
    QFETCH(bool, forAll);
    QFETCH(bool, stands);
    StandingAnswer<ConflictChoice> standing;
    standing.record({ConflictChoice(choice), forAll});
    // choice() is empty while no answer stands; otherwise it holds the recorded choice.
    QCOMPARE(standing.choice().has_value(), stands);
    if (stands)
        QCOMPARE(int(*standing.choice()), choice);
}

// Runs without a GUI application, since these rules show no dialogs.
QTEST_GUILESS_MAIN(TestFileOperationRules)
#include "tst_fileoperationrules.moc"
