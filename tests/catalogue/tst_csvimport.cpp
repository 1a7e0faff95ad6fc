// The product file: reading and writing it, the import's rules and messages, and the export.
#include "catalogue/csv.h"
#include "catalogue/imagefiles.h"
#include "catalogue/productexport.h"
#include "catalogue/productimport.h"
#include "tests/catalogue/catalogfixture.h"

#include <QPointer>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The last row has no line break, so tests can append their own ending. Green Tea leaves barcode
// and image empty, which exercises the defaults for both.
const QByteArray guide = "name,description,price,cost,barcode,initQty,image,categoryid\r\n"
                         "Premium Coffee,Arabica blend 500g,12.50,8.75,590123456789,25,products/coffee.jpg,1\r\n"
                         "Green Tea,Organic jasmine tea,8.99,5.50,,50,,2\r\n"
                         "Sugar 1kg,White refined sugar,3.25,2.10,123456789012,100,products/sugar.jpg,1";

// Writes a row as one text, with "q:" before each cell that was quoted: "a,b",2 becomes q:a,b|2.
// The mark lets a test tell a quoted empty cell from an unquoted one.
QString cells(const csv::Row &row)
{
    QStringList out;
    for (const csv::Cell &c : row.cells)
        out << (c.quoted ? "q:" : "") + c.text;
    return out.join(QLatin1Char('|'));
}

// Runs the import to its end with no pause between batches.
QString runImport(Shop &shop, ProductImportController &importer, const QString &path)
{
    importer.setBatchPause(0);
    // Connected before the import starts, so that a `finished` sent during the call is recorded
    // too.
    QSignalSpy done(&importer, &ProductImportController::finished);
    importer.runProductCsvImport(path);
    // The spy is looked at before waiting, since wait() waits for a further signal and would run
    // into the timeout if `finished` had already come.
    if (done.isEmpty() && !done.wait(10000))
        return "timeout";
    Q_UNUSED(shop);
    // Title and message joined as in Shop::snackbars(), so the same expected text serves for both.
    return done.first().at(0).toString() + "|" + done.first().at(1).toString();
}

// Runs the export to its end; one that never ends fails the test.
ExportResult exportAndWait(AppDatabase &db)
{
    // Empty until the callback has run, which tells an export that failed from one that has not
    // ended.
    std::optional<ExportResult> result;
    exportProductsCsv(db, [&result](const ExportResult &r) { result = r; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 10000)) {
        // qFail() records the failure but does not leave the function, hence the return of an
        // empty result after it.
        QTest::qFail("the export did not end", __FILE__, __LINE__);
        return {};
    }
    return *result;
}

// "name,price" and `count` rows P1, P2, … priced 1, 2, …
QByteArray numberedRows(int count)
{
    // There is no barcode column, so the import takes the name as barcode: row 60 gets the barcode
    // P60. Counting from 1 makes the number in a name equal the row number in the import's
    // messages.
    QByteArray bytes = "name,price\r\n";
    for (int i = 1; i <= count; ++i)
        bytes += QStringLiteral("P%1,%2\r\n").arg(i).arg(i).toUtf8();
    return bytes;
}

} // namespace

// The tests go from the reader up: csv::read() and its number rules on bare bytes, then the import
// on a Shop of its own, then the export. The import has two ways in: a check, which opens a dialog
// that can be confirmed, and runProductCsvImport(), which writes straight away. Both work
// asynchronously, so tests wait for `finished`, a dialog kind or a snackbar before they look at
// the products.
class TestCsvImport : public QObject
{
    Q_OBJECT

private slots:
    void reader_data();
    void reader();
    void malformed_data();
    void malformed();
    void numberRule_data();
    void numberRule();
    void guideExample_data();
    void guideExample();
    void textColumnsKeepTheirText();
    void rowDecisions();
    void manyErrors();
    void batches();
    void unreadableFile_data();
    void unreadableFile();
    void failingBatch();
    void fileReadOnce_data();
    void fileReadOnce();
    void controllerReleased_data();
    void controllerReleased();
    void conflictsAndPreview();
    void fileTooLarge();
    void emptyLastLine();
    void semicolonHeader();
    void quantityTooLarge();
    void progress();
    void picturesBesideTheFile();
    void checkErrors();
    void exportBytes();
    void exportRoundTrip();
    void exportFailure();
};

