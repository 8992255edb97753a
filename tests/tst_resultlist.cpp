// The result list: its columns, its order and the item interface.
#include "core/results/ResultOrder.h"
#include "core/results/ResultStore.h"
#include "widgets/ListView.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QTest>

namespace {

ResultRow row(const QString &name, qint64 size = 0, qint64 modifiedMs = 0, const QString &folder = "/f/")
{
    return ResultRow{name, folder, size, modifiedMs, ResultRow::Finding::NotTested, 0};
}

ResultRow positionRow(const QString &name, qint64 position)
{
    ResultRow r = row(name);
    r.finding = ResultRow::Finding::Position;
    r.position = position;
    return r;
}

QStringList shownNames(ListView &view)
{
    QStringList names;
    for (qsizetype i = 1; i <= view.ListItems().Count(); ++i)
        names << view.ListItems().Item(i).Text();
    return names;
}

} // namespace

class TestResultList : public QObject {
    Q_OBJECT
private slots:
    void naturalCompare_data();
    void naturalCompare();
    void prefixesAgreeWithNames();
    void columnsAsDesigned();
    void sortedByNameFromTheStart();
    void sortsEachColumnByMeaning_data();
    void sortsEachColumnByMeaning();
    void addWhileSortedPlacesByKey();
    void batchesMergeAsOneSort_data();
    void batchesMergeAsOneSort();
    void equalKeysKeepFoundOrder();
    void itemTextsAndSubItems();
    void clearEmptiesAndDeselects();
    void selectionSurvivesRowsAddedBefore();
    void modelShowsPendingRowsAfterMergeInterval();
    void badBytesShownReadablyButKeptExact();
    void storeKeepsEveryRowExactly();
};

void TestResultList::naturalCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("numbers by value") << "file9"
                                      << "file10" << -1;
    QTest::newRow("case ignored") << "apple"
                                  << "Banana" << -1;
    QTest::newRow("case ignored, reversed") << "Banana"
                                            << "apple" << 1;
    QTest::newRow("prefix first") << "abc"
                                  << "abcd" << -1;
    QTest::newRow("equal") << "same"
                           << "same" << 0;
    QTest::newRow("case only: total order") << "A"
                                            << "a" << -1;
    QTest::newRow("leading zeros equal value") << "x007"
                                               << "x7" << -1;
    QTest::newRow("long numbers") << "v123456789012345678901"
                                  << "v99" << 1;
    QTest::newRow("non-ASCII folded") << "\u00e9t\u00e9"
                                      << "\u00c9T\u00c9z" << -1;
    QTest::newRow("digit before letter") << "1"
                                         << "a" << -1;
    QTest::newRow("punctuation before digit") << "ab-"
                                              << "ab1" << -1;
    QTest::newRow("number in the prefix") << "a10b"
                                          << "a9c" << 1;
    QTest::newRow("shorter prefix") << "a"
                                    << "ab" << -1;
    QTest::newRow("past the prefix") << "abcd"
                                     << "ABCe" << -1;
    QTest::newRow("surrogate pair folded") << "a\U00010400"
                                           << "a\U00010428b" << -1;
    QTest::newRow("non-ASCII against ASCII") << "\u00e9a"
                                             << "Ez" << 1;
    QTest::newRow("numbers past four characters") << "hhs-32678.txt"
                                                  << "HHS-32680.txt" << -1;
    QTest::newRow("shorter number first") << "data-9-z"
                                          << "data-10-a" << -1;
    QTest::newRow("zero against punctuation") << "n05"
                                              << "n-5" << 1;
    QTest::newRow("only zeros") << "x0b"
                                << "x00a" << 1;
    QTest::newRow("U+0001 where the end would be") << "abcdefghijklmn"
                                                   << "abcdefghijklmn\u0001" << -1;
    QTest::newRow("U+0001 then more") << "abcdefghijklmn"
                                      << "abcdefghijklmn\u0001z" << -1;
    QTest::newRow("end in the last byte") << "abcdefghijklmno"
                                          << "abcdefghijklmno" << 0;
    QTest::newRow("end in the last byte, case") << "abcdefghijklmno"
                                                << "abcdefghijklmnO" << 1;
    QTest::newRow("same name with a zero") << "x0"
                                           << "x0" << 0;
    QTest::newRow("same name past the prefix") << "a-very-long-file-name.txt"
                                               << "a-very-long-file-name.txt" << 0;
    QTest::newRow("number with ones in its value") << "ab257"
                                                   << "ab257\u0001" << -1;
    QTest::newRow("nine digits") << "a123456789"
                                 << "a99999999" << 1;
}

