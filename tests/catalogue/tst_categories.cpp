// Categories: the forms' rules and refused saves, deletion, sorting and rows per page.
#include "catalogue/categorycontrollers.h"
#include "catalogue/imagefiles.h"
#include "tests/catalogue/catalogfixture.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Row order is kept, so comparing the result checks the order of the categories as well as their
// names.
QStringList names(const std::vector<Category> &rows)
{
    QStringList out;
    for (const Category &c : rows)
        out << c.name;
    return out;
}

} // namespace

// Every test builds its own Shop, so rows and files of one test do not reach the next. A save
// answers at once whether the form took the input, while the write and its effects on lists, files
// and snackbars come later; that is why those are polled with the QTRY macros.
class TestCategories : public QObject
{
    Q_OBJECT

private slots:
    void addRules_data();
    void addRules();
    void refusedSaves();
    void editImage();
    void listSortDeleteAndPaging();
};

// `stored` also carries the verdict: a name means the save is accepted, an empty text that it is
// refused. 30 and 31 characters sit on either side of the length limit.
void TestCategories::addRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");   // empty: nothing stored
    QTest::newRow("upper-cased") << "tea" << "TEA";
    QTest::newRow("spaces kept") << " tea " << " TEA ";
    QTest::newRow("30 characters") << QString(30, 'a') << QString(30, 'A');
    QTest::newRow("31 characters") << QString(31, 'a') << "";
    QTest::newRow("empty") << "" << "";
}

void TestCategories::addRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Shop shop;
    // Made before the save, so the list has to pick up the new row by itself; nothing below asks
    // it to reload.
    CategoriesController &list = shop.controller<CategoriesController>();
    AddCategoryController form(shop.services);
    form.onInit();
    form.name()->setText(typed);
    QCOMPARE(form.saveNewCategory(), !stored.isEmpty());
    // The message under the field and the answer of the save must agree: an empty message exactly
    // when the save is accepted.
    QCOMPARE(form.nameError(typed).isEmpty(), !stored.isEmpty());
    if (stored.isEmpty()) {
        QVERIFY(shop.db().activeCategories().empty());
        return;
    }
    QVERIFY(written(shop.db(), form));
    const auto row = shop.db().findCategoryByName(stored);
    QVERIFY(row);
    QCOMPARE(row->image, images::placeholder);
    QTRY_COMPARE(names(list.categories()), QStringList{stored});
    // A stored save empties the form for the next name; refusedSaves() checks that a refused one
    // keeps the text.
    QCOMPARE(form.name()->text(), QString());
}

// Both names pass the form's own rules and are refused by the database, so the saves return true
// and the refusal arrives later as a snackbar.
void TestCategories::refusedSaves()
{
    Shop shop;
    CategoriesCompanion gone = categorySet("TEA");
    const qint64 id = shop.db().insertCategory(gone);
    shop.db().deactivateCategory(id);
    const qint64 coffee = shop.db().insertCategory(categorySet("COFFEE"));

    // A deleted row keeps its name taken.
    AddCategoryController add(shop.services);
    add.onInit();
    add.name()->setText("tea");
    QVERIFY(add.saveNewCategory());
    // Waiting for the snackbar first matters: before the answer the text would still be there
    // whatever the form does on a refusal.
    QTRY_COMPARE(shop.snackbars().size(), 1);
    QCOMPARE(add.name()->text(), QStringLiteral("tea"));
    QVERIFY(shop.snackbars().first().startsWith("Error|The category could not be saved: "));

    // A refused edit keeps the text and leaves the loading state.
    EditCategoryController edit(shop.services);
    edit.initWith(*shop.db().findCategoryByName("COFFEE"));
    edit.name()->setText("tea");
    QVERIFY(edit.saveCategoryChanges());
    QTRY_COMPARE(shop.snackbars().size(), 2);
    QCOMPARE(edit.status(), St::none);
    QCOMPARE(edit.name()->text(), QStringLiteral("tea"));
    // TEA is inactive and so not listed, which leaves COFFEE at the front, still under its old
    // name.
    QCOMPARE(shop.db().activeCategories().front().name, QStringLiteral("COFFEE"));
    QCOMPARE(shop.snackbars().size(), 2);
    Q_UNUSED(coffee);
}

