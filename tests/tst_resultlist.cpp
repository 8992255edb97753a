// The result list: its columns, its order, the item interface and the
// rows' tooltips.
#include "ListRows.h"
#include "SampleRows.h"
#include "TestTree.h"
#include "ToolTipText.h"
#include "core/results/ResultOrder.h"
#include "widgets/ListView.h"
#include "widgets/ResultListModel.h"
#include "widgets/ResultToolTip.h"

#include <QHeaderView>
#include <QSemaphore>
#include <QTest>
#include <QToolTip>

#include <atomic>

class TestResultList : public QObject {
    Q_OBJECT
private slots:
    void columnsAsDesigned();
    void sortedByNameFromTheStart();
    void sortsEachColumnByMeaning_data();
    void sortsEachColumnByMeaning();
    void addWhileSortedPlacesByKey();
    void batchesMergeAsOneSort_data();
    void batchesMergeAsOneSort();
    void byNameAsOneSortWhateverSortedAside_data();
    void byNameAsOneSortWhateverSortedAside();
    void equalKeysKeepFoundOrder();
    void itemTextsAndSubItems();
    void clearEmptiesAndDeselects();
    void selectionSurvivesRowsAddedBefore();
    void modelShowsPendingRowsAfterMergeInterval();
    void badBytesShownReadablyButKeptExact();
    void toolTipOfAMatch_data();
    void toolTipOfAMatch();
    void toolTipReadOffTheWindowThread_data();
    void toolTipReadOffTheWindowThread();
};

void TestResultList::columnsAsDesigned()
{
    ListView view;
    QAbstractItemModel *model = view.model();
    // The list shows five columns, each with a caption and a horizontal alignment of its own; only
    // the horizontal bits of the alignment are compared.
    QCOMPARE(model->columnCount(), 5);
    const QStringList captions{"Name", "In folder", "Size (kb)", "Date & Time", "Result"};
    const int alignments[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), captions[column]);
        const int alignment = model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        QCOMPARE(alignment & Qt::AlignHorizontal_Mask, alignments[column]);
    }
    // Column widths in this unit go through the logical horizontal DPI: 2540 of them come to
    // exactly logicalDpiX pixels.
    view.setColumnWidthHmm(0, 2540);
    QCOMPARE(view.columnWidth(0), view.logicalDpiX());
}

void TestResultList::sortedByNameFromTheStart()
{
    ListView view;
    // A new list sorts by key 0, the name, with order 0, ascending.
    QCOMPARE(view.property("SortKey").toInt(), 0);
    QCOMPARE(view.property("SortOrder").toInt(), 0);
    view.ListItems().Add(row("b"));
    view.ListItems().Add(row("a"));
    view.ListItems().Add(row("C"));
    // "C" comes after "b", so the name order here ignores case.
    QCOMPARE(rowNames(view), QStringList({"a", "b", "C"}));
}

void TestResultList::sortsEachColumnByMeaning_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    // Rows: n10 (5 bytes, t=3, /b/), n9 (2048, t=1, /a10/), n2 (100000, t=2, /a9/)
    QTest::newRow("name ascending") << 0 << 0 << QStringList{"n2", "n9", "n10"};
    QTest::newRow("name descending") << 0 << 1 << QStringList{"n10", "n9", "n2"};
    // By folder, /a9/ comes before /a10/, which comes before /b/, so numbers inside folder names
    // compare by value.
    QTest::newRow("folder") << 1 << 0 << QStringList{"n2", "n9", "n10"};
    QTest::newRow("size as a number") << 2 << 0 << QStringList{"n10", "n9", "n2"};
    QTest::newRow("size descending") << 2 << 1 << QStringList{"n2", "n9", "n10"};
    // By date the times 1, 2 and 3 give n9, n2, n10.
    QTest::newRow("date as time") << 3 << 0 << QStringList{"n9", "n2", "n10"};
    // Positions 9, 10 and 100 give n10, n2, n9; a comparison as text would put "100" before "9".
    QTest::newRow("result position as a number") << 4 << 0 << QStringList{"n10", "n2", "n9"};
}

