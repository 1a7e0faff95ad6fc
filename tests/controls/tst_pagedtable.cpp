/*
 * Checks a model that shows one page of a source table: its range text, its clamping and the
 * signals it sends. fill names the source rows P1, P2 and so on, so the name in the first shown
 * row tells which source row it came from. The first three tests compare state after a change. The
 * last one plays a view that keeps its row count from the page's signals alone and checks it
 * against rowCount while the source is still changing.
 */
#include "app/controls/pagedtablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>

using namespace tolvane;

namespace {
// clear drops the headers and columns too and announces a reset, so both are set again before the
// rows go in. Names count from 1 and prices from 0: the first row is P1 with price 0.
void fill(QStandardItemModel &model, int rows)
{
    model.clear();
    model.setColumnCount(2);
    model.setHorizontalHeaderLabels({"Name", "Price"});
    for (int r = 0; r < rows; ++r)
        model.appendRow({new QStandardItem(QStringLiteral("P%1").arg(r + 1)), new QStandardItem(QString::number(r))});
}
} // namespace

class TestPagedTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pages_data();
    void pages();
    void rowsPerPageKeepsFirstRow();
    void sourceShrinks();
    void changesAreAnnouncedFirst_data();
    void changesAreAnnouncedFirst();
};

void TestPagedTable::pages_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstName");

    QTest::newRow("first of 57") << 57 << 10 << 0 << "1–10 of 57" << 10 << "P1";
    QTest::newRow("last of 57") << 57 << 10 << 5 << "51–57 of 57" << 7 << "P51";
    // Pages count from 0, and 57 rows at 10 a page end on page 5, since 56 / 10 is 5; page 9 falls
    // back to it.
    QTest::newRow("past the end clamps") << 57 << 10 << 9 << "51–57 of 57" << 7 << "P51";
    QTest::newRow("exact pages") << 20 << 10 << 1 << "11–20 of 20" << 10 << "P11";
    QTest::newRow("empty") << 0 << 10 << 0 << "0–0 of 0" << 0 << "";
}