// Gives two categories a new picture. The replaced file may be deleted only when no other row
// names it: old.png belongs to A alone, shared.png to B and a product.
void TestCategories::editImage()
{
    Shop shop;
    const QString old = shop.file("support/old.png", "old");
    const QString shared = shop.file("support/shared.png", "shared");
    CategoriesCompanion a = categorySet("A");
    a.image = old;
    shop.db().insertCategory(a);
    CategoriesCompanion b = categorySet("B");
    b.image = shared;
    shop.db().insertCategory(b);
    ProductsCompanion p = productSet("USES SHARED");
    p.image = shared;
    shop.db().insertProduct(p);

    // The list the edit page was opened from.
    CategoriesController &list = shop.controller<CategoriesController>();
    QVERIFY(settled(list));
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
        // One answer is queued for the one dialog of this pass. The picked file lies in pictures/,
        // and the path checked below is in the support folder.
        shop.dialogs.answers.push_back(shop.file("pictures/" + name + ".png", name.toUtf8()));
        EditCategoryController edit(shop.services);
        edit.initWith(*shop.db().findCategoryByName(name));
        edit.pickEditedCategoryImage();
        QCOMPARE(edit.newImagePath(), folders::support() + "/" + name + ".png");
        QVERIFY(edit.saveCategoryChanges());
        QTRY_COMPARE(edit.status(), St::success);
        QTRY_VERIFY(settled(list));
        // No row of the list names a picture that is gone, so none is read after its deletion.
        for (const Category &c : list.categories())
            QVERIFY2(!QFileInfo(c.image).isAbsolute() || QFileInfo::exists(c.image), qPrintable(c.image));
        QVERIFY(settled(list));
        QCOMPARE(list.categories().size(), size_t(2));
        QCOMPARE(shop.db().findCategoryByName(name)->image, folders::support() + "/" + name + ".png");
    }
    // Polled, because the file may go some time after the save has reported success.
    QTRY_VERIFY(!QFileInfo::exists(old));     // named by nothing else
    QVERIFY(QFileInfo::exists(shared));   // a product still shows it
}

void TestCategories::listSortDeleteAndPaging()
{
    Shop shop;
    for (const char *name : {"NO CATEGORY", "beta", "Alpha", "Zed"})
        shop.db().insertCategory(categorySet(name));
    // C00 to C25, which with the four above makes 30 categories, C25 being the newest.
    for (int i = 0; i < 26; ++i)
        shop.db().insertCategory(categorySet(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))));
    {
        CategoriesController list(shop.services);
        list.onInit();
        QTRY_COMPARE(list.status(), St::success);
        QCOMPARE(list.categories().front().name, QStringLiteral("C25"));   // newest first
        // The remove cell of the newest row is a bin, not the lock of id 1.
        QCOMPARE(list.tablePage()->data(list.tablePage()->index(0, 3), cell::Kind).toString() == "lock", false);
        // Every column is centred, the ID with its edit mark too.
        for (int column = 0; column < 4; ++column)
            QCOMPARE(list.tablePage()->data(list.tablePage()->index(0, column), cell::Align).toString(), QStringLiteral("center"));
        // The first header tap asks for the opposite of "ascending": Z to A.
        list.sortCategoriesByName(!list.sortAscending());
        // Capitals sort before small letters, so "beta" comes last in ascending order, even after
        // "Zed", and first in descending order.
        QCOMPARE(list.categories().front().name, QStringLiteral("beta"));
        QCOMPARE(list.sortAscending(), false);
        list.sortCategoriesByName(!list.sortAscending());
        QCOMPARE(list.categories().front().name, QStringLiteral("Alpha"));
        QCOMPARE(list.sortColumnIndex(), 2);

        QCOMPARE(list.tablePage()->rowCount(), 10);
        list.setRowsPerPage(25);
        QCOMPARE(list.tablePage()->rowCount(), 25);
        list.setRowsPerPage(7);   // not offered
        // A size that is not offered leaves the earlier choice of 25 in place.
        QCOMPARE(list.rowsPerPage(), 25);

        // Any category but the first goes, even when products use it.
        const qint64 zed = shop.db().findCategoryByName("Zed")->id;
        ProductsCompanion p = productSet("USES ZED");
        p.categoryid = zed;
        shop.db().insertProduct(p);
        list.deleteCategory(zed);
        QTRY_COMPARE(list.categories().size(), size_t(29));
        QVERIFY(settled(list));
        // Deleting hides the category but keeps its row, so the product that uses it can still
        // show the name.
        QCOMPARE(shop.db().categoryNameById(zed), QStringLiteral("Zed"));
    }
    CategoriesController fresh(shop.services);
    fresh.onInit();
    // The 25 chosen above ended with that controller; a new one starts at 10 again.
    QCOMPARE(fresh.rowsPerPage(), 10);
    QCOMPARE(newRowsPerPage()->value(), 10);
}

QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