void TestResultList::sortsEachColumnByMeaning()
{
    QFETCH(int, key);
    QFETCH(int, order);
    QFETCH(QStringList, names);
    ListView view;
    ResultRow a = row("n10", 5, 3000, "/b/");
    a.finding = ResultRow::Finding::Position;
    a.position = 9;
    ResultRow b = row("n9", 2048, 1000, "/a10/");
    b.finding = ResultRow::Finding::Position;
    b.position = 100;
    ResultRow c = row("n2", 100000, 2000, "/a9/");
    c.finding = ResultRow::Finding::Position;
    c.position = 10;
    view.ListItems().Add(a);
    view.ListItems().Add(b);
    view.ListItems().Add(c);
    // The sort key and order are set after the rows are added, so changing them sorts the rows
    // already in the list.
    view.setProperty("SortKey", key);
    view.setProperty("SortOrder", order);
    QCOMPARE(rowNames(view), names);
}

void TestResultList::addWhileSortedPlacesByKey()
{
    ListView view;
    // Key 2 is the size and order 1 is descending.
    view.setProperty("SortKey", 2);
    view.setProperty("SortOrder", 1);
    view.ListItems().Add(row("small", 10));
    view.ListItems().Add(row("big", 900000));
    QCOMPARE(rowNames(view), QStringList({"big", "small"}));
    view.ListItems().Add(row("middle", 5000));
    // 5 << 32 bytes does not fit in 32 bits, so it sorts first only if sizes are compared as
    // 64-bit numbers.
    view.ListItems().Add(row("huge", qint64(5) << 32));
    QCOMPARE(rowNames(view), QStringList({"huge", "big", "middle", "small"}));
}

void TestResultList::batchesMergeAsOneSort_data()
{
    QTest::addColumn<QList<int>>("batches");
    QTest::newRow("one row at a time") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("growing batches") << QList<int>{1, 2, 5, 40, 300, 2000};
    QTest::newRow("a big batch then small ones") << QList<int>{3000, 1, 7, 2, 90};
}

// However the rows arrive between merges, the list shows them as one stable
// sort of all of them would: by size, equal sizes in the order found.
void TestResultList::batchesMergeAsOneSort()
{
    QFETCH(QList<int>, batches);
    ListView view;
    view.setProperty("SortKey", 2);
    std::vector<std::pair<qint64, QString>> expected;
    // A fixed seed for a linear congruential generator, so every run adds the same rows. The
    // quint32 arithmetic wraps modulo 2^32.
    quint32 seed = 12345;
    for (const int batch : batches) {
        for (int i = 0; i < batch; ++i) {
            seed = seed * 1103515245 + 12345;
            // Sizes are multiples of 1024 with only 200 possible values, so many rows share a size
            // and stability is put to the test. The name records the order in which each row was
            // found.
            const qint64 size = (seed >> 16) % 200 * 1024;
            const QString name = QString::number(expected.size());
            view.ListItems().Add(row(name, size));
            expected.emplace_back(size, name);
        }
        // As its trailing comment says, Count merges the rows added since the last merge, so each
        // batch is merged on its own.
        QCOMPARE(view.ListItems().Count(), qsizetype(expected.size())); // merges the batch
    }
    // stable_sort of the expected list keeps equal sizes in the order found; the list's default
    // order, 0, is ascending.
    std::stable_sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList expectedNames;
    for (const auto &[size, name] : expected)
        expectedNames << name;
    QCOMPARE(rowNames(view), expectedNames);
}

namespace {

// Names that their prefixes alone order, and names that only a comparison of
// the whole names can: long shared beginnings, case, numbers, accents,
// and many names found more than once.
QString sampleName(quint32 number)
{
    // Mixed case, a long shared beginning, an accented letter, and the "file" and "file0" stems
    // make names that only a full natural comparison orders. number / 7 % 300 makes the same name
    // come up many times.
    static const QStringList stems{"report-", "Report-", "a-very-long-shared-beginning-of-names-", "Ärger ", "file",
                                   "file0"};
    return stems[number % stems.size()] + QString::number(number / 7 % 300);
}

} // namespace

