#include "app/controls/pagedtablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>

using namespace tolvane;

namespace {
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
    QCOMPARE(paged.page(), 1);
    QCOMPARE(paged.rangeText(), QStringLiteral("11–17 of 17"));
    QCOMPARE(paged.data(paged.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("P51"));   // P11–P50 went
}

void TestPagedTable::changesAreAnnouncedFirst_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("range");

    // 3 rows, 2 a page, the first page shown.
    QTest::newRow("row appended") << "append" << 2 << 2 << "1–2 of 4";
    QTest::newRow("row inserted on the page") << "insert" << 2 << 2 << "1–2 of 4";
    QTest::newRow("row removed") << "remove" << 2 << 2 << "1–2 of 2";
    QTest::newRow("all rows removed") << "clear" << 2 << 0 << "0–0 of 0";
    QTest::newRow("rows sorted") << "sort" << 2 << 2 << "1–2 of 3";
}

// A view reads the page's rows when the page says they changed and never before: the page
// must say so while it still answers the old rows, whatever the source does.
void TestPagedTable::changesAreAnnouncedFirst()
{
    QFETCH(QString, change);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, range);

    QStandardItemModel source;
    fill(source, 3);
    PagedTableModel paged;
    paged.setSourceModel(&source);
    paged.setRowsPerPage(2);
    QAbstractItemModelTester tester(&paged, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QList<int> countsAtStart;
    QList<QString> firstAtStart;
    QList<int> countsAtEnd;
    connect(&paged, &QAbstractItemModel::modelAboutToBeReset, this, [&] {
        countsAtStart << paged.rowCount();
        firstAtStart << paged.data(paged.index(0, 0), Qt::DisplayRole).toString();
    });
    connect(&paged, &QAbstractItemModel::modelReset, this, [&] { countsAtEnd << paged.rowCount(); });
    QSignalSpy paging(&paged, &PagedTableModel::pagingChanged);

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

    QCOMPARE(countsAtStart, QList<int>{before});
    QCOMPARE(firstAtStart, QList<QString>{"P1"});
    QCOMPARE(countsAtEnd, QList<int>{after});
    QCOMPARE(paged.rangeText(), range);
    QVERIFY(paging.count() >= 1);
}

QTEST_GUILESS_MAIN(TestPagedTable)
#include "tst_pagedtable.moc"