// The expected rows are in the notation of cells(): cells joined by "|", quoted ones marked "q:".
void TestCsvImport::reader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("CR LF") << QByteArray("a,b\r\nc,d\r\n") << QStringList{"a|b", "c|d"};
    QTest::newRow("LF") << QByteArray("a,b\nc,d") << QStringList{"a|b", "c|d"};
    // A row ends at LF or CR LF; a CR with no LF after it is part of the field.
    QTest::newRow("lone CR stays") << QByteArray("a\rb,c") << QStringList{"a\rb|c"};
    QTest::newRow("quotes") << QByteArray("\"a,b\",\"x\r\ny\"\r\n") << QStringList{"q:a,b|q:x\r\ny"};
    QTest::newRow("doubled quote") << QByteArray("\"say \"\"hi\"\"\",2") << QStringList{"q:say \"hi\"|2"};
    QTest::newRow("empty last line dropped") << QByteArray("a\r\n\r\n") << QStringList{"a"};
    QTest::newRow("empty last lines dropped") << QByteArray("a\r\n\r\n\r\n") << QStringList{"a"};
    QTest::newRow("empty last line after LF") << QByteArray("a\n\n") << QStringList{"a"};
    // The quotes show that the field was written on purpose, so this line counts as a row although
    // its text is empty. Without them it would be dropped as in the cases above.
    QTest::newRow("quoted empty last field kept") << QByteArray("a\r\n\"\"\r\n") << QStringList{"a", "q:"};
    // Empty lines are dropped at the end only. One between rows stays, which keeps the numbering
    // of the rows after it.
    QTest::newRow("empty inner line") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    // The mark must not become part of the first field, or the "name" column would not be found in
    // the header.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFname,x\r\n1,2") << QStringList{"name|x", "1|2"};
    // A quote opens a quoted field only at the field's start; later on it is an ordinary
    // character.
    QTest::newRow("quote inside unquoted field") << QByteArray("ab\"c,d") << QStringList{"ab\"c|d"};
    QTest::newRow("trailing comma") << QByteArray("a,\r\n") << QStringList{"a|"};
}

void TestCsvImport::reader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    const csv::ReadResult result = csv::read(bytes);
    QVERIFY2(result.ok(), qPrintable(result.error.message));
    QStringList got;
    for (const csv::Row &row : result.table->rows)
        got << cells(row);
    // Comparing the whole list checks the number and order of the rows together with their cells.
    QCOMPARE(got, rows);
}

// `line` is the line of the file the error names, counted from 1; 0 stands for errors that belong
// to no line.
void TestCsvImport::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::newRow("unclosed quote") << QByteArray("name\r\nok\r\n\"never closed\r\nmore") << 3;
    QTest::newRow("text after closing quote") << QByteArray("name\n\"a\"b") << 2;
    QTest::newRow("not UTF-8") << QByteArray("name\r\n\xff\xfe") << 0;
    QTest::newRow("no row") << QByteArray("") << 0;
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << 0;
}

void TestCsvImport::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const csv::ReadResult result = csv::read(bytes);
    QVERIFY(!result.ok());
    QCOMPARE(result.error.line, line);
    QVERIFY(!result.error.message.isEmpty());
}

// Each text is read both as a whole number and as a decimal, since the same cell may be good for
// one and not for the other. An invalid QVariant means that the reading gives no value.
void TestCsvImport::numberRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<QVariant>("whole");
    QTest::addColumn<QVariant>("decimal");
    const QVariant none;
    QTest::newRow("integer") << "25" << false << QVariant(qint64(25)) << QVariant(25.0);
    // A whole number takes no decimal point, even with nothing but zeros after it; as a decimal
    // the same text is 25.
    QTest::newRow("25.0 is no whole number") << "25.0" << false << none << QVariant(25.0);
    QTest::newRow("hexadecimal unquoted") << "0x1F" << false << QVariant(qint64(31)) << QVariant(31.0);
    // The one case here where quoting changes the outcome: 0x1F is still the whole number 31, but
    // no longer a decimal.
    QTest::newRow("hexadecimal quoted") << "0x1F" << true << QVariant(qint64(31)) << none;
    QTest::newRow("exponent") << "1e5" << false << none << QVariant(100000.0);
    QTest::newRow("leading point") << ".5" << false << none << QVariant(0.5);
    QTest::newRow("comma") << "3,5" << true << none << none;
    QTest::newRow("NaN") << "NaN" << false << none << none;
    QTest::newRow("Infinity") << "Infinity" << false << none << none;
    // Above 9223372036854775807, the largest signed 64-bit number, there is no whole value rather
    // than a wrapped one. The decimal reading still works, rounded to the nearest double.
    QTest::newRow("too large for 64 bits") << "12345678901234567890" << false << none << QVariant(12345678901234567890.0);
    QTest::newRow("spaces") << " 12 " << false << QVariant(qint64(12)) << QVariant(12.0);
}

void TestCsvImport::numberRule()
{
    QFETCH(QString, text);
    QFETCH(bool, quoted);
    QFETCH(QVariant, whole);
    QFETCH(QVariant, decimal);
    const csv::Cell cell{text, quoted, 1};
    const auto w = csv::wholeValue(cell);
    const auto d = csv::decimalValue(cell);
    // Presence is compared first, so a missing value fails the test here and the value is read
    // only where there is one.
    QCOMPARE(w.has_value(), whole.isValid());
    if (w)
        QCOMPARE(*w, whole.toLongLong());
    QCOMPARE(d.has_value(), decimal.isValid());
    if (d)
        QCOMPARE(*d, decimal.toDouble());
}

void TestCsvImport::guideExample_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << guide;
    // replace() changes the array it is called on, so it works on a copy and leaves the shared
    // guide as it is.
    QTest::newRow("LF") << QByteArray(guide).replace("\r\n", "\n");
}