void TestPagedTable::pages()
{
    QFETCH(int, total);
    QFETCH(int, perPage);
    QFETCH(int, page);
    QFETCH(QString, range);
    QFETCH(int, rows);
    QFETCH(QString, firstName);

    QStandardItemModel source;
    fill(source, total);
    PagedTableModel paged;
    paged.setSourceModel(&source);
    // The page size comes first, since changing it later picks the page anew from the first row
    // shown.
    paged.setRowsPerPage(perPage);
    paged.setPage(page);
    QCOMPARE(paged.rangeText(), range);
    QCOMPARE(paged.rowCount(), rows);
    QCOMPARE(paged.columnCount(), 2);
    QCOMPARE(paged.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Price"));
    QCOMPARE(paged.data(paged.index(0, 0), Qt::DisplayRole).toString(), firstName);
}

void TestPagedTable::rowsPerPageKeepsFirstRow()
{
    QStandardItemModel source;
    fill(source, 57);
    PagedTableModel paged;
    paged.setSourceModel(&source);
    paged.setPage(3);   // rows 31–40
    // Page 3 starts at index 30, and 30 / 20 is 1, so the new page 1 still holds row 31 though it
    // starts at row 21.
    paged.setRowsPerPage(20);
    QCOMPARE(paged.page(), 1);
    QCOMPARE(paged.rangeText(), QStringLiteral("21–40 of 57"));
}

void TestPagedTable::sourceShrinks()
{
    QStandardItemModel source;
    fill(source, 57);
    PagedTableModel paged;
    paged.setSourceModel(&source);
    paged.lastPage();
    QCOMPARE(paged.page(), 5);
    source.removeRows(10, 40);   // 17 rows left
    // Page 5 is gone: 17 rows at 10 a page end on page 1, so the page clamps by itself as the
    // source shrinks.
    QCOMPARE(paged.page(), 1);
    QCOMPARE(paged.rangeText(), QStringLiteral("11–17 of 17"));
    QCOMPARE(paged.data(paged.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("P51"));   // P11–P50 went
}

void TestPagedTable::changesAreAnnouncedFirst_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("firstAfter");
    QTest::addColumn<bool>("reset");   // the view makes its cells afresh

    // 3 rows, 2 a page, the first page shown.
    QTest::newRow("row appended") << "append" << 2 << "1–2 of 4" << "P1" << false;
    QTest::newRow("row inserted on the page") << "insert" << 2 << "1–2 of 4" << "P0" << false;
    QTest::newRow("row removed") << "remove" << 2 << "1–2 of 2" << "P2" << false;
    // removeRows empties the source without a reset, unlike refill, where fill calls clear.
    QTest::newRow("all rows removed") << "clear" << 0 << "0–0 of 0" << "" << false;
    QTest::newRow("rows sorted") << "sort" << 2 << "1–2 of 3" << "P3" << false;
    QTest::newRow("rows replaced") << "refill" << 1 << "1–1 of 1" << "P1" << true;
    QTest::newRow("next page") << "next" << 1 << "3–3 of 3" << "P3" << false;
    QTest::newRow("a column added") << "column" << 2 << "1–2 of 3" << "P1" << true;
}

// A view holds the counts the page told it (reset, rows inserted, rows removed) and reads the
// page's rows when it is told they changed: the page must answer those counts until it tells
// new ones, whatever the source does meanwhile, and tell the rows it keeps that their data
// changed, so the view refills its cells instead of making them again.
void TestPagedTable::changesAreAnnouncedFirst()
{
    QFETCH(QString, change);
    QFETCH(int, after);
    QFETCH(QString, range);
    QFETCH(QString, firstAfter);
    QFETCH(bool, reset);

    QStandardItemModel source;
    fill(source, 3);
    // Connected before the page: runs while the source's change is under way.
    int viewRows = 2;
    int midChangeMismatches = 0;
    PagedTableModel paged;
    const auto checkMidChange = [&] {
        if (paged.rowCount() != viewRows)
            ++midChangeMismatches;
    };
    // Qt calls slots in the order they were connected, so these run before whatever the page
    // connects in setSourceModel.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&source, signal, this, checkMidChange);
    connect(&source, &QAbstractItemModel::modelReset, this, checkMidChange);
    connect(&source, &QAbstractItemModel::layoutChanged, this, checkMidChange);
    connect(&source, &QAbstractItemModel::columnsInserted, this, checkMidChange);
    paged.setSourceModel(&source);
    paged.setRowsPerPage(2);
    QAbstractItemModelTester tester(&paged, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Connected after the set-up, so only the change under test is counted, from a start of two
    // rows shown.
    int resets = 0;
    int changedRows = 0;
    connect(&paged, &QAbstractItemModel::modelReset, this, [&] {
        ++resets;
        viewRows = paged.rowCount();
    });
    connect(&paged, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &, int first, int last) { viewRows += last - first + 1; });
    connect(&paged, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { viewRows -= last - first + 1; });
    // Holds the span of the latest signal, not a sum over several.
    connect(&paged, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &tl, const QModelIndex &br) { changedRows = br.row() - tl.row() + 1; });
    QSignalSpy paging(&paged, &PagedTableModel::pagingChanged);

    // next moves only the page, so the mid-change checks on the source do not run for it.
    if (change == "append")
        source.appendRow({new QStandardItem("P4"), new QStandardItem("9")});
    else if (change == "insert")
        source.insertRow(0, {new QStandardItem("P0"), new QStandardItem("9")});
    else if (change == "remove")
        source.removeRow(0);
    else if (change == "clear")
        source.removeRows(0, 3);
    else if (change == "sort")
        source.sort(0, Qt::DescendingOrder);
    else if (change == "refill")
        fill(source, 1);
    else if (change == "next")
        paged.nextPage();
    else if (change == "column")
        source.insertColumn(2);

    QCOMPARE(midChangeMismatches, 0);
    QCOMPARE(viewRows, after);
    QCOMPARE(paged.rowCount(), after);
    QCOMPARE(paged.rangeText(), range);
    QCOMPARE(paged.data(paged.index(0, 0), Qt::DisplayRole).toString(), firstAfter);
    QCOMPARE(resets > 0, reset);
    // After clear nothing is left to refill, so no dataChanged may come; after next the one row
    // kept must be announced.
    if (!reset)
        QCOMPARE(changedRows, std::min(after, 2));   // the kept rows refilled in place
    // Even a sort, which leaves the range text as it was, has to send the signal.
    QVERIFY(paging.count() >= 1);
}

QTEST_GUILESS_MAIN(TestPagedTable)
#include "tst_pagedtable.moc"
