// The folder list, the file list and the names they hand out.
#include "TestTree.h"
#include "core/criteria/NamePattern.h"
#include "system/files/FileNameCodec.h"
#include "system/walk/DirList.h"
#include "system/walk/FileList.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives each listed folder's last path component so rows can be compared by name; it walks indexes
// from 0 to ListCount()-1, so the entry at -1, which the folder test shows is the listed folder
// itself, is never included.
QStringList folderNames(const DirList &list)
{
    QStringList names;
    for (qsizetype i = 0; i < list.ListCount(); ++i)
        names << QFileInfo(list.List(i)).fileName();
    return names;
}

// The file list is pointed at the folder first, because it only reads the folder a setPath names;
// List(i) already returns bare names, so they are taken as they are.
QStringList fileNames(FileList &list, const QString &folder)
{
    list.setPath(folder);
    QStringList names;
    for (qsizetype i = 0; i < list.ListCount(); ++i)
        names << list.List(i);
    return names;
}

} // namespace

class TestFileLists : public QObject {
    Q_OBJECT
private slots:
    void fileNameRoundTrip_data();
    void fileNameRoundTrip();
    void displayTextShowsBadBytes();
    void namePattern_data();
    void namePattern();
    void listsFoldersSortedWithoutHiddenOrLinks();
    void listsRegularFilesOnly();
    void hiddenNamesListedOnRequest_data();
    void hiddenNamesListedOnRequest();
    void changedHiddenRuleReadsAgain();
    void backingUpReusesTheListingOfTheWayDown();
    void missingFolderIsRefused();
    void typedPathsAreReadLikeTheShell();
    void fileListFollowsPatternAndRefresh();
    void fileFactsOfGoneFile();
    void pseudoFileSystemsAreEnteredOnlyFromInside();
};

// Rows cover valid UTF-8, including a four-byte character, and several byte runs that are not
// valid UTF-8; each must come back byte for byte.
void TestFileLists::fileNameRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("report.txt");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac.txt");
    QTest::newRow("non-BMP") << QByteArray("\xf0\x9f\x98\x80.txt");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.txt");
    QTest::newRow("lone continuation") << QByteArray("a\x80z");
    QTest::newRow("truncated sequence") << QByteArray("x\xe2\x82");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80");
    QTest::newRow("bad byte after non-BMP") << QByteArray("\xf0\x90\x82\x80\xff");
}

void TestFileLists::fileNameRoundTrip()
{
    QFETCH(QByteArray, bytes);
    // Decoding must keep every byte, valid or not, so that encoding the decoded name gives back
    // exactly the name on disk.
    QCOMPARE(FileNameCodec::encode(FileNameCodec::decode(bytes)), bytes);
}

void TestFileLists::displayTextShowsBadBytes()
{
    // A byte that is not valid UTF-8 appears in the display text as a replacement character, while
    // the valid characters around it are kept.
    QCOMPARE(FileNameCodec::displayText(FileNameCodec::decode("caf\xe9.txt")),
             QString::fromUtf8("caf\xef\xbf\xbd.txt"));
    // U+10080 is a surrogate pair whose low half looks like an escape.
    const QString pair = FileNameCodec::decode("\xf0\x90\x82\x80");
    QCOMPARE(FileNameCodec::displayText(pair), pair);
}

// The rows pin down these rules: "*.*" also matches names with no dot; case is ignored, for
// non-ASCII letters too; ';' separates alternatives and blanks around them are dropped; '?' stands
// for exactly one character; '[' and '#' are plain characters; an empty pattern matches
// everything.
void TestFileLists::namePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("star dot star, no dot") << "*.*"
                                           << "README" << true;
    QTest::newRow("star dot star in a list") << "*.txt;*.*"
                                             << "README" << true;
    QTest::newRow("extension") << "*.txt"
                               << "notes.txt" << true;
    QTest::newRow("extension, other case") << "*.txt"
                                           << "NOTES.TXT" << true;
    QTest::newRow("extension, no match") << "*.txt"
                                         << "notes.md" << false;
    QTest::newRow("question mark") << "a?.c"
                                   << "ab.c" << true;
    QTest::newRow("question mark, too long") << "a?.c"
                                             << "abc.c" << false;
    QTest::newRow("list, second") << "*.c;*.h"
                                  << "main.h" << true;
    QTest::newRow("list with blanks") << "*.c ; *.h"
                                      << "main.h" << true;
    QTest::newRow("bracket is literal") << "[ab].txt"
                                        << "a.txt" << false;
    QTest::newRow("bracket literal match") << "[ab].txt"
                                           << "[ab].txt" << true;
    QTest::newRow("number sign is literal") << "#1"
                                            << "#1" << true;
    QTest::newRow("number sign not a digit") << "#1"
                                             << "11" << false;
    QTest::newRow("empty pattern lists all") << ""
                                             << "x" << true;
    QTest::newRow("non-ASCII case") << "\u00c9T\u00c9.*"
                                    << "\u00e9t\u00e9.doc" << true;
}