void TestCsvImport::guideExample()
{
    QFETCH(QByteArray, bytes);
    Shop shop;
    ProductImportController importer(shop.services);
    const QString path = shop.file("guide.csv", bytes);
    QCOMPARE(runImport(shop, importer, path),
             QStringLiteral("Import Complete|Imported 3 new products\nUpdated 0 existing products\nSkipped 0 rows"));
    const auto tea = shop.db().findProductByName("Green Tea");
    QVERIFY(tea);
    // The empty barcode cell was filled with the product's name.
    QCOMPARE(tea->barcode, std::optional<QString>("Green Tea"));
    // An empty image cell is stored as empty text, not as "noimage".
    QCOMPARE(tea->image, QString());
    // The category number is stored as written, although this test adds no category with that id.
    QCOMPARE(tea->categoryid, qint64(2));
    QCOMPARE(tea->price, 8.99);
    QCOMPARE(tea->initQty, qint64(50));
    // The file has no such column; a new product gets 1.
    QCOMPARE(tea->roleid, qint64(1));
    const auto coffee = shop.db().findProductByName("Premium Coffee");
    QCOMPARE(coffee->barcode, std::optional<QString>("590123456789"));
    QCOMPARE(coffee->cost, 8.75);
    // No such picture lies beside this file, so the relative text is kept. picturesBesideTheFile()
    // covers the other case.
    QCOMPARE(coffee->image, QStringLiteral("products/coffee.jpg"));
}

// Cells that look like numbers must stay text in text columns, while price and quantity are
// parsed. The columns are also in another order than in the guide, so they have to be found by
// their header.
void TestCsvImport::textColumnsKeepTheirText()
{
    Shop shop;
    ProductImportController importer(shop.services);
    const QString path = shop.file("texts.csv",
        "name,barcode,description,image,price,initQty\r\n"
        "00123,00123,1e5,0x1F,12.50,7\r\n"
        "Big,12345678901234567890,\"quoted, text\",x.png,\"3.25\",\"4\"\r\n"
        "Odd,\"00777\",NaN,,Infinity,25.0");
    runImport(shop, importer, path);
    const auto first = shop.db().findProductByName("00123");
    QVERIFY(first);
    QCOMPARE(first->barcode, std::optional<QString>("00123"));
    QCOMPARE(first->description, QStringLiteral("1e5"));
    QCOMPARE(first->image, QStringLiteral("0x1F"));
    QCOMPARE(first->price, 12.5);
    QCOMPARE(first->initQty, qint64(7));
    const auto big = shop.db().findProductByName("Big");
    // Twenty digits do not fit in 64 bits, so a detour through a number would have lost this
    // barcode.
    QCOMPARE(big->barcode, std::optional<QString>("12345678901234567890"));
    QCOMPARE(big->description, QStringLiteral("quoted, text"));
    // Quotes do not stop a plain price or quantity from being read as a number.
    QCOMPARE(big->price, 3.25);
    QCOMPARE(big->initQty, qint64(4));
    const auto odd = shop.db().findProductByName("Odd");
    QCOMPARE(odd->barcode, std::optional<QString>("00777"));
    QCOMPARE(odd->price, 0.0);          // Infinity is no price
    QCOMPARE(odd->initQty, qint64(0));  // 25.0 is no whole number
    QCOMPARE(odd->description, QStringLiteral("NaN"));
}

// Takes one file through each decision about a row: update, insert, skip or error. Rows are
// handled in order and see what earlier rows wrote, which is why row 5 updates the product of row
// 4 and row 7 meets that of row 6.
void TestCsvImport::rowDecisions()
{
    Shop shop;
    ProductsCompanion stored = productSet("Tea", 3);
    stored.barcode = QStringLiteral("T1");
    stored.categoryid = qint64(5);
    stored.description = QStringLiteral("old");
    const qint64 tea = shop.db().insertProduct(stored);
    // Inactive before the import, so that row 1 has to bring it back as well as update it.
    shop.db().deactivateProduct(tea);
    shop.addProduct("Coffee", 0, "C1");
    ProductImportController importer(shop.services);
    const QString path = shop.file("rows.csv",
        "name,barcode,price,categoryid\r\n"
        "Tea,T1,4.5,9\r\n"           // row 1: updates, reactivates, keeps the category
        "Coffee,C2,1\r\n"            // row 2: name with another barcode
        "Cake,C1,1\r\n"              // row 3: barcode of another
        "Bun,B1,1\r\n"               // row 4: new
        "Bun,B1,2\r\n"               // row 5: the same again updates it
        "Pie,,1\r\n"                 // row 6: new, barcode = name
        "Pie,,1\r\n"                 // row 7: stored with its name as barcode: skipped
        ",X,1\r\n"                   // row 8: no name: skipped
        "Short");                    // row 9: no barcode cell: error
    const QString result = runImport(shop, importer, path);
    // The nine rows add up as 2 imported (4 and 6), 2 updated (1 and 5), 4 skipped (2, 3, 7 and 8)
    // and one error (9), which is in none of the counts. Row 8 is skipped without a message.
    // Numbers start at 1 with the first row below the header.
    QCOMPARE(result, QStringLiteral(
        "Import Complete|Imported 2 new products\nUpdated 2 existing products\nSkipped 4 rows\n\nErrors:\n"
        "Row 2: Name \"Coffee\" exists with different barcode\n"
        "Row 3: Barcode \"C1\" belongs to \"Coffee\"\n"
        "Row 7: Name \"Pie\" exists with different barcode\n"
        "Error processing row: Row 9: the row has no barcode cell"));
    // Found by its old id: the import changed the existing row instead of adding a second one.
    const auto updated = shop.db().findProductById(tea);
    QVERIFY(updated->active);
    QCOMPARE(updated->price, 4.5);
    // The 9 in the file is ignored; an update leaves the category as it was.
    QCOMPARE(updated->categoryid, qint64(5));
    // Description and quantity have no column in this file, and a missing column leaves the stored
    // value alone.
    QCOMPARE(updated->description, QStringLiteral("old"));
    QCOMPARE(updated->initQty, qint64(3));
    // The price of row 5, which overwrote the 1 from row 4.
    QCOMPARE(shop.db().findProductByName("Bun")->price, 2.0);
    QVERIFY(!shop.db().findProductByName("Cake"));
}

