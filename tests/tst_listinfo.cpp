// What the main window tells of its results and its search besides the
// rows themselves: the rows' tooltips, the progress and criteria panel, and
// the result list's remembered columns.
#include "MemoryStore.h"
#include "SearchWindow.h"
#include "TestTree.h"
#include "TextSamples.h"
#include "ToolTipText.h"
#include "mainwindow/Form1.h"
#include "system/walk/DirList.h"
#include "widgets/ListView.h"
#include "widgets/ResultToolTip.h"
#include "widgets/StatusPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// The tooltip the list shows for a pause of the pointer over a row.
QString rowToolTip(Form1 &form, int row)
{
    ListView *view = form.ListView1;
    // Pending rows are merged first, so the row has a place to point at.
    view->resultModel()->mergePending();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    // A tooltip help event at the cell's centre, with its global position, as a pause of the
    // pointer sends.
    QHelpEvent event(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(view->viewport(), &event);
    // The tooltip may first show ResultToolTip::reading; the wait ends once it changes or qWaitFor
    // times out, and "(no answer)" then makes the comparison fail readably.
    const bool answered = QTest::qWaitFor([] { return QToolTip::text() != ResultToolTip::reading; });
    return answered ? QToolTip::text() : QStringLiteral("(no answer)");
}

// A form shown on the screen, so that rows have places the pointer can
// pause over.
struct ShownForm {
    ShownForm()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    // Hidden so the tooltip does not carry into the next test.
    ~ShownForm() { QToolTip::hideText(); }

    // store is declared before form, so it is built first and destroyed last, outliving the form
    // that uses it.
    MemoryStore store;
    Form1 form{&store};
};

struct ColumnLayout {
    QList<int> widths; // in pixels, by column
    QList<int> order;  // the columns as shown, left to right

    // Walks visual places: logicalIndex gives the column shown at each place, while sectionSize is
    // read by logical column.
    explicit ColumnLayout(Form1 &form)
    {
        const QHeaderView *header = form.ListView1->header();
        for (int column = 0; column < header->count(); ++column) {
            widths << header->sectionSize(column);
            order << header->logicalIndex(column);
        }
    }
    bool operator==(const ColumnLayout &) const = default;
};

// QCOMPARE prints a ColumnLayout through this overload on a mismatch; QTest frees the string with
// delete[], hence qstrdup.
char *toString(const ColumnLayout &layout)
{
    QString text = QStringLiteral("widths");
    for (const int width : layout.widths)
        text += u' ' + QString::number(width);
    text += QStringLiteral(", order");
    for (const int column : layout.order)
        text += u' ' + QString::number(column);
    return qstrdup(text.toUtf8().constData());
}

} // namespace

class TestListInfo : public QObject {
    Q_OBJECT
private slots:
    void matchToolTipShowsTheLine();
    void matchToolTipOfAFileRemovedAfterTheSearch();
    void otherRowsShowPathAndSize();
    void searchPanelCountsWhileSearching();
    void searchPanelNamesTheCriteriaInForce_data();
    void searchPanelNamesTheCriteriaInForce();
    void criterionChangedDuringASearchShowsAfterIt();
    void searchPanelTakesOnlyRoomBeyondTheDesignSize();
    void columnsSurviveARestart();
    void damagedColumnsGiveTheDesignedLayout_data();
    void damagedColumnsGiveTheDesignedLayout();
};

// The list asks for the tooltip of the row under the pointer, with the
// length of the text searched for (the tooltip itself: tst_resultlist).
void TestListInfo::matchToolTipShowsTheLine()
{
    TestTree tree;
    tree.file("text", numberedLines(1, 2999) + "the needle is here\n" + numberedLines(3001, 6000));
    ShownForm shown;
    search(shown.form, tree.path(), QStringLiteral("needle"));
    QCOMPARE(shown.form.getLVI(), 1);
    const QString toolTip = rowToolTip(shown.form, 0);
    // plainText drops the markup; the raw tooltip shows the searched word in bold.
    QCOMPARE(plainText(toolTip), QStringLiteral("Line 3000: the needle is here"));
    QVERIFY2(toolTip.contains(QStringLiteral("<b>needle</b>")), qPrintable(toolTip));
}

void TestListInfo::matchToolTipOfAFileRemovedAfterTheSearch()
{
    TestTree tree;
    tree.file("text", "a needle\n");
    ShownForm shown;
    search(shown.form, tree.path(), QStringLiteral("needle"));
    QCOMPARE(shown.form.getLVI(), 1);
    // Removed after the search, so the tooltip, asked for only now, cannot read the file.
    QVERIFY(QFile::remove(tree.path("text")));
    QCOMPARE(rowToolTip(shown.form, 0), QStringLiteral("The file cannot be read."));
}