void TestFileLists::namePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    // Each row builds its own pattern, so no state carries over between rows.
    QCOMPARE(NamePattern(pattern).matches(name), matches);
}

// Of b, a, .hidden, the link loop pointing at the folder itself, and c, only a, b and c are
// expected, in sorted order: hidden names and links to folders are left out.
void TestFileLists::listsFoldersSortedWithoutHiddenOrLinks()
{
    TestTree tree;
    tree.folder("b");
    tree.folder("a");
    tree.folder(".hidden");
    tree.link(".", "loop");
    tree.folder("c/d");
    DirList list;
    QSignalSpy changes(&list, &DirList::Change);
    QVERIFY(list.setPath(tree.path()));
    // One successful setPath emits exactly one Change.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(list.List(0), tree.path("a"));
    QCOMPARE(list.List(2), tree.path("c"));
    // Index -1 names the listed folder itself, and a freshly set path has no current index, so
    // ListIndex() is -1.
    QCOMPARE(list.List(-1), tree.path());
    QCOMPARE(list.ListIndex(), -1);
    QVERIFY(list.setPath(tree.path("c/d")));
    QCOMPARE(list.ListCount(), 0);
}

// Only a.txt, b.txt and the link to-file are expected; the pipe, the dangling link, the hidden
// file and the folder sub are left out, and a link to a regular file is listed under the link's
// own name.
void TestFileLists::listsRegularFilesOnly()
{
    TestTree tree;
    tree.file("b.txt");
    tree.file("a.txt");
    tree.file(".hidden.txt");
    tree.fifo("pipe");
    tree.link("a.txt", "to-file");
    tree.link("missing", "dangling");
    tree.folder("sub");
    DirList folders;
    QVERIFY(folders.setPath(tree.path()));
    FileList files(&folders);
    files.setPath(tree.path());
    files.setPattern("*.*");
    // "*.*" lets to-file through even though it has no dot.
    QCOMPARE(files.ListCount(), 3);
    QCOMPARE(files.List(0), QStringLiteral("a.txt"));
    QCOMPARE(files.List(1), QStringLiteral("b.txt"));
    QCOMPARE(files.List(2), QStringLiteral("to-file"));
}

// With hidden names included, they sort ahead of the others (".hid" before "a"), and the link
// .to-file is listed as a file, but .to-folder and .loop never appear as folders.
void TestFileLists::hiddenNamesListedOnRequest_data()
{
    QTest::addColumn<bool>("included");
    QTest::addColumn<QStringList>("folders");       // of the top folder
    QTest::addColumn<QStringList>("files");         // of the top folder
    QTest::addColumn<QStringList>("deeperFolders"); // of its first folder
    QTest::addColumn<QStringList>("deeperFiles");
    QTest::newRow("left out") << false << QStringList{"a"} << QStringList{"x.txt"} << QStringList{}
                              << QStringList{"y.txt"};
    QTest::newRow("included") << true << QStringList{".hid", "a"} << QStringList{".dot.txt", ".to-file", "x.txt"}
                              << QStringList{".deeper"} << QStringList{".z.txt"};
}

// Included, hidden names are listed at every level below too; links to
// folders are still not entered, and "." and ".." never listed.
void TestFileLists::hiddenNamesListedOnRequest()
{
    QFETCH(bool, included);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QStringList, deeperFolders);
    QFETCH(QStringList, deeperFiles);
    TestTree tree;
    tree.folder(".hid/.deeper");
    tree.file(".hid/.z.txt");
    tree.file("a/y.txt");
    tree.file("x.txt");
    tree.file(".dot.txt");
    tree.link("x.txt", ".to-file");
    tree.link("a", ".to-folder");
    tree.link(".", ".loop");
    DirList list;
    list.setHiddenIncluded(included);
    QVERIFY(list.setPath(tree.path()));
    FileList fileList(&list);
    QCOMPARE(folderNames(list), folders);
    QCOMPARE(fileNames(fileList, list.Path()), files);
    // Index 0 is "a" when hidden names are left out and ".hid" when they are included, which is
    // why the deeper columns differ between the rows.
    QVERIFY(list.enterSubFolder(0));
    QCOMPARE(folderNames(list), deeperFolders);
    QCOMPARE(fileNames(fileList, list.Path()), deeperFiles);
}