// The message lists at most five problems and counts the rest: seven clashes give five lines and
// "...and 2 more".
void TestCsvImport::manyErrors()
{
    Shop shop;
    shop.addProduct("Taken", 0, "T");
    QByteArray bytes = "name,barcode\r\n";
    for (int i = 0; i < 7; ++i)
        bytes += "Taken,other\r\n";
    ProductImportController importer(shop.services);
    const QString result = runImport(shop, importer, shop.file("seven.csv", bytes));
    QVERIFY2(result.endsWith("Row 5: Name \"Taken\" exists with different barcode\n...and 2 more"), qPrintable(result));
    QCOMPARE(result.count("exists with different barcode"), 5);
    // The snackbar shows the same text that `finished` carries.
    QCOMPARE(shop.snackbars().last(), result);
}

// 120 rows go in batches of 50: 1 to 50, 51 to 100 and 101 to 120. A row the database refuses must
// cost neither its own batch nor the later ones, so 119 products arrive.
void TestCsvImport::batches()
{
    Shop shop;
    const QByteArray bytes = numberedRows(120);
    // Row 60 (second batch) clashes with a unique column: it alone is lost.
    shop.addProduct("OTHER", 0, "P60");
    ProductImportController importer(shop.services);
    const QString result = runImport(shop, importer, shop.file("many.csv", bytes));
    QVERIFY2(result.startsWith("Import Complete|Imported 119 new products"), qPrintable(result));
    QVERIFY2(result.contains("Error processing row: Row 60: "), qPrintable(result));
    // P59 and P61, the neighbours of the refused row in the same batch, show that the batch was
    // still committed.
    QVERIFY(shop.db().findProductByName("P59"));
    QVERIFY(shop.db().findProductByName("P61"));
    QVERIFY(!shop.db().findProductByName("P60"));
    // The flag has to drop again at the end of an import, here and after the failures tested
    // below.
    QVERIFY(!importer.importing());
}

// An empty name stands for a file that is not created at all.
void TestCsvImport::unreadableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << "" << "Error|Failed to import products: No such file or directory";
    QTest::newRow("not UTF-8") << "latin1.csv" << "Error|Failed to import products: The file is not UTF-8 text";
}

void TestCsvImport::unreadableFile()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    Shop shop;
    ProductImportController importer(shop.services);
    // The byte E9 starts a longer UTF-8 sequence, and the file ends right after it, so the text
    // cannot be decoded.
    const QString path = name.isEmpty() ? shop.root.path() + "/missing.csv" : shop.file(name, "name\r\nCaf\xe9");
    QCOMPARE(runImport(shop, importer, path), error);
    // One snackbar and no second one: the failure is reported once.
    QCOMPARE(shop.snackbars(), QStringList{error});
    QCOMPARE(shop.queryCount(), 0);
    QVERIFY(!importer.importing());
}

void TestCsvImport::failingBatch()
{
    Shop shop;
    // Row 100, the last of the second batch, takes the whole transaction with it: the batch
    // cannot commit, and the import stops there.
    shop.db().sql().execute("CREATE TRIGGER refuse BEFORE INSERT ON products WHEN NEW.name = 'P100' "
                            "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END;");
    ProductImportController importer(shop.services);
    // RAISE(ROLLBACK) ends the transaction inside SQLite, so the commit after the batch finds none
    // open. The count of 50 is the first batch, which was committed before.
    QCOMPARE(runImport(shop, importer, shop.file("many.csv", numberedRows(120))),
             QStringLiteral("Error|Failed to import products: cannot commit - no transaction is active. "
                            "Rows written before the failure: 50"));
    QCOMPARE(shop.snackbars(), QStringList{"Error|Failed to import products: cannot commit - no transaction is active. "
                                           "Rows written before the failure: 50"});
    QCOMPARE(shop.queryCount(), 50);
    // P50 is the last row of the committed batch, P51 the first of the one rolled back, and P101
    // the first of a batch that is not started.
    QVERIFY(shop.db().findProductByName("P50"));
    QVERIFY(!shop.db().findProductByName("P51"));
    QVERIFY(!shop.db().findProductByName("P101"));
    QVERIFY(!importer.importing());
}