void TestResultList::byNameAsOneSortWhateverSortedAside_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("batches");
    const int batch = int(ResultListModel::sortBatchRows);
    // Three batches plus 17 rows in one merge crosses batch boundaries with a part-batch left
    // over.
    QTest::newRow("ascending, one merge") << 0 << QList<int>{3 * batch + 17};
    QTest::newRow("descending, one merge") << 1 << QList<int>{3 * batch + 17};
    QTest::newRow("merges within and between batches") << 0 << QList<int>{batch / 2, batch, 1, 2 * batch + 5, batch};
    QTest::newRow("descending, exactly a batch") << 1 << QList<int>{batch, batch};
    // One merge brings more rows than mostRowsSortedAside, by three batches.
    QTest::newRow("more than may wait sorted") << 0 << QList<int>{int(ResultListModel::mostRowsSortedAside) + 3 * batch};
}

// Ordered by name, rows are sorted in batches on another thread: however
// the batches and the merges fall, the list shows one stable sort of all
// rows, equal names in the order found. Each row's folder tells it apart.
void TestResultList::byNameAsOneSortWhateverSortedAside()
{
    QFETCH(int, order);
    QFETCH(QList<int>, batches);
    ListView view;
    view.setProperty("SortOrder", order);
    std::vector<std::pair<QString, QString>> expected;
    quint32 seed = 777;
    for (const int batch : batches) {
        for (int i = 0; i < batch; ++i) {
            seed = seed * 1103515245 + 12345;
            const QString name = sampleName(seed >> 8);
            // Each row's folder is its index in the order found, so the folder list identifies
            // every row even when names are equal.
            const QString folder = QStringLiteral("/%1/").arg(expected.size());
            view.ListItems().Add(row(name, 0, 0, folder));
            expected.emplace_back(name, folder);
        }
        QCOMPARE(view.ListItems().Count(), qsizetype(expected.size())); // merges what came
    }
    // The expected order comes from naturalCompare, and descending uses byName > 0. With
    // stable_sort, equal names stay in the order found in descending order too, instead of being
    // reversed.
    std::stable_sort(expected.begin(), expected.end(), [order](const auto &a, const auto &b) {
        const int byName = ResultOrder::naturalCompare(a.first, b.first);
        return order == 0 ? byName < 0 : byName > 0;
    });
    QStringList expectedFolders;
    for (const auto &[name, folder] : expected)
        expectedFolders << folder;
    QCOMPARE(rowFolders(view), expectedFolders);
}

void TestResultList::equalKeysKeepFoundOrder()
{
    ListView view;
    view.ListItems().Add(row("same", 0, 0, "/one/"));
    view.ListItems().Add(row("other"));
    view.ListItems().Add(row("same", 0, 0, "/two/"));
    // Items are counted from 1: "other" sorts first, and the two "same" rows follow in the order
    // they were added.
    QCOMPARE(view.ListItems().Item(2).SubItems(1), QStringLiteral("/one/"));
    QCOMPARE(view.ListItems().Item(3).SubItems(1), QStringLiteral("/two/"));
}

void TestResultList::itemTextsAndSubItems()
{
    // The US English default locale fixes the digit grouping in the size column; it is set back to
    // the system locale at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ListView view;
    ResultRow r = positionRow("x.txt", 4);
    r.size = 1048576;
    r.modifiedMs = QDateTime(QDate(2024, 3, 5), QTime(14, 7)).toMSecsSinceEpoch();
    view.ListItems().Add(r);
    QCOMPARE(view.ListItems().Count(), 1);
    const ListItem item = view.ListItems().Item(1);
    QCOMPARE(item.Text(), QStringLiteral("x.txt"));
    QCOMPARE(item.SubItems(1), QStringLiteral("/f/"));
    // 1,048,576 bytes show as 1,024 in the kb column.
    QCOMPARE(item.SubItems(2), QStringLiteral("1,024"));
    QCOMPARE(item.SubItems(3), QLocale().toString(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QLocale::ShortFormat));
    QCOMPARE(item.SubItems(4), QStringLiteral("Pos: 4"));
    QVERIFY(!item.Selected());
    // The model's Result column shows the same text as the item's fifth sub-item.
    QCOMPARE(view.model()->index(0, 4).data().toString(), QStringLiteral("Pos: 4"));
    QLocale::setDefault(QLocale::system());
}