// A listing read under the other rule is not re-used on the way back up.
void TestFileLists::changedHiddenRuleReadsAgain()
{
    // List(0) goes down into "one", because ".two" is hidden under the default rule; going back up
    // after the rule changes must read top again rather than reuse that listing.
    TestTree tree;
    tree.folder("top/one");
    tree.folder("top/.two");
    DirList list;
    QVERIFY(list.setPath(tree.path("top")));
    QVERIFY(list.setPath(list.List(0)));
    list.setHiddenIncluded(true);
    QVERIFY(list.hiddenIncluded());
    QVERIFY(list.setPath(tree.path("top")));
    // Both subfolders now show, with ".two" sorted first.
    QCOMPARE(list.ListCount(), 2);
    QCOMPARE(list.List(0), tree.path("top/.two"));
    list.setHiddenIncluded(false);
    QVERIFY(list.setPath(tree.path("top")));
    QCOMPARE(list.ListCount(), 1);
}

// The first setPath back to top comes from its child and reuses the listing made on the way down;
// the second one starts from top itself, so top is read again.
void TestFileLists::backingUpReusesTheListingOfTheWayDown()
{
    TestTree tree;
    tree.folder("top/one");
    DirList list;
    QVERIFY(list.setPath(tree.path("top")));
    QVERIFY(list.setPath(list.List(0)));
    // A folder made after the way down is not seen when backing up: the
    // walk counts on the listing it started with.
    tree.folder("top/two");
    QVERIFY(list.setPath(tree.path("top")));
    QCOMPARE(list.ListCount(), 1);
    // Pointing at it anew reads it anew.
    QVERIFY(list.setPath(tree.path("top")));
    QCOMPARE(list.ListCount(), 2);
}

// A missing folder, or a path below one, makes setPath return false, emit no Change and keep the
// previous path.
void TestFileLists::missingFolderIsRefused()
{
    TestTree tree;
    DirList list;
    QVERIFY(list.setPath(tree.path()));
    QSignalSpy changes(&list, &DirList::Change);
    QVERIFY(!list.setPath(tree.path("nothing-here")));
    QVERIFY(!list.setPath(tree.path("nothing-here/x")));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(list.Path(), tree.path());
}

void TestFileLists::typedPathsAreReadLikeTheShell()
{
    TestTree tree;
    tree.folder("sub");
    DirList list;
    // ".." and the trailing slash are resolved, so the stored path is the plain path of sub.
    QVERIFY(list.setPath(tree.path() + "/sub/../sub/"));
    QCOMPARE(list.Path(), tree.path("sub"));
    // "~" is expanded to the home folder.
    QVERIFY(list.setPath("~"));
    QCOMPARE(list.Path(), QDir::homePath());
    {
        // With current in scope, the relative name "sub" resolves inside the tree, and the stored
        // path stays absolute after the scope ends.
        const CurrentFolder current(tree.path());
        QVERIFY(list.setPath("sub"));
    }
    QCOMPARE(list.Path(), tree.path("sub"));
}

// A new pattern filters again at once (1 match, then 2), but a file created later is only counted
// after Refresh, so the folder's entries are read once and kept between calls.
void TestFileLists::fileListFollowsPatternAndRefresh()
{
    TestTree tree;
    tree.file("a.txt");
    tree.file("b.log");
    DirList folders;
    FileList files(&folders);
    files.setPath(tree.path());
    files.setPattern("*.txt");
    QCOMPARE(files.ListCount(), 1);
    files.setPattern("*.log;*.txt");
    QCOMPARE(files.ListCount(), 2);
    tree.file("c.txt");
    QCOMPARE(files.ListCount(), 2);
    files.Refresh();
    QCOMPARE(files.ListCount(), 3);
}

// Both names stay listed after gone.txt is removed; facts(0), which is gone.txt because it sorts
// first, comes back empty, while here.txt reports its 5 bytes and a modification time within a
// minute of now.
void TestFileLists::fileFactsOfGoneFile()
{
    TestTree tree;
    tree.file("here.txt", "12345");
    tree.file("gone.txt");
    DirList folders;
    FileList files(&folders);
    files.setPath(tree.path());
    QCOMPARE(files.ListCount(), 2);
    QVERIFY(QFile::remove(tree.path("gone.txt")));
    QVERIFY(!files.facts(0).has_value());
    const auto facts = files.facts(1);
    QVERIFY(facts.has_value());
    QCOMPARE(facts->size, 5);
    QVERIFY(qAbs(facts->modifiedMs - QDateTime::currentMSecsSinceEpoch()) < 60000);
}

// A walk that starts at "/" finds no entries inside /proc, but a list that starts inside it, at
// /proc/self, does; the test is skipped where /proc is not a pseudo file system.
void TestFileLists::pseudoFileSystemsAreEnteredOnlyFromInside()
{
    if (!FolderReader::isOnPseudoFileSystem("/proc"))
        QSKIP("no proc file system here");
    DirList list;
    QVERIFY(list.setPath("/"));
    QVERIFY(list.setPath("/proc"));
    QCOMPARE(list.ListCount(), 0);
    // Started inside, it is listed.
    DirList inside;
    QVERIFY(inside.setPath("/proc/self"));
    QVERIFY(inside.ListCount() > 0);
}

// Runs every private slot as a test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFileLists)
#include "tst_filelists.moc"