void TestCsvImport::fileReadOnce_data()
{
    QTest::addColumn<bool>("checkedFirst");
    QTest::newRow("checked, then imported from the dialog") << true;
    QTest::newRow("imported alone") << false;
}

// A check has already read and parsed the file, so confirming its dialog must import that result
// and not read the file again.
void TestCsvImport::fileReadOnce()
{
    QFETCH(bool, checkedFirst);
    Shop shop;
    ProductImportController importer(shop.services);
    importer.setBatchPause(0);
    const QString path = shop.file("guide.csv", guide);
    // The counter keeps running over the whole program, so the difference is what counts, not its
    // value.
    const int before = productFileReads();
    QSignalSpy done(&importer, &ProductImportController::finished);
    if (checkedFirst) {
        shop.dialogs.answers.push_back(path);
        importer.pickProductCsv();
        // The dialog has to be open before it can be confirmed; the check that opens it ends some
        // time after the call.
        QTRY_COMPARE(importer.dialogKind(), QStringLiteral("preview"));
        importer.confirmDialog();
    } else {
        importer.runProductCsvImport(path);
    }
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.first().at(1).toString(), QStringLiteral("Imported 3 new products\nUpdated 0 existing products\nSkipped 0 rows"));
    QCOMPARE(productFileReads() - before, 1);
}

void TestCsvImport::controllerReleased_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("snackbars");
    QTest::addColumn<int>("products");
    // The same message as for an import whose controller stays: releasing it must not cost rows or
    // change the counts.
    const QStringList complete{"Import Complete|Imported 120 new products\nUpdated 0 existing products\nSkipped 0 rows"};
    // A check of a page that closed shows nothing; an import goes on to its end and says so.
    QTest::newRow("while checking") << "checking" << QStringList() << 0;
    QTest::newRow("while reading") << "reading" << complete << 120;
    QTest::newRow("between batches") << "batches" << complete << 120;
}

// Removes the controller from the registry in the middle of its work. The work may hold no pointer
// to it after that, and it must send no more signals, while an import still finishes and reports
// through the notifier.
void TestCsvImport::controllerReleased()
{
    QFETCH(QString, when);
    QFETCH(QStringList, snackbars);
    QFETCH(int, products);
    Shop shop;
    const QString path = shop.file("many.csv", numberedRows(120));
    // Taken from the router, so that the registry owns it and can release it. The QPointer turns
    // null once the object is destroyed, which is what the wait below looks for.
    QPointer<ProductImportController> importer = &shop.controller<ProductImportController>();
    // A pause of 50 ms leaves time to remove the controller between two batches; 0 lets the other
    // cases run straight on.
    importer->setBatchPause(when == "batches" ? 50 : 0);
    int reached = 0;
    // Declared after the counter and so destroyed before it, which ends the connections while the
    // counter still exists.
    QObject watcher;
    connect(importer, &ProductImportController::finished, &watcher, [&reached] { ++reached; });
    connect(importer, &ProductImportController::dialogChanged, &watcher, [&reached] { ++reached; });
    if (when == "checking") {
        importer->checkProductCsv(path);
    } else {
        importer->runProductCsvImport(path);
        // P1 in the table shows that writing has begun, with two more batches to come.
        if (when == "batches")
            QTRY_VERIFY(shop.db().findProductByName("P1"));
    }
    // Signals sent before the removal are allowed; the last check compares against this count.
    const int before = reached;
    QVERIFY(shop.registry.remove<ProductImportController>());
    QTRY_VERIFY(!importer);
    // An expected empty list would match at once, so a late snackbar is first given time to
    // appear: the pending requests end, then events run for 50 ms.
    if (snackbars.isEmpty()) {
        shop.db().waitForRequests();
        QTest::qWait(50);
    }
    QTRY_COMPARE(shop.snackbars(), snackbars);
    QCOMPARE(shop.queryCount(), products);
    QCOMPARE(reached, before);
}