void TestResultList::naturalCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = ResultOrder::naturalCompare(a, b);
    QCOMPARE((result > 0) - (result < 0), sign);
    const int reverse = ResultOrder::naturalCompare(b, a);
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    // The prefixes order a pair only as the whole names do, and call only
    // one name the same.
    const std::optional<int> byPrefix =
        ResultOrder::comparePrefixes(ResultOrder::namePrefix(a), ResultOrder::namePrefix(b));
    if (byPrefix == 0)
        QCOMPARE(a, b);
    else if (byPrefix)
        QCOMPARE((*byPrefix > 0) - (*byPrefix < 0), sign);
}

// Many names alike in their first characters, so that the prefixes often
// decide: letters in both cases, digits with zeros, punctuation, a control
// character, non-ASCII letters of each code length and a character outside
// the first plane. Where the prefixes call two names the same, they must be.
void TestResultList::prefixesAgreeWithNames()
{
    const QString alphabet = QStringLiteral("aAbB0019-._\u0001\u00e9\u00c9\u0416\u212a\u8a9e\U00010400");
    QRandomGenerator random(7);
    const auto randomName = [&] {
        QString name;
        for (int length = random.bounded(1, 12); length > 0; --length) {
            const qsizetype at = random.bounded(alphabet.size());
            name += QChar::isHighSurrogate(alphabet[at].unicode()) || QChar::isLowSurrogate(alphabet[at].unicode())
                ? alphabet.right(2)
                : QString(alphabet[at]);
        }
        return name;
    };
    // The second name is often the first as it is or changed in one place,
    // so that same names and names alike to their end come up.
    const auto relatedName = [&](QString name) {
        switch (random.bounded(4)) {
        case 0:
            return randomName();
        case 1:
            return name;
        case 2:
            return name + randomName().left(1);
        default:
            name[random.bounded(name.size())] = alphabet[random.bounded(10)];
            return name;
        }
    };
    for (int pair = 0; pair < 20000; ++pair) {
        const QString a = randomName(), b = relatedName(a);
        const std::optional<int> byPrefix =
            ResultOrder::comparePrefixes(ResultOrder::namePrefix(a), ResultOrder::namePrefix(b));
        const int byName = ResultOrder::naturalCompare(a, b);
        const bool agrees = !byPrefix || (*byPrefix == 0 ? a == b : (*byPrefix < 0) == (byName < 0));
        if (!agrees)
            QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(a, b)));
    }
}

void TestResultList::columnsAsDesigned()
{
    ListView view;
    QAbstractItemModel *model = view.model();
    QCOMPARE(model->columnCount(), 5);
    const QStringList captions{"Name", "In folder", "Size (kb)", "Date & Time", "Result"};
    const int alignments[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), captions[column]);
        const int alignment = model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        QCOMPARE(alignment & Qt::AlignHorizontal_Mask, alignments[column]);
    }
    view.setColumnWidthHmm(0, 2540);
    QCOMPARE(view.columnWidth(0), view.logicalDpiX());
}

void TestResultList::sortedByNameFromTheStart()
{
    ListView view;
    QCOMPARE(view.property("SortKey").toInt(), 0);
    QCOMPARE(view.property("SortOrder").toInt(), 0);
    view.ListItems().Add(row("b"));
    view.ListItems().Add(row("a"));
    view.ListItems().Add(row("C"));
    QCOMPARE(shownNames(view), QStringList({"a", "b", "C"}));
}

void TestResultList::sortsEachColumnByMeaning_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    // Rows: n10 (5 bytes, t=3, /b/), n9 (2048, t=1, /a10/), n2 (100000, t=2, /a9/)
    QTest::newRow("name ascending") << 0 << 0 << QStringList{"n2", "n9", "n10"};
    QTest::newRow("name descending") << 0 << 1 << QStringList{"n10", "n9", "n2"};
    QTest::newRow("folder") << 1 << 0 << QStringList{"n2", "n9", "n10"};
    QTest::newRow("size as a number") << 2 << 0 << QStringList{"n10", "n9", "n2"};
    QTest::newRow("size descending") << 2 << 1 << QStringList{"n2", "n9", "n10"};
    QTest::newRow("date as time") << 3 << 0 << QStringList{"n9", "n2", "n10"};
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
    view.setProperty("SortKey", key);
    view.setProperty("SortOrder", order);
    QCOMPARE(shownNames(view), names);
}