void TestListInfo::otherRowsShowPathAndSize()
{
    TestTree tree;
    // The name holds "<b>", which the tooltip must show as text, not as markup.
    tree.file("a <b>.txt", QByteArray(12345, 'x'));
    ShownForm shown;
    search(shown.form, tree.path());
    QCOMPARE(shown.form.getLVI(), 1);
    // The size is written in the locale's number form.
    QCOMPARE(plainText(rowToolTip(shown.form, 0)),
             tree.path("a <b>.txt") + u'\n' + QLocale().toString(12345) + QStringLiteral(" bytes"));
}

// At the walk's turn on entering folder A, folder B (entered first, as the
// last listed) has had all its files examined.
void TestListInfo::searchPanelCountsWhileSearching()
{
    TestTree tree;
    tree.file("F/B/1", "a needle");
    tree.file("F/B/2", "no");
    tree.file("F/B/3", "needle");
    tree.file("F/A/4", "needle");
    tree.file("F/5", "needle");
    MemoryStore store;
    Form1 form(&store);
    // When the walk enters F/A it has examined B's three files, of which 1 and 3 hold "needle": 2
    // found, 3 examined.
    const QString expected = QStringLiteral("2 found \u00B7 3 examined");
    std::optional<QString> seenInA;
    QTimer sampler;
    sampler.setInterval(0);
    connect(&sampler, &QTimer::timeout, &form, [&] {
        // Samples only while searching, only once, and only when the folder list is in F/A.
        if (!form.isSearching() || seenInA || !form.dirList->Path().endsWith(QStringLiteral("/F/A")))
            return;
        // Set before the wait, because qWaitFor runs the event loop, which fires this timer again,
        // and the engaged optional makes those calls return at once.
        seenInA = QString();
        // The panel follows within its refresh interval, while the walk waits.
        (void)QTest::qWaitFor([&] { return form.Panel5->text() == expected; });
        seenInA = form.Panel5->text();
    });
    sampler.start();
    search(form, tree.path(QStringLiteral("F")), QStringLiteral("needle"));
    QCOMPARE(seenInA.value_or(QString()), expected);
    // Files 1, 3, 4 and 5 hold "needle", giving 4 rows.
    QCOMPARE(form.getLVI(), 4);
    QCOMPARE(form.Panel5->objectName(), QStringLiteral("Panel5"));
    // Once the search ends, the panel's text opens with the quoted name pattern.
    QVERIFY(form.Panel5->text().startsWith(u'"'));
}

void TestListInfo::searchPanelNamesTheCriteriaInForce_data()
{
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("exclusions");
    QTest::addColumn<QString>("sizeMode");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("summary"); // after the name pattern and folder

    const QString none;
    // none, the empty string, leaves its field blank.
    QTest::newRow("nothing narrows") << true << none << false << false << none << none << none
                                     << QStringLiteral("bytes") << QStringLiteral(" and sub-folders");
    QTest::newRow("size on its page") << true << none << false << false << none << QStringLiteral("At least")
                                      << QStringLiteral("10") << QStringLiteral("kb")
                                      << QStringLiteral(" and sub-folders \u00B7 size at least 10 kb");
    // A size with no comparison chosen adds nothing to the summary.
    QTest::newRow("size with no comparison") << true << none << false << false << none << none << QStringLiteral("10")
                                             << QStringLiteral("kb") << QStringLiteral(" and sub-folders");
    // "2.5x" is named as 2.5, and unchecked sub-folders as " only".
    QTest::newRow("text, case, exclusions")
        << false << QStringLiteral("Todo") << false << true << QStringLiteral("*.bak;*.o") << QStringLiteral("Equal to")
        << QStringLiteral("2.5x") << QStringLiteral("mb")
        << QStringLiteral(" only \u00B7 containing \"Todo\", case-sensitive \u00B7 excluding *.bak;*.o \u00B7 size "
                          "equal to 2.5 mb");
    QTest::newRow("content pattern") << true << QStringLiteral("a*b") << true << false << none
                                     << QStringLiteral("At most") << QStringLiteral("7") << QStringLiteral("bytes")
                                     << QStringLiteral(" and sub-folders \u00B7 content like \"a*b\", any case \u00B7 "
                                                       "size at most 7 bytes");
}

// The criteria are set on their pages while another page is in view, and
// the panel names them once a search has ended as well as before.
void TestListInfo::searchPanelNamesTheCriteriaInForce()
{
    QFETCH(bool, subFolders);
    QFETCH(QString, content);
    QFETCH(bool, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, exclusions);
    QFETCH(QString, sizeMode);
    QFETCH(QString, size);
    QFETCH(QString, unit);
    QFETCH(QString, summary);
    TestTree tree;
    MemoryStore store;
    Form1 form(&store);
    form.txtDrive->setCurrentText(tree.path());
    form.chkSubDir->setChecked(subFolders);
    form.txtSString->setText(content);
    // chkSearch[1] picks pattern matching, chkSearch[0] plain text.
    form.chkSearch[pattern ? 1 : 0]->setChecked(true);
    form.chkSCase->setChecked(caseSensitive);
    form.txtExclude->setText(exclusions);
    form.cboSize->setCurrentText(sizeMode);
    form.txtMlen->setText(size);
    form.cboSUnit->setCurrentText(unit);
    // Every summary opens with the name pattern "*.*" and the folder.
    const QString expected = QStringLiteral("\"*.*\" in ") + tree.path() + summary;
    QCOMPARE(form.Panel5->text(), expected);
    search(form, tree.path(), content);
    // The same summary must stand after the search as before it.
    QCOMPARE(form.Panel5->text(), expected);
}