void TestCsvImport::conflictsAndPreview()
{
    Shop shop;
    shop.addProduct("Tea", 0, "T1");
    shop.addProduct("Coffee", 0, "C1");
    ProductImportController importer(shop.services);
    // Tea has another barcode in the shop, C1 belongs to Coffee, and Bun clashes with nothing.
    const QString clashing = shop.file("clash.csv", "name,barcode,price\r\nTea,T2,1\r\nCake,C1,2\r\nBun,B,3\r\n");
    shop.dialogs.answers.push_back(clashing);
    importer.pickProductCsv();
    QTRY_COMPARE(importer.dialogKind(), QStringLiteral("conflicts"));
    QStringList lines;
    for (const QVariant &l : importer.dialogLines())
        lines << l.toMap().value("text").toString();
    // The dialog counts lines of the file, header included, so the first product is row 2. The
    // import's own messages call that same row 1. An empty line closes each conflict.
    QCOMPARE(lines, (QStringList{"Row 2: Tea", "• Barcode mismatch (Existing: T1 ≠ New: T2)", "",
                                 "Row 3: Cake", "• Barcode belongs to: Coffee", ""}));
    // "Import Valid Rows" imports the rest and names the clashes.
    importer.setBatchPause(0);
    QSignalSpy done(&importer, &ProductImportController::finished);
    importer.confirmDialog();
    // `finished` may have come during confirmDialog(), in which case there is nothing left to wait
    // for.
    QVERIFY(done.count() == 1 || done.wait(5000));
    QVERIFY(done.first().at(1).toString().startsWith("Imported 1 new products\nUpdated 0 existing products\nSkipped 2 rows"));

    // The preview numbers its issues from 1 and says how many rows it found.
    importer.checkProductCsv(shop.file("preview.csv", "name,price,barcode\r\nTea,1,T9\r\nA,2\r\nB,3\r\nC,4\r\nD,5\r\n"));
    QTRY_COMPARE(importer.dialogKind(), QStringLiteral("conflicts"));
    // Called directly to check the index behind the dialog's number: the header is row 0 of the
    // table, so the first product has index 1. The temporary result of csv::read() lives until the
    // call has returned.
    const auto conflicts = findImportConflicts(shop.db(), *csv::read(
        QByteArray("name,price,barcode\r\nTea,1,T9\r\n")).table);
    QCOMPARE(conflicts.size(), size_t(1));
    QCOMPARE(conflicts.front().rowIndex, 1);
    QCOMPARE(conflictTypeText(conflicts.front().type), QStringLiteral("ConflictType.nameExistsBarcodeMismatch"));
}

void TestCsvImport::fileTooLarge()
{
    Shop shop;
    // A sparse file a byte over the limit: refused by its size, before it is read.
    const QString path = shop.file("huge.csv", "name\r\n");
    QFile file(path);
    // resize() extends the file without writing its contents, so the test need not produce 16 MB
    // of data.
    QVERIFY(file.resize(maxProductFileBytes + 1));
    const QString refused = QStringLiteral("The file is larger than 16 MB, the most a product file may be");
    ProductImportController importer(shop.services);
    importer.checkProductCsv(path);
    QTRY_COMPARE(shop.snackbars(), QStringList{"Error|" + refused});
    // A refused file opens no dialog; the snackbar is the whole answer.
    QCOMPARE(importer.dialogKind(), QString());
    // The import applies the same limit on its own, without a check before it, and puts its own
    // prefix in front of the reason.
    QCOMPARE(runImport(shop, importer, path), "Error|Failed to import products: " + refused);
    QCOMPARE(shop.queryCount(), 0);

    // The reader's own bound on fields.
    const csv::ReadResult many = csv::read("a,b\r\nc,d\r\ne", 4);
    // The text has five fields, a to e, against a limit of 4.
    QVERIFY(!many.ok());
    QCOMPARE(many.error.message, QStringLiteral("The file holds more than 4 fields, the most a product file may hold"));
    // Exactly four fields still pass: the limit itself is allowed.
    QVERIFY(csv::read("a,b\r\nc,d", 4).ok());
}

// The guide has no line break at its end, so the first one added closes the Sugar row and the
// second makes an empty line. Taken as a row, it would be a fourth product without a barcode cell.
void TestCsvImport::emptyLastLine()
{
    Shop shop;
    ProductImportController importer(shop.services);
    // The guide's file, whose "barcode" column an empty line has no cell for, with an editor's
    // empty line at its end.
    const QString path = shop.file("guide.csv", guide + "\r\n\r\n");
    importer.checkProductCsv(path);
    // "preview" and not "errors" or "conflicts": the empty line raised no problem.
    QTRY_COMPARE(importer.dialogKind(), QStringLiteral("preview"));
    QCOMPARE(importer.dialogLines().first().toMap().value("text").toString(), QStringLiteral("Found 3 products"));
    QCOMPARE(runImport(shop, importer, path),
             QStringLiteral("Import Complete|Imported 3 new products\nUpdated 0 existing products\nSkipped 0 rows"));
}

// A header separated by semicolons gets a message that names the cause, in place of one about a
// missing column.
void TestCsvImport::semicolonHeader()
{
    Shop shop;
    const QString refused =
        QStringLiteral("Columns must be separated by commas (,): this file's header is separated by semicolons (;)");
    const QString path = shop.file("semicolons.csv", "name;price;barcode\r\nTea;1,5;T1\r\n");
    ProductImportController importer(shop.services);
    importer.checkProductCsv(path);
    QTRY_COMPARE(importer.dialogKind(), QStringLiteral("errors"));
    QCOMPARE(importer.dialogLines().first().toMap().value("text").toString(), "• " + refused);
    QCOMPARE(shop.snackbars(), QStringList{"Error|" + refused});
    // Closed first, so that the import below starts with no dialog open.
    importer.closeDialog();
    QCOMPARE(runImport(shop, importer, path), QStringLiteral("Error|Invalid CSV format"));
    // One refusal comes from the check. The import adds two snackbars, the same reason again and
    // then its general "Invalid CSV format", and only the last of these is what `finished`
    // carries.
    QCOMPARE(shop.snackbars(), (QStringList{"Error|" + refused, "Error|" + refused, "Error|Invalid CSV format"}));
    QCOMPARE(shop.queryCount(), 0);
}