void TestResultList::clearEmptiesAndDeselects()
{
    ListView view;
    view.ListItems().Add(row("a"));
    view.ListItems().Add(row("b"));
    // Count merges the pending rows, so selectAll finds rows to select.
    view.ListItems().Count();
    view.selectAll();
    QVERIFY(view.ListItems().Item(1).Selected());
    view.ListItems().Clear();
    QCOMPARE(view.ListItems().Count(), 0);
    QCOMPARE(view.model()->rowCount(), 0);
    QVERIFY(!view.selectionModel()->hasSelection());
}

void TestResultList::selectionSurvivesRowsAddedBefore()
{
    ListView view;
    view.ListItems().Add(row("m"));
    view.ListItems().Add(row("z"));
    view.ListItems().Count();
    // Model row 1 is "z", after "m" in name order.
    view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.ListItems().Add(row("a"));
    view.ListItems().Add(row("b"));
    QCOMPARE(rowNames(view), QStringList({"a", "b", "m", "z"}));
    // After "a" and "b" are sorted in before it, "z" is item 4 and is still selected, while the
    // rows around it are not.
    QVERIFY(view.ListItems().Item(4).Selected());
    QVERIFY(!view.ListItems().Item(3).Selected());
    QVERIFY(!view.ListItems().Item(1).Selected());
}

void TestResultList::modelShowsPendingRowsAfterMergeInterval()
{
    ListView view;
    view.ListItems().Add(row("later"));
    // Add does not reach the model at once. QTRY_COMPARE runs the event loop until the merge makes
    // the row appear.
    QCOMPARE(view.model()->rowCount(), 0);
    QTRY_COMPARE(view.model()->rowCount(), 1);
}

void TestResultList::badBytesShownReadablyButKeptExact()
{
    ListView view;
    // In a char16_t literal \xdce9 is a single code unit, a lone low surrogate, so this name is
    // not valid UTF-16.
    const QString exact = QString::fromUtf16(u"caf\xdce9.txt");
    view.ListItems().Add(row(exact));
    QCOMPARE(view.ListItems().Item(1).Text(), exact);
    // The display text shows the replacement character in place of the lone surrogate, while Text
    // and ExactTextRole give back the exact name.
    QCOMPARE(view.model()->index(0, 0).data().toString(), QString::fromUtf8("caf\xef\xbf\xbd.txt"));
    QCOMPARE(view.model()->index(0, 0).data(ResultListModel::ExactTextRole).toString(), exact);
}

void TestResultList::toolTipOfAMatch_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<QString>("line"); // as the tooltip reads, without its markup
    QTest::addColumn<QString>("bold");

    // In these rows the position names the match's first byte counting from one: byte 8 of the
    // first content is the 'N' of "NeeDle", and the match is six bytes long.
    QTest::newRow("markup in the line shown as text")
        << QByteArray("a\nsome NeeDle, <b>&\n") << qint64(8) << QStringLiteral("Line 2: some NeeDle, <b>&")
        << QStringLiteral("NeeDle");
    // Bytes that are not text appear as replacement characters in the line, while the valid
    // two-byte é after the match is shown as itself.
    QTest::newRow("bytes that are not text shown as replacements")
        << QByteArray("\xFF\n\xC3x\xE9\xE2\x82 needle \xC3\xA9 end\n") << qint64(9)
        << QStringLiteral("Line 2: \uFFFDx\uFFFD\uFFFD\uFFFD needle \u00E9 end") << QStringLiteral("needle");
    const QByteArray a(5000, 'a');
    const QByteArray b(5000, 'b');
    // The 10,000-character line is cut to 37 characters on each side of the match, with an
    // ellipsis at each cut.
    QTest::newRow("line longer than the tooltip")
        << QByteArray("short\n" + a + "needle" + b + "\n") << qint64(5007)
        << QStringLiteral("Line 2: \u2026%1needle%2\u2026").arg(QString(37, u'a'), QString(37, u'b'))
        << QStringLiteral("needle");
    // The match starts past the first 4 MB, which the tooltip does not read, so it shows a message
    // instead of a line.
    QTest::newRow("match beyond what is read")
        << QByteArray(5 * 1024 * 1024, 'x') + " needle" << qint64(5 * 1024 * 1024 + 2)
        << QStringLiteral("The match lies beyond the first 4 MB of the file.") << QString();
    // The file is shorter than the match's position, so the tooltip says the match is gone.
    QTest::newRow("file no longer holds the match")
        << QByteArray("short") << qint64(100) << QStringLiteral("The file no longer holds the match.") << QString();
}

