// Sorting rows by name on a thread of its own, merged into rows sorted
// before.
#include "system/results/NameSortJob.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using ResultOrder::NamedRow;

// Checks NameSortJob against std::stable_sort by ResultOrder::naturalCompare over the same row
// numbers, both when rows come in one batch and when each batch is merged into the rows sorted so
// far.
class TestNameSortJob : public QObject {
    Q_OBJECT
private slots:
    void sortsAndMergesAsOneStableSort_data();
    void sortsAndMergesAsOneStableSort();
    void destroyedWhileSorting();

private:
    // The names the rows point into: they must outlive the jobs.
    std::vector<QString> names_;
    // Builds rows for names first to first + count - 1, so first + count must not pass
    // names_.size(); each row points into names_, which is why the vector must not change while
    // rows are in use.
    std::vector<NamedRow> rowsFrom(quint32 first, quint32 count);
};

std::vector<NamedRow> TestNameSortJob::rowsFrom(quint32 first, quint32 count)
{
    std::vector<NamedRow> rows;
    for (quint32 row = first; row < first + count; ++row) {
        const QString &name = names_[row];
        // The row number is the name's index in names_, so a sorted row's number leads back to its
        // name and to the order expected.
        rows.push_back({ResultOrder::namePrefix(name), QStringView(name).utf16(), quint32(name.size()), row});
    }
    return rows;
}

void TestNameSortJob::sortsAndMergesAsOneStableSort_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("batches");
    QTest::newRow("one batch") << false << QList<int>{500};
    // Merges a one-row batch and an empty batch into 300 sorted rows, then 700 more, 1001 rows in
    // all, well within the 2000 names.
    QTest::newRow("batches merged in turn") << false << QList<int>{300, 1, 0, 700};
    QTest::newRow("descending") << true << QList<int>{200, 400};
}

// Equal names keep the order of their rows' numbers, ascending or descending.
void TestNameSortJob::sortsAndMergesAsOneStableSort()
{
    QFETCH(bool, descending);
    QFETCH(QList<int>, batches);
    names_.clear();
    quint32 seed = 99;
    for (int i = 0; i < 2000; ++i) {
        // A linear congruential step in 32-bit unsigned arithmetic, which wraps modulo 2^32; the
        // fixed seed gives the same names on every run.
        seed = seed * 1103515245 + 12345;
        const QStringList stems{"x", "X", "item", "a-name-longer-than-sixteen-characters-", "élan"};
        // Five stems and 40 numbers allow at most 200 names among 2000, so many rows share a name
        // and the order of equal names is tested.
        names_.push_back(stems[(seed >> 8) % stems.size()] + QString::number((seed >> 12) % 40));
    }
    std::vector<NamedRow> sorted;
    quint32 next = 0;
    for (const int batch : batches) {
        // The job takes the rows sorted so far, moved in, and the new batch; take() hands back the
        // merged result, which the next batch's job is given.
        NameSortJob job(std::move(sorted), rowsFrom(next, quint32(batch)), descending);
        sorted = job.take();
        next += quint32(batch);
    }
    std::vector<quint32> expected(next);
    std::iota(expected.begin(), expected.end(), 0);
    // Descending flips only the name order, so equal names still keep ascending row numbers, as
    // the stable sort leaves them.
    std::stable_sort(expected.begin(), expected.end(), [&](quint32 a, quint32 b) {
        const int byName = ResultOrder::naturalCompare(names_[a], names_[b]);
        return descending ? byName > 0 : byName < 0;
    });
    std::vector<quint32> found;
    for (const NamedRow &row : sorted)
        found.push_back(row.row);
    QCOMPARE(found, expected);
}

void TestNameSortJob::destroyedWhileSorting()
{
    // 7919 shares no factor with 50000, so (i * 7919) % 50000 meets each number once: 50000
    // different names in a shuffled order.
    names_.assign(50000, QString());
    for (size_t i = 0; i < names_.size(); ++i)
        names_[i] = QString::number((i * 7919) % 50000);
    for (int round = 0; round < 5; ++round)
        NameSortJob(rowsFrom(0, 20000), rowsFrom(20000, 30000), round % 2 == 1);
}

QTEST_GUILESS_MAIN(TestNameSortJob)
#include "tst_namesortjob.moc"