// A quantity beyond 64 bits is an error for its row, so it is neither wrapped nor stored as 0. A
// text that is no whole number, such as 25.0, does become 0 and its row is imported.
void TestCsvImport::quantityTooLarge()
{
    Shop shop;
    shop.addProduct("Stored", 3, "S");
    const QString path = shop.file("quantities.csv", "name,barcode,initQty\r\n"
                                                      "Wrapped,W,99999999999999999999\r\n"
                                                      "Below,B,-99999999999999999999\r\n"
                                                      "Top,T,9223372036854775807\r\n"
                                                      "Fraction,F,25.0\r\n"
                                                      "Stored,S,18446744073709551615\r\n");
    ProductImportController importer(shop.services);
    const QString result = runImport(shop, importer, path);
    // Imported are Top and Fraction. The three failing rows count as errors, which is why
    // "Skipped" stays at 0.
    QVERIFY2(result.startsWith("Import Complete|Imported 2 new products\nUpdated 0 existing products\nSkipped 0 rows"),
             qPrintable(result));
    QVERIFY2(result.contains("Error processing row: Row 1: the quantity 99999999999999999999 does not fit in 64 bits"),
             qPrintable(result));
    QVERIFY2(result.contains("Error processing row: Row 2: the quantity -99999999999999999999 does not fit in 64 bits"),
             qPrintable(result));
    QVERIFY2(result.contains("Error processing row: Row 5: the quantity 18446744073709551615 does not fit in 64 bits"),
             qPrintable(result));
    QVERIFY(!shop.db().findProductByName("Wrapped"));
    QVERIFY(!shop.db().findProductByName("Below"));
    // 9223372036854775807 is the largest value that fits and has to arrive unchanged.
    QCOMPARE(shop.db().findProductByName("Top")->initQty, std::numeric_limits<qint64>::max());
    QCOMPARE(shop.db().findProductByName("Fraction")->initQty, qint64(0));
    // 18446744073709551615 would wrap to -1 in a signed 64-bit number. The row fails before
    // anything is updated, so the old 3 stays.
    QCOMPARE(shop.db().findProductByName("Stored")->initQty, qint64(3));
}

void TestCsvImport::progress()
{
    Shop shop;
    ProductImportController importer(shop.services);
    importer.setBatchPause(0);
    QList<QPair<int, int>> seen;
    // Both numbers are read at the moment of each signal, so the list shows the pairs a progress
    // bar would see, in order.
    connect(&importer, &ProductImportController::progressChanged, &importer,
            [&] { seen << qMakePair(importer.rowsDone(), importer.rowsToImport()); });
    QSignalSpy done(&importer, &ProductImportController::finished);
    importer.runProductCsvImport(shop.file("many.csv", numberedRows(120)));
    QVERIFY(done.wait(10000));
    // One step at the start with the total known, one after each batch, then a return to zero. The
    // last batch holds 20 rows, hence 120 after 100.
    QCOMPARE(seen, (QList<QPair<int, int>>{{0, 120}, {50, 120}, {100, 120}, {120, 120}, {0, 0}}));

    // A file that fails leaves no rows counted.
    seen.clear();
    // Q60 is in the second batch, so the progress reaches 50 and then drops to zero without a
    // further step.
    shop.db().sql().execute("CREATE TRIGGER refuse BEFORE INSERT ON products WHEN NEW.name = 'Q60' "
                            "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END;");
    // The replacement touches the names alone, as the header has no capital P. New names are
    // needed because P1 to P120 are already stored.
    importer.runProductCsvImport(shop.file("more.csv", numberedRows(120).replace('P', 'Q')));
    QVERIFY(done.wait(10000));
    QCOMPARE(seen, (QList<QPair<int, int>>{{0, 120}, {50, 120}, {0, 0}}));
    QCOMPARE(importer.rowsDone(), 0);
    QCOMPARE(importer.rowsToImport(), 0);
}

// A relative picture path is looked up from the folder of the product file. Where the picture
// exists, its full path is stored; otherwise the text stays as written.
void TestCsvImport::picturesBesideTheFile()
{
    Shop shop;
    // The guide's file with one of its two pictures beside it.
    const QString path = shop.file("shop/guide.csv", guide);
    const QString coffee = shop.file("shop/products/coffee.jpg", "jpeg");
    ProductImportController importer(shop.services);
    QVERIFY(runImport(shop, importer, path).startsWith("Import Complete|Imported 3 new products"));
    QCOMPARE(shop.db().findProductByName("Premium Coffee")->image, coffee);
    // A picture that is not there keeps its text, and screens show the placeholder for it
    // rather than look for it beside the program.
    QCOMPARE(shop.db().findProductByName("Sugar 1kg")->image, QStringLiteral("products/sugar.jpg"));
    QCOMPARE(images::displaySource("products/sugar.jpg"), QStringLiteral("qrc:/assets/images/no-photos.png"));
    // A picture with a full path is given to the screens as a file URL.
    QCOMPARE(images::displaySource(coffee), QUrl::fromLocalFile(coffee).toString());
}

