/*
 * Checks the search picker: an item's text form, the filter that searches that text, and the model
 * that shows the matches. The filter answers positions in the full list, in list order. The
 * model's rows follow the query, while findByValue still reaches every item.
 */
#include "app/controls/searchpickermodel.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace tolvane;

class TestPicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void textForm();
    void filter_data();
    void filter();
    void model();
    void findByValue();
};

namespace {
// The order matters: the expected lists in filter_data are positions here, 0 for Cola up to 3 for
// Cola Zero.
QList<SearchPickerItem> drinks()
{
    return {SearchPickerItem::of("Cola", "12"), SearchPickerItem::of("Water", "3"),
            SearchPickerItem::of("Orange juice", "7"), SearchPickerItem::of("Cola Zero", "21")};
}
} // namespace

void TestPicker::textForm()
{
    QCOMPARE(SearchPickerItem::of("Cola", "12").textForm(), QStringLiteral("{name: Cola, value: 12}"));
    // From a QML map "name" comes first whatever the map's order.
    const auto item = SearchPickerItem::fromVariant(QVariantMap{{"value", "5"}, {"name", "Tea"}});
    QCOMPARE(item.textForm(), QStringLiteral("{name: Tea, value: 5}"));
    QCOMPARE(SearchPickerItem::fromVariant(QVariantMap{{"value", "5"}}).name(), QString());
}

void TestPicker::filter_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("empty shows all, in order") << "" << QList<int>{0, 1, 2, 3};
    QTest::newRow("upper case finds Cola") << "COLA" << QList<int>{0, 3};
    // Each text form holds the label, as in {name: Cola, value: 12}, so this word matches whatever
    // the item.
    QTest::newRow("the word value matches all") << "value" << QList<int>{0, 1, 2, 3};
    QTest::newRow("values are searched") << "21" << QList<int>{3};
    // Found in 12 and 21, but not in 3 or 7.
    QTest::newRow("a digit in several values") << "2" << QList<int>{0, 3};
    QTest::newRow("inner words") << "juice" << QList<int>{2};
    QTest::newRow("the separator is searched too") << ", value: 3" << QList<int>{1};
    QTest::newRow("nothing") << "milk" << QList<int>{};
}

void TestPicker::filter()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, shown);
    QCOMPARE(filterSearchPickerItems(drinks(), query), shown);
}

void TestPicker::model()
{
    SearchPickerModel model;
    QSignalSpy counts(&model, &SearchPickerModel::countChanged);
    model.setPickerItems(drinks());
    QCOMPARE(model.rowCount(), 4);

    model.setQuery("cola");
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1), SearchPickerModel::NameRole).toString(), QStringLiteral("Cola Zero"));
    // Rows count among the matches: row 1 is Cola Zero, which stands at position 3 in the full
    // list.
    QCOMPARE(model.itemAt(1).value("value").toString(), QStringLiteral("21"));
    QCOMPARE(model.itemAt(2), QVariantMap());

    model.setQuery("");
    QCOMPARE(model.rowCount(), 4);
    // One signal for each change of count: 0 to 4, 4 to 2 and 2 to 4.
    QCOMPARE(counts.count(), 3);

    model.setPickerItems({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.itemAt(0), QVariantMap());
}

void TestPicker::findByValue()
{
    SearchPickerModel model;
    QVariantList items;
    for (int i = 1; i <= 20; ++i)
        items.append(QVariantMap{{"name", QStringLiteral("Client %1").arg(i)}, {"value", QString::number(i)}});
    model.setItems(items);
    QCOMPARE(model.findByValue("7").value("name").toString(), QStringLiteral("Client 7"));
    QVERIFY(model.findByValue("x").isEmpty());
    // A search does not narrow the lookup.
    model.setQuery("Client 1");
    // The query leaves Client 1 and Client 10 to 19, so Client 7 is not among the rows shown.
    QCOMPARE(model.findByValue("7").value("name").toString(), QStringLiteral("Client 7"));
}

QTEST_GUILESS_MAIN(TestPicker)
#include "tst_picker.moc"