void TestListInfo::criterionChangedDuringASearchShowsAfterIt()
{
    TestTree tree;
    tree.file("F/A/x");
    tree.file("F/y");
    MemoryStore store;
    Form1 form(&store);
    QString seen;
    QTimer changer;
    changer.setInterval(0);
    connect(&changer, &QTimer::timeout, &form, [&] {
        // Changes the exclusion once, while the search runs.
        if (!form.isSearching() || !seen.isEmpty())
            return;
        form.txtExclude->setText(QStringLiteral("*.tmp"));
        seen = form.Panel5->text();
    });
    changer.start();
    search(form, tree.path(QStringLiteral("F")));
    // During the search the panel shows counts, not the changed criterion.
    QVERIFY2(seen.endsWith(QStringLiteral(" examined")), qPrintable(seen));
    // Once the search has ended, it names the exclusion set during it.
    QVERIFY2(form.Panel5->text().endsWith(QStringLiteral(" \u00B7 excluding *.tmp")), qPrintable(form.Panel5->text()));
}

// The four panels before it keep the room they have at the design size.
void TestListInfo::searchPanelTakesOnlyRoomBeyondTheDesignSize()
{
    MemoryStore store;
    Form1 form(&store);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int designWidth = form.width();
    // At the design width the fifth panel has no room.
    QCOMPARE(form.Panel5->width(), 0);
    const int fourPanels = form.Panel[3]->geometry().right() - form.Panel[0]->x();
    form.resize(designWidth + 200, form.height());
    // 200 more width gives Panel5 100 of it.
    QTRY_COMPARE(form.Panel5->width(), 100);
    QVERIFY(form.Panel[3]->geometry().right() - form.Panel[0]->x() >= fourPanels);
    // The tooltip repeats the text, which the panel may be too narrow to show.
    QCOMPARE(form.Panel5->toolTip(), form.Panel5->text());
}

void TestListInfo::columnsSurviveARestart()
{
    MemoryStore store;
    std::optional<ColumnLayout> left;
    {
        Form1 form(&store);
        QHeaderView *header = form.ListView1->header();
        header->resizeSection(0, 300);
        header->resizeSection(2, 45);
        // From 0 1 2 3 4, moving column 4 to the front gives 4 0 1 2 3; column 1, then at place 2,
        // moved to place 3 gives 4 0 2 1 3.
        header->moveSection(header->visualIndex(4), 0);
        header->moveSection(header->visualIndex(1), 3);
        left.emplace(form);
        form.close();
    }
    // By the end of the scope above, both keys are in the store.
    QVERIFY(store.values.contains(QStringLiteral("columns/widths")));
    QVERIFY(store.values.contains(QStringLiteral("columns/order")));
    Form1 reopened(&store);
    // A new form on the same store shows the same widths and order.
    QCOMPARE(ColumnLayout(reopened), *left);
    QCOMPARE(left->order, QList<int>({4, 0, 2, 1, 3}));
}

void TestListInfo::damagedColumnsGiveTheDesignedLayout_data()
{
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QString>("order");
    QTest::newRow("not numbers") << QStringLiteral("wide") << QStringLiteral("first");
    // With five columns, 3 widths and 4 places are too few and 6 too many; 5 is past columns 0 to
    // 4; 3 twice leaves 4 out beside a negative width.
    QTest::newRow("too few") << QStringLiteral("1500,1500,700") << QStringLiteral("4,3,2,1");
    QTest::newRow("too many") << QStringLiteral("1,2,3,4,5,6") << QStringLiteral("0,1,2,3,4,5");
    QTest::newRow("out of range") << QStringLiteral("1500,0,700,1500,1000") << QStringLiteral("0,1,2,3,5");
    QTest::newRow("column twice") << QStringLiteral("1500,1500,-700,1500,1000") << QStringLiteral("0,1,2,3,3");
    QTest::newRow("empty") << QString() << QString();
}

void TestListInfo::damagedColumnsGiveTheDesignedLayout()
{
    QFETCH(QString, widths);
    QFETCH(QString, order);
    MemoryStore emptyStore;
    // A form on an empty store gives the designed layout to compare with.
    Form1 designed(&emptyStore);
    MemoryStore store;
    store.values.insert(QStringLiteral("columns/widths"), widths);
    store.values.insert(QStringLiteral("columns/order"), order);
    Form1 form(&store);
    QCOMPARE(ColumnLayout(form), ColumnLayout(designed));
}

QTEST_MAIN(TestListInfo)
#include "tst_listinfo.moc"