void TestCsvImport::checkErrors()
{
    Shop shop;
    ProductImportController importer(shop.services);
    importer.checkProductCsv(shop.file("noname.csv", "title,price\r\nA,1"));
    QTRY_COMPARE(importer.dialogKind(), QStringLiteral("errors"));
    // The dialog speaks of missing columns in general, while the snackbar names the one that is
    // missing.
    QCOMPARE(importer.dialogLines().first().toMap().value("text").toString(), QStringLiteral("• Missing required columns"));
    QCOMPARE(shop.snackbars(), QStringList{"Error|Missing required column: name"});
    // The next check also ends in "errors"; with this dialog left open, its wait would be met at
    // once by the old one.
    importer.closeDialog();

    importer.checkProductCsv(shop.file("broken.csv", "name\r\nA\r\n\"B"));
    QTRY_COMPARE(importer.dialogKind(), QStringLiteral("errors"));
    QVERIFY(importer.dialogLines().first().toMap().value("text").toString().startsWith("• Line 3: "));
    importer.closeDialog();

    importer.checkProductCsv(shop.file("latin1.csv", "name\r\nCaf\xe9"));
    // Text that cannot be decoded has no line to point at: it is reported by snackbar, and no
    // dialog opens.
    QTRY_COMPARE(shop.snackbars().last(), QStringLiteral("Error|The file is not UTF-8 text"));
    QCOMPARE(importer.dialogKind(), QString());

    // A header alone: the preview finds no product and the import writes nothing.
    const QString header = shop.file("header.csv", "name,price\r\n");
    importer.checkProductCsv(header);
    QTRY_COMPARE(importer.dialogKind(), QStringLiteral("preview"));
    QCOMPARE(importer.dialogLines().first().toMap().value("text").toString(), QStringLiteral("Found 0 products"));
    // `finished` still comes, but with an empty title and message, so a caller waiting for it is
    // released.
    QCOMPARE(runImport(shop, importer, header), QStringLiteral("|"));
    QCOMPARE(shop.queryCount(), 0);
}

// Compares the exported file byte by byte, first for a shop without products, then with one
// product to write and one to leave out.
void TestCsvImport::exportBytes()
{
    Shop shop;
    const QString path = productsExportPath();
    QVERIFY(exportAndWait(shop.db()).ok);
    QFile empty(path);
    QVERIFY(empty.open(QIODevice::ReadOnly));
    // The header has no line break after it: breaks stand between rows, not at the end of the
    // file.
    QCOMPARE(empty.readAll(), QByteArray("id,barcode,name,description,image,initQty,cost,price,categoryid"));

    ProductsCompanion set = productSet("TEA", 5);
    // Comma, quote and line break in one text: the field has to be quoted, its quotes doubled and
    // its break left as a plain LF.
    set.description = QStringLiteral("green, \"fresh\"\nleaves");
    set.price = 12.0;
    set.cost = 8.75;
    shop.db().insertProduct(set);
    // An inactive product, which must not appear in the file.
    const qint64 gone = shop.addProduct("GONE");
    shop.db().deactivateProduct(gone);
    QVERIFY(exportAndWait(shop.db()).ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The second export replaces the first file. The missing barcode is an empty field, and the
    // price keeps a decimal place, 12.0, although it is whole.
    QCOMPARE(file.readAll(), QByteArray("id,barcode,name,description,image,initQty,cost,price,categoryid\r\n"
                                        "1,,TEA,\"green, \"\"fresh\"\"\nleaves\",noimage,5,8.75,12.0,1"));
}

void TestCsvImport::exportRoundTrip()
{
    Shop shop;
    shop.addProduct("Tea", 4, "00123");
    QVERIFY(exportAndWait(shop.db()).ok);
    // Imported into another shop, the leading zeros stay.
    Shop other;
    // Built from the first shop's root, because making the second shop has redirected the
    // application's folders to its own; productsExportPath() would now point there.
    const QString path = shop.root.path() + "/Documents/tolvane/csv/products_export.csv";
    ProductImportController importer(other.services);
    runImport(other, importer, path);
    const auto tea = other.db().findProductByName("Tea");
    QVERIFY(tea);
    // As a number the barcode would have come back as 123.
    QCOMPARE(tea->barcode, std::optional<QString>("00123"));
    QCOMPARE(tea->initQty, qint64(4));
}

void TestCsvImport::exportFailure()
{
    Shop shop;
    // A folder where the file should be: the write fails and the snackbar says so.
    QDir().mkpath(productsExportPath());
    // The failure comes back through the result, and the callback still has to run, or the helper
    // would fail the test after its timeout.
    const ExportResult result = exportAndWait(shop.db());
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

// Supplies main() with a QCoreApplication, so no display is needed, yet the event loop that the
// waits depend on is there. The .moc include below belongs to it: the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