// The file is read when the tooltip is asked for; the line around the
// match (see MatchLine) is shown with the match in bold.
void TestResultList::toolTipOfAMatch()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, position);
    QFETCH(QString, line);
    QFETCH(QString, bold);
    TestTree tree;
    tree.file("text", content);
    ResultRow found = positionRow(QStringLiteral("text"), position);
    found.folder = tree.path() + u'/';
    // 6 is the match length in bytes. plainText removes the markup, so the comparison sees what
    // the tooltip reads as text.
    const QString toolTip = ResultToolTip::text(found, 6, QLocale());
    QCOMPARE(plainText(toolTip), line);
    // Rows that show only a message have no bold part to check.
    if (!bold.isEmpty())
        QVERIFY2(toolTip.contains(QStringLiteral("<b>%1</b>").arg(bold)), qPrintable(toolTip));
}

void TestResultList::toolTipReadOffTheWindowThread_data()
{
    // Where the pointer goes while the file is read: nowhere, to another
    // row, out of the list.
    QTest::addColumn<QString>("pointerGoes");
    QTest::newRow("stays") << QString();
    QTest::newRow("to another row") << QStringLiteral("row");
    QTest::newRow("out of the list") << QStringLiteral("out");
}

// A file on a mount that never answers must not hold up the window: its
// tooltip says it is reading until the read returns, and an answer that
// comes after the pointer left the row is not shown.
void TestResultList::toolTipReadOffTheWindowThread()
{
    QFETCH(QString, pointerGoes);
    ListView view;
    view.ListItems().Add(positionRow(QStringLiteral("a"), 0));
    view.ListItems().Add(positionRow(QStringLiteral("b"), 0));
    // mergePending makes both rows reach the model before the window is shown and the rows'
    // rectangles are taken.
    view.resultModel()->mergePending();
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSemaphore goOn;
    std::atomic<bool> returned = false;
    // The replacement reader blocks on the semaphore until the test releases it. The flag is
    // atomic because the reader sets it on another thread while the test polls it.
    view.toolTipReader().setRead([&](const ResultRow &, qint64, const QLocale &) {
        goOn.acquire();
        returned = true;
        return QStringLiteral("the line");
    });
    const QPoint first = view.visualRect(view.model()->index(0, 0)).center();
    QHelpEvent pause(QEvent::ToolTip, first, view.viewport()->mapToGlobal(first));
    // sendEvent returns while the reader is still blocked, and the tooltip already shows the
    // reading text, so the window thread does not wait for the file.
    QCoreApplication::sendEvent(view.viewport(), &pause);
    QCOMPARE(QToolTip::text(), ResultToolTip::reading);
    if (pointerGoes == u"row")
        QTest::mouseMove(view.viewport(), view.visualRect(view.model()->index(1, 0)).center());
    else if (pointerGoes == u"out")
        QCoreApplication::sendEvent(view.viewport(), std::make_unique<QEvent>(QEvent::Leave).get());
    // Releasing the semaphore lets the blocked read return its line.
    goOn.release();
    QTRY_VERIFY(returned);
    if (pointerGoes.isEmpty()) {
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("the line"));
    } else {
        // The 50-millisecond wait gives a late answer time to arrive; the tooltip must still not
        // show it, because the pointer has left the first row.
        QTest::qWait(50);
        QVERIFY(QToolTip::text() != QStringLiteral("the line"));
    }
    // Hiding the tooltip keeps one data row's text from carrying over into the next.
    QToolTip::hideText();
}

QTEST_MAIN(TestResultList)
#include "tst_resultlist.moc"