void TestResultList::addWhileSortedPlacesByKey()
{
    ListView view;
    view.setProperty("SortKey", 2);
    view.setProperty("SortOrder", 1);
    view.ListItems().Add(row("small", 10));
    view.ListItems().Add(row("big", 900000));
    QCOMPARE(shownNames(view), QStringList({"big", "small"}));
    view.ListItems().Add(row("middle", 5000));
    view.ListItems().Add(row("huge", qint64(5) << 32));
    QCOMPARE(shownNames(view), QStringList({"huge", "big", "middle", "small"}));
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
    quint32 seed = 12345;
    for (const int batch : batches) {
        for (int i = 0; i < batch; ++i) {
            seed = seed * 1103515245 + 12345;
            const qint64 size = (seed >> 16) % 200 * 1024;
            const QString name = QString::number(expected.size());
            view.ListItems().Add(row(name, size));
            expected.emplace_back(size, name);
        }
        QCOMPARE(view.ListItems().Count(), qsizetype(expected.size())); // merges the batch
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList expectedNames;
    for (const auto &[size, name] : expected)
        expectedNames << name;
    QCOMPARE(shownNames(view), expectedNames);
}

void TestResultList::equalKeysKeepFoundOrder()
{
    ListView view;
    view.ListItems().Add(row("same", 0, 0, "/one/"));
    view.ListItems().Add(row("other"));
    view.ListItems().Add(row("same", 0, 0, "/two/"));
    QCOMPARE(view.ListItems().Item(2).SubItems(1), QStringLiteral("/one/"));
    QCOMPARE(view.ListItems().Item(3).SubItems(1), QStringLiteral("/two/"));
}

void TestResultList::itemTextsAndSubItems()
{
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
    QCOMPARE(item.SubItems(2), QStringLiteral("1,024"));
    QCOMPARE(item.SubItems(3), QLocale().toString(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QLocale::ShortFormat));
    QCOMPARE(item.SubItems(4), QStringLiteral("Pos: 4"));
    QVERIFY(!item.Selected());
    QCOMPARE(view.model()->index(0, 4).data().toString(), QStringLiteral("Pos: 4"));
    QLocale::setDefault(QLocale::system());
}

void TestResultList::clearEmptiesAndDeselects()
{
    ListView view;
    view.ListItems().Add(row("a"));
    view.ListItems().Add(row("b"));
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
    view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.ListItems().Add(row("a"));
    view.ListItems().Add(row("b"));
    QCOMPARE(shownNames(view), QStringList({"a", "b", "m", "z"}));
    QVERIFY(view.ListItems().Item(4).Selected());
    QVERIFY(!view.ListItems().Item(3).Selected());
    QVERIFY(!view.ListItems().Item(1).Selected());
}

void TestResultList::modelShowsPendingRowsAfterMergeInterval()
{
    ListView view;
    view.ListItems().Add(row("later"));
    QCOMPARE(view.model()->rowCount(), 0);
    QTRY_COMPARE(view.model()->rowCount(), 1);
}

void TestResultList::badBytesShownReadablyButKeptExact()
{
    ListView view;
    const QString exact = QString::fromUtf16(u"caf\xdce9.txt");
    view.ListItems().Add(row(exact));
    QCOMPARE(view.ListItems().Item(1).Text(), exact);
    QCOMPARE(view.model()->index(0, 0).data().toString(), QString::fromUtf8("caf\xef\xbf\xbd.txt"));
    QCOMPARE(view.model()->index(0, 0).data(ResultListModel::ExactTextRole).toString(), exact);
}

// Names of every length (empty, longer than a block of names, non-BMP,
// escaped bytes), folders shared by runs of rows and coming back later.
void TestResultList::storeKeepsEveryRowExactly()
{
    const QString longName(300000, u'x');
    const QList<ResultRow> rows{
        {QStringLiteral("a.txt"), QStringLiteral("/one/"), 1, 2, ResultRow::Finding::NotTested, 0},
        {QString(), QStringLiteral("/one/"), 0, 0, ResultRow::Finding::Position, 3000000000},
        {longName, QStringLiteral("/two/"), -1, -2, ResultRow::Finding::CriteriaMatched, 0},
        {QStringLiteral("\U0001F600") + QChar(0xDCE9), QStringLiteral("/one/"), 5, 6, ResultRow::Finding::NotTested, 0},
        {QStringLiteral("after the long one"), QStringLiteral("/two/"), 7, 8, ResultRow::Finding::Position, 9},
    };
    ResultStore store;
    for (int round = 0; round < 2; ++round) {
        for (const ResultRow &row : rows)
            store.add(row);
        QCOMPARE(store.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ResultRow kept = store.row(i);
            QCOMPARE(kept.name, rows[i].name);
            QCOMPARE(kept.folder, rows[i].folder);
            QCOMPARE(kept.size, rows[i].size);
            QCOMPARE(kept.modifiedMs, rows[i].modifiedMs);
            QCOMPARE(kept.finding, rows[i].finding);
            QCOMPARE(kept.position, rows[i].position);
            QCOMPARE(store.view(i).name, QStringView(rows[i].name));
        }
        store.clear();
        QCOMPARE(store.size(), 0);
    }
}

QTEST_MAIN(TestResultList)
#include "tst_resultlist.moc"
