// The seven documents built from rows made here and read back with poppler's tools; the export
// steps (names, folders, navigation, status, failures) into a redirected Documents folder.
// With TOLVANE_SCREENSHOT_DIR set, renders() saves the first pages of every kind as PNG.
#include "app/core/apptranslations.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "pdf/documentbuilders.h"
#include "pdf/documentfiles.h"
#include "pdf/pdfdocuments.h"
#include "platform/folders.h"
#include "tests/pdf/tst_pdfdocuments_support.h"
#include "tests/support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Builds local times in March 2025 and formats them as given, with no zone conversion, so the
// printed texts are the same wherever the test runs. With the defaults, at(14) is 2025-03-14
// 09:30:15, the 20250314_093015 in the expected file names.
QDateTime at(int day, int hour = 9, int minute = 30, int second = 15)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second));
}

// The balance is taken as given and not worked out, so callers pass running totals that fit: 100,
// then 70 after an outcome of 30, then 120 after an income of 50.
CashTransaction transaction(qint64 id, const QString &description, int day, double amount, bool income, double balance)
{
    CashTransaction t;
    t.id = id;
    t.description = description;
    t.date = at(day, 0, 0, 0);
    t.amount = amount;
    t.isIncome = income;
    t.balance = balance;
    return t;
}

// The line total agrees with the quantity and the price: 2 × 60 = 120. The product name is a
// single word with the id in it, which lets rowByColumn find the row by that word.
SaleListItem sale(qint64 id, qint64 paid = 1)
{
    SaleListItem s;
    s.id = id;
    s.invoice = QStringLiteral("F-%1/2025").arg(id);
    s.qty = 2;
    s.price = 60;
    s.paid = paid;
    s.date = at(14);
    s.timestamp = at(14);
    s.active = true;
    s.productName = QStringLiteral("ROW%1").arg(id);
    s.clientName = QStringLiteral("CLIENT");
    s.lineTotal = 120;
    return s;
}

// The total follows the cost (3 × 40 = 120) while the price is a different 55.5, so a test can
// tell which of the two a column prints.
PurchaseListItem purchase(qint64 id, qint64 paid)
{
    PurchaseListItem p;
    p.id = id;
    p.invoice = QStringLiteral("P-%1").arg(id);
    p.qty = 3;
    p.cost = 40;
    p.price = 55.5;
    p.paid = paid;
    p.date = at(14);
    p.timestamp = at(14);
    p.active = true;
    p.productName = QStringLiteral("PRODUCT%1").arg(id);
    p.providerName = QStringLiteral("PROVIDER");
    p.total = 120;
    return p;
}

Category category(qint64 id, const QString &image = placeholderImagePath)
{
    Category c;
    c.id = id;
    c.name = QStringLiteral("CAT%1").arg(id);
    c.image = image;
    c.roleid = 1;
    c.timestamp = QDateTime(QDate(2025, 3, 14), QTime(9, 30, 15));
    c.active = true;
    return c;
}

// The stock fits the other figures (5 + 7 - 3 = 9), and the four quantities all differ, so a
// swapped column shows up in the comparison.
ProductListItem product(qint64 id, const QString &name, const QString &image = placeholderImagePath)
{
    ProductListItem p;
    p.id = id;
    p.name = name;
    p.image = image;
    p.initQty = 5;
    p.cost = 1;
    p.price = 2;
    p.categoryName = QStringLiteral("DRINKS");
    p.purchased = 7;
    p.sold = 3;
    p.stock = 9;
    p.timestamp = at(14);
    p.active = true;
    return p;
}

// Spreads a fixed 120 over the lines, so subtotal and tax stay the same for every length: 25 lines
// cost 4.80 each. With 0 lines the loop, and so the division, is not entered, and the caller can
// fill in lines of its own.
SaleInvoice makeSaleInvoice(int lines, qint64 paid = 1)
{
    SaleInvoice invoice;
    invoice.invoice = QStringLiteral("F-12/2025");
    invoice.date = at(14);
    invoice.clientName = QStringLiteral("AMINA");
    invoice.clientContact = QStringLiteral("0600000000");
    invoice.paid = paid;
    for (int i = 1; i <= lines; ++i)
        invoice.lines.append({QStringLiteral("LINE%1").arg(i), 1, 120.0 / lines, 120.0 / lines});
    invoice.units = lines;
    invoice.subtotal = 120;
    invoice.tax = 24;
    return invoice;
}

// Like the sale invoice, 120 in all, but with two units a line: 80 lines make 160 units. 0 lines
// leave the list empty without dividing by zero.
PurchaseInvoice makePurchaseInvoice(int lines, qint64 paid = 1)
{
    PurchaseInvoice invoice;
    invoice.invoice = QStringLiteral("P-7");
    invoice.date = at(14);
    invoice.providerName = QStringLiteral("PROVIDER");
    invoice.paid = paid;
    for (int i = 1; i <= lines; ++i)
        invoice.lines.append({QStringLiteral("ITEM%1").arg(i), 2, 60.0 / lines, 70, 120.0 / lines});
    invoice.units = 2 * lines;
    invoice.total = 120;
    return invoice;
}

// The words of the row whose first word is `key`, by the nearest column title.
QMap<QString, QString> rowByColumn(const QList<PdfWord> &words, const QString &key, const QStringList &titles)
{
    // One head for each title, in the same order, because the index found among the heads is used
    // on `titles` further down. A title that is not on the page gives a default word instead of
    // stopping the test.
    QList<PdfWord> heads;
    for (const QString &t : titles)
        heads.append(wordsNamed(words, t).value(0));
    QMap<QString, QString> cells;
    // A row that is not there returns an empty map, whose value() reads as an empty text. A test
    // that expects a blank cell should therefore also compare a filled one from the same row.
    const QList<PdfWord> keys = wordsNamed(words, key);
    if (keys.isEmpty())
        return cells;
    // Every title gets a blank cell first, so a column without a word in the row is present and
    // empty.
    for (const QString &t : titles)
        cells.insert(t, QString());
    for (const PdfWord &w : words) {
        // Words of one row can differ a little in height, hence the tolerance of 3. The page has
        // to match too, as the same height comes back on every page.
        if (qAbs(w.yCenter() - keys.first().yCenter()) > 3 || w.page != keys.first().page)
            continue;
        // The column is chosen by the distance between horizontal centres: with heads at 50 and
        // 150, a word at 90 is 40 from the first and 60 from the second and goes to the first. On
        // a tie the earlier title keeps the word.
        int best = 0;
        for (int i = 1; i < heads.size(); ++i) {
            if (qAbs(heads[i].xCenter() - w.xCenter()) < qAbs(heads[best].xCenter() - w.xCenter()))
                best = i;
        }
        // Several words in one cell are joined in the order they come in the list. A long text
        // could reach over to the next title, which is why the rows use short names of one word.
        QString &cell = cells[titles[best]];
        cell += (cell.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
    }
    return cells;
}

// Only spaces and tabs are folded; line breaks stay. A search for "Client AMINA" thus finds the
// two words only when they stand on the same line of the extracted text.
QString squeezed(QString text)
{
    return text.replace(QRegularExpression("[ \\t]+"), " ");
}

// A host screen: its status, as the controllers keep it.
class Host : public QObject
{
    Q_OBJECT
public:
    St status() const { return status_; }
    // Notes each call, even one that repeats the current status. Tests that need another starting
    // status write status_ directly, so `seen` holds just what the exporter set.
    void setStatus(St s)
    {
        status_ = s;
        seen.append(s);
    }
    St status_ = St::success;
    QList<St> seen;
};

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once for
// each of its rows. The first tests call the builders directly and read the bytes back; the export
// tests go through PdfDocuments and need the folder, router and notifier that init() makes afresh.
class TestPdfDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chunkRows_data();
    void chunkRows();
    void fileNames_data();
    void fileNames();

    void balance();
    void balanceRightToLeft();
    void salesListSections_data();
    void salesListSections();
    void categoryTables_data();
    void categoryTables();
    void productNamesAndImages();
    void purchasesListPaid();
    void saleInvoice_data();
    void saleInvoice();
    void saleInvoiceOverTwoPages();
    void saleInvoiceArabicLocale();
    void purchaseInvoiceKeepsEveryLine();
    void moneyIsPrintedInCents_data();
    void moneyIsPrintedInCents();
    void shopTextsKeepTheirOrder_data();
    void shopTextsKeepTheirOrder();
    void fontsAreEmbedded();
    void scripts_data();
    void scripts();

    void exportWritesAndNavigates_data();
    void exportWritesAndNavigates();
    void sameSecondKeepsBoth();
    void deletedLogo();
    void unwritableFolder_data();
    void unwritableFolder();
    void hostReleasedMeanwhile();

    void renders_data();
    void renders();

private:
    void useLanguage(const QString &code);
    std::unique_ptr<PdfDocuments> makeExporter();
    bool waitForExports(PdfDocuments &pdf);
    QStringList filesIn(const QString &kind) const;

    // Owned by this object as its Qt parent and kept for the whole run, while the members below it
    // are made again for each test.
    AppTranslations *translations_ = nullptr;
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<Router> router_;
    std::unique_ptr<Notifier> notifier_;
    // The exporter is built on this very object, so a test can change a value between two exports;
    // deletedLogo() relies on that.
    MemorySettings settings_;
    QString language_ = QStringLiteral("en");
};

void TestPdfDocuments::initTestCase()
{
    translations_ = new AppTranslations(this);
    QCoreApplication::installTranslator(translations_);
    useLanguage("en");
    // When initTestCase() fails, Qt Test runs none of the test functions. A machine without
    // poppler's tools therefore reports one clear failure instead of one in nearly every test.
    QVERIFY2(!runTool("pdftotext", {"-v"}).isNull() || QProcess::execute("pdftotext", {"-v"}) == 0, "poppler-utils");
}

// Keeps two things in step: the translator that supplies the texts, and language_, which the
// exporter asks for through its callback. The builders take their direction from separate flags,
// so a test that calls one directly has to pass those as well.
void TestPdfDocuments::useLanguage(const QString &code)
{
    language_ = code;
    translations_->setCurrentLanguage(code);
}

// Runs before every test function and every data row. The settings are replaced as a whole, so a
// logoPath set by one test does not reach the next, and the language goes back to English for the
// same reason.
void TestPdfDocuments::init()
{
    folder_ = std::make_unique<TestFolder>();
    folders::redirect(folder_->path());
    registry_ = std::make_unique<Registry>();
    router_ = std::make_unique<Router>(*registry_);
    notifier_ = std::make_unique<Notifier>();
    settings_.values = {{"businessName", "Corner Shop"}};
    useLanguage("en");
}

// Runs after a failed test as well. The router goes before the registry it was built on, and the
// redirect is cleared before the folder it points to is released.
void TestPdfDocuments::cleanup()
{
    router_.reset();
    registry_.reset();
    notifier_.reset();
    folders::redirect({});
    folder_.reset();
}

// The exporter is built on the router and notifier of this test, so it must not outlive cleanup().
// The tests hold it in a local variable, which is gone by then even when a check returns early.
std::unique_ptr<PdfDocuments> TestPdfDocuments::makeExporter()
{
    auto pdf = std::make_unique<PdfDocuments>(settings_, *router_, *notifier_, [this] { return language_; });
    // A fixed clock makes the file names predictable and lets sameSecondKeepsBoth() get two
    // exports into one second without any timing.
    pdf->setClock([] { return at(14); });
    return pdf;
}

// Runs the event loop while waiting, so that queued results of an export can arrive; a plain sleep
// would hold them back. Returns false after 60 seconds, and callers check that before they look at
// files or signals.
bool TestPdfDocuments::waitForExports(PdfDocuments &pdf)
{
    return QTest::qWaitFor([&] { return pdf.running() == 0; }, 60000);
}

// Hidden files are listed too, so a leftover whose name starts with a dot makes the comparison
// fail. Sorting by name gives the lists a fixed order.
QStringList TestPdfDocuments::filesIn(const QString &kind) const
{
    return QDir(folders::appDocuments(kind)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// --- frame -----------------------------------------------------------------------------------

void TestPdfDocuments::chunkRows_data()
{
    // The rule: runs are full except perhaps the last, and no rows give no run at all, not one
    // empty run. 30 rows by 29 make 29 and 1; 41 by 20 make 20, 20 and 1.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("none") << 0 << 29 << QList<int>{};
    QTest::newRow("one short run") << 3 << 29 << QList<int>{3};
    QTest::newRow("exactly one run") << 29 << 29 << QList<int>{29};
    QTest::newRow("one over") << 30 << 29 << QList<int>{29, 1};
    QTest::newRow("categories") << 41 << 20 << QList<int>{20, 20, 1};
}

void TestPdfDocuments::chunkRows()
{
    QFETCH(int, rows);
    QFETCH(int, count);
    QFETCH(QList<int>, sizes);
    // The rows are the numbers from 0 up, so joining the runs and comparing with this list shows
    // that none is lost, doubled or out of order. The sizes alone would not.
    QList<int> list;
    for (int i = 0; i < rows; ++i)
        list.append(i);
    // The namespace has to be written out: within this class the bare name finds the test slot of
    // the same name.
    const QList<QList<int>> runs = tolvane::chunkRows(list, count);
    QList<int> got;
    QList<int> joined;
    for (const QList<int> &run : runs) {
        got.append(int(run.size()));
        joined += run;
    }
    QCOMPARE(got, sizes);
    QCOMPARE(joined, list);
}

void TestPdfDocuments::fileNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("name");
    QTest::newRow("list") << "sales_list" << QString() << "sales_list_20250314_093015.pdf";
    QTest::newRow("balance") << "balance" << QString() << "balance_20250314_093015.pdf";
    QTest::newRow("plain code") << "sales_invoice" << "F-12" << "F-12_20250314_093015.pdf";
    QTest::newRow("slash") << "sales_invoice" << "F-12/2025" << "F-12_2025_20250314_093015.pdf";
    QTest::newRow("colon and star") << "purchases_invoice" << "A:B*C" << "A_B_C_20250314_093015.pdf";
    QTest::newRow("all nine") << "purchases_invoice" << "a/b\\c:d*e?f\"g<h>i|j" << "a_b_c_d_e_f_g_h_i_j_20250314_093015.pdf";
    QTest::newRow("climbing") << "purchases_invoice" << "../../x" << ".._.._x_20250314_093015.pdf";
}

void TestPdfDocuments::fileNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, invoice);
    QFETCH(QString, name);
    // A null invoice, the QString() of the first two rows, selects the naming of lists by kind. An
    // empty but non-null text would take the invoice way, so a new list row must use QString() and
    // not "".
    QCOMPARE(invoice.isNull() ? listFileName(kind, at(14)) : invoiceFileName(invoice, at(14)), name);
}

// --- lists -----------------------------------------------------------------------------------

void TestPdfDocuments::balance()
{
    const QList<CashTransaction> rows{transaction(1, "SALE", 1, 100, true, 100), transaction(2, "RENT", 2, 30, false, 70),
                                      transaction(3, "TIPS", 3, 50, true, 120)};
    const PdfFile pdf(buildBalancePdf(rows, {}));
    QCOMPARE(pdf.pages(), 1);
    QVERIFY(pdf.text().contains("Balance"));
    const QList<PdfWord> words = pdf.words();
    const QStringList titles{"ID", "Date", "Description", "Income", "Outcome", "Rest"};
    struct Expected { QString key, date, income, outcome, rest; };
    // The amount has to stand under Income or Outcome according to isIncome, with the other cell
    // blank: RENT shows 30.00 under Outcome and nothing under Income. Dates are printed as day,
    // month and two-digit year.
    const QList<Expected> expected{{"SALE", "01-03-25", "100.00", "", "100.00"},
                                   {"RENT", "02-03-25", "", "30.00", "70.00"},
                                   {"TIPS", "03-03-25", "50.00", "", "120.00"}};
    for (const Expected &e : expected) {
        const QMap<QString, QString> cells = rowByColumn(words, e.key, titles);
        QCOMPARE(cells.value("Date"), e.date);
        QCOMPARE(cells.value("Income"), e.income);
        QCOMPARE(cells.value("Outcome"), e.outcome);
        QCOMPARE(cells.value("Rest"), e.rest);
    }
    // No transaction: the title and the title row only.
    const PdfFile empty(buildBalancePdf({}, {}));
    QCOMPARE(empty.pages(), 1);
    QVERIFY(empty.text().contains("Outcome"));
}

// Builds the same row in both directions and compares where the ID title lands: below 100 from the
// left edge in English, beyond 500 in Arabic. The first flag alone turns the columns round; the
// second stays false in both.
void TestPdfDocuments::balanceRightToLeft()
{
    const QList<CashTransaction> rows{transaction(1, "SALE", 1, 100, true, 100)};
    const QList<PdfWord> english = PdfFile(buildBalancePdf(rows, {false, false})).words();
    QVERIFY(wordsNamed(english, "ID").value(0).xMax < 100);
    useLanguage("ar");
    const QList<PdfWord> arabic = PdfFile(buildBalancePdf(rows, {true, false})).words();
    const QList<PdfWord> id = wordsNamed(arabic, "ID");
    QVERIFY(!id.isEmpty());
    QVERIFY2(id.first().xMax > 500, qPrintable(QString::number(id.first().xMax)));
    // The first logical column on the right, the running balance on the left.
    const QList<PdfWord> amounts = wordsNamed(arabic, "100.00");
    // The amount appears twice, once as income and once as the rest. The order of extracted words
    // is not relied on, so the smaller left edge of the two is taken as the rest column.
    QCOMPARE(amounts.size(), 2);
    QVERIFY(std::min(amounts[0].xMin, amounts[1].xMin) < 150);
}

void TestPdfDocuments::salesListSections_data()
{
    // A section holds 29 rows and takes a page of its own: 100 rows are 29 + 29 + 29 + 13, four
    // pages. An empty list still gives one page.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("29 rows") << 29 << 1;
    QTest::newRow("30 rows") << 30 << 2;
    QTest::newRow("100 rows") << 100 << 4;
}

void TestPdfDocuments::salesListSections()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QList<SaleListItem> sales;
    // `i % 4` runs through the payment values 1, 2, 3, 0, so ROW4 is the first unpaid row and ROW1
    // to ROW3 cover the others. In this list 3 reads as Paid, whereas the sale invoice shows
    // Pending for it.
    for (int i = 1; i <= rows; ++i)
        sales.append(sale(i, i % 4));
    const PdfFile pdf(buildSalesListPdf(sales, {"Corner Shop"}, {}));
    QCOMPARE(pdf.pages(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdf.text(page);
        // Each section starts with the head and the title again.
        QVERIFY(text.contains("Corner Shop"));
        QVERIFY(text.contains("Sales List"));
        QVERIFY2(text.contains(QStringLiteral("Página %1 de %2").arg(page).arg(pages)), qPrintable(text));
    }
    const QString all = pdf.text();
    // The space after the number keeps ROW1 from being found inside ROW10.
    for (int i = 1; i <= rows; ++i)
        QVERIFY2(all.contains(QStringLiteral("ROW%1 ").arg(i)), qPrintable(QString::number(i)));
    if (rows >= 4) {
        const QList<PdfWord> words = pdf.words();
        const QStringList titles{"ID", "Invoice", "Client", "Product", "Quantity", "Price", "Total", "Paid"};
        QCOMPARE(rowByColumn(words, "ROW4", titles).value("Paid"), QString("Pending"));
        for (const char *paid : {"ROW1", "ROW2", "ROW3"})
            QCOMPARE(rowByColumn(words, paid, titles).value("Paid"), QString("Paid"));
        // The lists print a whole amount with one decimal, 120.0, while the balance and the sale
        // invoice print two, 120.00. The expected texts have to follow the document they belong
        // to.
        QCOMPARE(rowByColumn(words, "ROW1", titles).value("Total"), QString("120.0"));
        QCOMPARE(rowByColumn(words, "ROW1", titles).value("Price"), QString("60.0"));
    }
}

void TestPdfDocuments::categoryTables_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tables");
    // No category means no table at all, though the head and the title are still printed. A table
    // takes 20 rows, so the 21st starts a second one.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("20") << 20 << 1;
    QTest::newRow("21") << 21 << 2;
}

void TestPdfDocuments::categoryTables()
{
    QFETCH(int, count);
    QFETCH(int, tables);
    QList<Category> categories;
    for (int i = 1; i <= count; ++i)
        categories.append(category(i));
    const PdfFile pdf(buildCategoryListPdf(categories, {"Corner Shop"}, {}));
    const QString text = pdf.text();
    QVERIFY(text.contains("Corner Shop"));
    QVERIFY(text.contains("Categories"));
    // Each table has its own title row.
    QCOMPARE(int(text.count("Created at")), tables);
    // The creation time is printed down to milliseconds, and only a row prints one, so the check
    // is left out when there are none.
    if (count > 0)
        QVERIFY(text.contains("2025-03-14 09:30:15.000"));
    for (int i = 1; i <= count; ++i)
        QVERIFY(text.contains(QStringLiteral("CAT%1 ").arg(i)));
}

void TestPdfDocuments::productNamesAndImages()
{
    // A picture that exists, one deleted, one that is no image, the marker and the placeholder.
    const QString picture = folder_->file("picture.png");
    QImage red(64, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));
    const QString notImage = folder_->file("broken.png");
    QFile broken(notImage);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const QList<ProductListItem> products{
        product(1, "ABCDEFGHIJKLMNOPQRST", picture),       // 20 characters
        product(2, "ABCDEFGHIJKLMNOPQRSTU", folder_->file("gone.png")),
        product(3, "THIRD", notImage),
        product(4, "FOURTH", "noimage"),
        product(5, "FIFTH"),
    };
    // A row picture that is missing or unreadable must not stop the document; the other rows still
    // have to come out. The shop's logo is treated differently: deletedLogo() expects the export
    // to fail for it.
    const PdfFile pdf(buildProductsListPdf(products, {"Corner Shop"}, {}));
    const QString text = pdf.text();
    QVERIFY(text.contains("Products"));
    // Names are cut after 20 characters. The first has exactly 20 and is printed whole; the second
    // has 21, so its final U is replaced by "..." and must not appear anywhere.
    QVERIFY(text.contains("ABCDEFGHIJKLMNOPQRST "));
    QVERIFY(text.contains("ABCDEFGHIJKLMNOPQRST..."));
    QVERIFY(!text.contains("ABCDEFGHIJKLMNOPQRSTU"));
    QVERIFY(text.contains("FIFTH"));
    const QStringList titles{"ID", "Image", "Name", "Category", "Initial", "Purchased", "Sold", "Stock"};
    const QMap<QString, QString> cells = rowByColumn(pdf.words(), "THIRD", titles);
    QCOMPARE(cells.value("Initial"), QString("5"));
    QCOMPARE(cells.value("Purchased"), QString("7"));
    QCOMPARE(cells.value("Sold"), QString("3"));
    QCOMPARE(cells.value("Stock"), QString("9"));
    // The logo, the placeholder and the one real picture.
    const QString images = QString::fromUtf8(runTool("pdfimages", {"-list", pdf.path()}));
    // pdfimages prints two heading lines and then one line for each image, so the line count less
    // 2 is the number of images.
    QVERIFY2(images.count("\n") - 2 >= 3, qPrintable(images));
}

void TestPdfDocuments::purchasesListPaid()
{
    // Only 0 reads as Pending here; 1 and 3 both read as Paid. The Price cell shows the row's
    // price of 55.5 and not its cost of 40.
    const QList<PurchaseListItem> rows{purchase(1, 0), purchase(2, 1), purchase(3, 3)};
    const PdfFile pdf(buildPurchasesListPdf(rows, {}));
    QVERIFY(pdf.text().contains("Purchases List"));
    const QList<PdfWord> words = pdf.words();
    const QStringList titles{"ID", "Invoice", "Provider", "Product", "Quantity", "Price", "Total", "Paid"};
    QCOMPARE(rowByColumn(words, "PRODUCT1", titles).value("Paid"), QString("Pending"));
    QCOMPARE(rowByColumn(words, "PRODUCT2", titles).value("Paid"), QString("Paid"));
    QCOMPARE(rowByColumn(words, "PRODUCT3", titles).value("Paid"), QString("Paid"));
    QCOMPARE(rowByColumn(words, "PRODUCT1", titles).value("Total"), QString("120.0"));
    QCOMPARE(rowByColumn(words, "PRODUCT1", titles).value("Price"), QString("55.5"));
}

// --- invoices --------------------------------------------------------------------------------

void TestPdfDocuments::saleInvoice_data()
{
    // On the sale invoice 1 and 2 count as paid, 0 and 3 as pending. That differs from the sales
    // list, where 3 is shown as Paid, so the two must not be made to share one rule without
    // changing a test.
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pending") << qint64(0) << "Pending";
    QTest::newRow("cash") << qint64(1) << "Paid";
    QTest::newRow("card") << qint64(2) << "Paid";
    QTest::newRow("return") << qint64(3) << "Pending";
}

void TestPdfDocuments::saleInvoice()
{
    QFETCH(qint64, paid);
    QFETCH(QString, shown);
    ShopTexts shop{"Corner Shop", placeholderImagePath, "Main Street 1", "Vat. 123"};
    const PdfFile pdf(buildSaleInvoicePdf(makeSaleInvoice(2, paid), shop, "MAD", {}));
    // Text extraction can leave long runs of spaces between a label and its value; folding them
    // lets the checks below be written as plain phrases.
    const QString text = squeezed(pdf.text());
    QCOMPARE(pdf.pages(), 1);
    QVERIFY(text.contains("Client AMINA"));
    QVERIFY(text.contains("Client 0600000000"));
    QVERIFY(text.contains("Invoice F-12/2025"));
    QVERIFY(text.contains("Date 14-03-25"));
    QVERIFY(text.contains("Units 2"));
    QVERIFY(text.contains("Tax 24.00 MAD"));
    // The total is the invoice's subtotal of 120. The tax of 24 is printed beside it and is not
    // added, so 144 appears nowhere.
    QVERIFY(text.contains("Total 120.00 MAD"));
    QVERIFY(text.contains("Main Street 1"));
    QVERIFY(text.contains("Vat. 123"));
    QVERIFY(text.contains("Página 1 de 1"));
    // The text is split into whole words so that the status is compared exactly. One status has to
    // be present and the other absent.
    const QStringList words = text.split(QRegularExpression("\\s+"));
    QVERIFY2(words.contains(shown), qPrintable(text));
    QVERIFY(!words.contains(shown == "Paid" ? "Pending" : "Paid"));
}

void TestPdfDocuments::saleInvoiceOverTwoPages()
{
    ShopTexts shop{"Corner Shop", placeholderImagePath, "Main Street 1", "Vat. 123"};
    // 25 lines do not fit on one page. The head, the client box, the totals and the shop's foot
    // lines are expected on both pages, not only on the first or the last.
    const PdfFile pdf(buildSaleInvoicePdf(makeSaleInvoice(25), shop, "MAD", {}));
    QCOMPARE(pdf.pages(), 2);
    // A line may stand on either page, so the text of both is gathered before the lines are looked
    // up. The space after the number keeps LINE2 from matching LINE20.
    QString lines;
    for (int page = 1; page <= 2; ++page) {
        const QString text = squeezed(pdf.text(page));
        lines += text;
        for (const QString &part : {QString("Corner Shop"), QString("Client AMINA"), QString("F-12/2025"),
                                    QString("14-03-25"), QString("Total 120.00"), QString("Main Street 1"),
                                    QString("Vat. 123"), QStringLiteral("Página %1 de 2").arg(page)})
            QVERIFY2(text.contains(part), qPrintable(part + " on page " + QString::number(page)));
    }
    for (int i = 1; i <= 25; ++i)
        QVERIFY(lines.contains(QStringLiteral("LINE%1 ").arg(i)));
    // The title row is not repeated on the second page.
    QCOMPARE(int(pdf.text(2).count("Quantity")), 0);
}

void TestPdfDocuments::saleInvoiceArabicLocale()
{
    useLanguage("ar");
    // Arabic locale with the screen's language still "fr": reversed columns, texts left to right.
    const QList<PdfWord> words = PdfFile(buildSaleInvoicePdf(makeSaleInvoice(2), {"Corner Shop"}, "MAD", {true, false})).words();
    const QList<PdfWord> line = wordsNamed(words, "LINE1");
    const QList<PdfWord> quantity = wordsNamed(words, "1");
    QVERIFY(!line.isEmpty());
    // Quantity (first logical column) at the right edge of the line's row.
    bool quantityRight = false;
    // A "1" can occur elsewhere in the document, so only one that lies at the height of LINE1 and
    // wholly to its right counts as the quantity.
    for (const PdfWord &w : quantity) {
        if (qAbs(w.yCenter() - line.first().yCenter()) < 3 && w.xMin > line.first().xMax)
            quantityRight = true;
    }
    QVERIFY(quantityRight);
    // The client box stays at the left edge while the setting is not Arabic.
    QVERIFY(wordsNamed(words, "AMINA").value(0).xMin < 300);
    // With the Arabic setting it moves to the right edge.
    const QList<PdfWord> rtl = PdfFile(buildSaleInvoicePdf(makeSaleInvoice(2), {"Corner Shop"}, "MAD", {true, true})).words();
    QVERIFY(wordsNamed(rtl, "AMINA").value(0).xMax > 300);
}

void TestPdfDocuments::purchaseInvoiceKeepsEveryLine()
{
    // 80 lines need more than one page. The exact number is left open; what matters is that each
    // page names the invoice and the provider, and that no line is lost at a page break.
    const PdfFile pdf(buildPurchaseInvoicePdf(makePurchaseInvoice(80)));
    QVERIFY(pdf.pages() >= 2);
    QString all;
    for (int page = 1; page <= pdf.pages(); ++page) {
        const QString text = squeezed(pdf.text(page));
        all += text;
        // NFKC reads "º" as "o".
        QVERIFY2(text.contains("No : P-7"), qPrintable(text));
        QVERIFY(text.contains("PROVIDER"));
    }
    for (int i = 1; i <= 80; ++i)
        QVERIFY2(all.contains(QStringLiteral("ITEM%1 ").arg(i)), qPrintable(QString::number(i)));
    QVERIFY(all.contains("Total : 120.0"));
    // Two units on each of the 80 lines make 160.
    QVERIFY(all.contains("Units : 160"));

    // The single line also covers payment value 2, which reads as Pending on a purchase invoice
    // although the sale invoice shows Paid for it. The "Producto" title is Spanish even while the
    // language is English.
    const PdfFile one(buildPurchaseInvoicePdf(makePurchaseInvoice(1, 2)));
    QCOMPARE(one.pages(), 1);
    const QStringList words = one.text().split(QRegularExpression("\\s+"));
    QVERIFY(words.contains("Pending"));
    QVERIFY(words.contains("Producto"));
    QVERIFY(words.contains("120.0"));
}

// A line of 12 × 4.2 is 50.400000000000006 as a double: every document prints it in cents.
void TestPdfDocuments::moneyIsPrintedInCents_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("purchase invoice") << "purchase invoice" << QStringList{"50.4", "0.3", "Total : 50.7"};
    QTest::newRow("purchases list") << "purchases list" << QStringList{"50.4", "0.3"};
    QTest::newRow("sales list") << "sales list" << QStringList{"50.4", "0.3"};
    QTest::newRow("sale invoice") << "sale invoice" << QStringList{"50.4", "0.3", "Total 50.70 MAD"};
}

void TestPdfDocuments::moneyIsPrintedInCents()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);
    const double first = 12 * 4.2;   // 50.400000000000006
    const double second = 3 * 0.1;   // 0.30000000000000004
    // Makes sure the two products really carry the extra digits. If they came out as exactly 50.4
    // and 0.3, the checks below would pass without showing any rounding.
    QVERIFY(first != 50.4 && second != 0.3);
    QByteArray bytes;
    if (kind == "purchase invoice") {
        // Starts from an invoice without lines and puts in its own, so number, date and provider
        // are filled while the amounts are the ones under test.
        PurchaseInvoice invoice = makePurchaseInvoice(0);
        invoice.lines = {{"OIL", 12, 4.2, 5, first}, {"SALT", 3, 0.1, 1, second}};
        invoice.units = 15;
        invoice.total = first + second;   // the sum as it adds up, 50.70000000000001
        bytes = buildPurchaseInvoicePdf(invoice);
    } else if (kind == "purchases list") {
        PurchaseListItem oil = purchase(1, 1);
        oil.qty = 12;
        oil.cost = 4.2;
        oil.total = first;
        PurchaseListItem salt = purchase(2, 1);
        salt.qty = 3;
        salt.cost = 0.1;
        salt.total = second;
        bytes = buildPurchasesListPdf({oil, salt}, {});
    } else if (kind == "sales list") {
        SaleListItem oil = sale(1);
        oil.qty = 12;
        oil.price = 4.2;
        oil.lineTotal = first;
        SaleListItem salt = sale(2);
        salt.qty = 3;
        salt.price = 0.1;
        salt.lineTotal = std::nullopt;   // worked out by the document: qty × price
        bytes = buildSalesListPdf({oil, salt}, {"Corner Shop"}, {});
    } else {
        SaleInvoice invoice = makeSaleInvoice(0);
        invoice.lines = {{"OIL", 12, 4.2, first}, {"SALT", 3, 0.1, second}};
        // The same sum is printed as 50.70 here and as 50.7 on the purchase invoice: both are
        // rounded to cents, but the sale invoice keeps two decimals.
        invoice.subtotal = first + second;
        bytes = buildSaleInvoicePdf(invoice, {"Corner Shop"}, "MAD", {});
    }
    const QString text = squeezed(PdfFile(bytes).text());
    for (const QString &part : shown)
        QVERIFY2(text.contains(part), qPrintable(part + " in " + text));
    // No amount of more than two decimals anywhere.
    QVERIFY2(!text.contains(QRegularExpression("\\d\\.\\d{3,}")), qPrintable(text));
}

// The shop's address and an amount with its currency are runs of their own: in an Arabic line
// (right to left) and in an Urdu one (left to right, the label in Urdu) "1 Main St" keeps its
// order, and "4.00 Dhs" stays together with the label outside it.
void TestPdfDocuments::shopTextsKeepTheirOrder_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ar") << "ar";
    QTest::newRow("ur") << "ur";
}

void TestPdfDocuments::shopTextsKeepTheirOrder()
{
    QFETCH(QString, language);
    useLanguage(language);
    const bool ar = language == "ar";
    SaleInvoice invoice = makeSaleInvoice(1);
    // A subtotal of 4 differs from the line's 120, so "4.00" occurs once and leads to the totals
    // line without doubt.
    invoice.subtotal = 4;
    invoice.tax = 0.5;
    const ShopTexts shop{"Corner Shop", placeholderImagePath, "1 Main St", "Vat 7"};
    const QList<PdfWord> words = PdfFile(buildSaleInvoicePdf(invoice, shop, "MAD", {ar, ar})).words();

    // Returns the words at the height of the given one, sorted by their left edge. That is the
    // order seen on the page from left to right, also for Arabic, and does not depend on the order
    // in which the words were extracted.
    const auto onLineOf = [&](const PdfWord &word) {
        QList<PdfWord> line;
        for (const PdfWord &w : words) {
            if (w.page == word.page && qAbs(w.yCenter() - word.yCenter()) < 3)
                line.append(w);
        }
        std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
        QStringList texts;
        for (const PdfWord &w : line)
            texts << w.text;
        return texts;
    };

    const QList<PdfWord> main = wordsNamed(words, "Main");
    QCOMPARE(main.size(), 1);
    const QStringList addressLine = onLineOf(main.first());
    // Looks for the house number as a whole word, then takes three words from there. In an Arabic
    // line a wrong order would put "1" after "St", and the slice would no longer match.
    const qsizetype house = addressLine.indexOf("1");
    QVERIFY2(house >= 0 && addressLine.mid(house, 3) == QStringList({"1", "Main", "St"}), qPrintable(addressLine.join(' ')));

    const QList<PdfWord> total = wordsNamed(words, "4.00");
    QCOMPARE(total.size(), 1);
    const QStringList totalLine = onLineOf(total.first());
    // The currency has to be the next word to the right of the amount in both languages, even
    // though the Arabic line as a whole runs from right to left.
    const qsizetype amount = totalLine.indexOf("4.00");
    QVERIFY2(amount >= 0 && totalLine.value(amount + 1) == "MAD", qPrintable(totalLine.join(' ')));
    // The tax stands on the same line as the total, so the words already sorted are used again.
    const qsizetype tax = totalLine.indexOf("0.50");
    QVERIFY2(tax >= 0 && totalLine.value(tax + 1) == "MAD", qPrintable(totalLine.join(' ')));
    // Each label stands at the start of its text: right of its amount in Arabic, left in Urdu.
    if (ar)
        QVERIFY2(totalLine.size() > amount + 2 && totalLine.size() > tax + 2, qPrintable(totalLine.join(' ')));
    else
        QVERIFY2(amount > 0 && tax > 0, qPrintable(totalLine.join(' ')));
}

void TestPdfDocuments::fontsAreEmbedded()
{
    // Arabic titles and Latin row text in one document bring in both font families, so a single
    // balance is enough to check them.
    useLanguage("ar");
    const QString fonts = PdfFile(buildBalancePdf({transaction(1, "SALE", 1, 100, true, 100)}, {true, false})).fonts();
    QVERIFY2(fonts.contains("Roboto"), qPrintable(fonts));
    QVERIFY2(fonts.contains("Cairo"), qPrintable(fonts));
    // The first two lines of the listing are its headings and are left out, as is the blank end
    // after the last line break.
    for (const QString &line : fonts.split('\n').mid(2)) {
        if (!line.trimmed().isEmpty())
            QVERIFY2(line.contains(" yes "), qPrintable(line));
    }
}

void TestPdfDocuments::scripts_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ar") << "ar";
    QTest::newRow("zh") << "zh";
    QTest::newRow("hi") << "hi";
}

void TestPdfDocuments::scripts()
{
    QFETCH(QString, language);
    useLanguage(language);
    // Text taken from a PDF can hold compatibility forms of letters, such as the joined shapes of
    // Arabic. NFKC folds them into the plain letters, so the translation is brought to the same
    // form before it is compared.
    const QString title = translated("balance").normalized(QString::NormalizationForm_KC);
    const QString income = translated("income").normalized(QString::NormalizationForm_KC);
    const PdfFile pdf(buildBalancePdf({transaction(1, "SALE", 1, 100, true, 100)}, {language == "ar", false}));
    QString text = pdf.text();
    // Extraction may put spaces between glyphs or drop them, so they are removed from both sides
    // and only the letters count.
    text.remove(' ');
    QString wanted = title;
    wanted.remove(' ');
    if (language == "hi")
        wanted.remove(QChar(0x093F));
    QVERIFY2(text.contains(wanted), qPrintable(title + " in " + text));
    wanted = income;
    wanted.remove(' ');
    if (language == "hi") {
        // The reordered vowel sign i is drawn (see the rendered page) but its glyph carries no
        // text of its own for the text extraction.
        text.remove(QChar(0x093F));
        wanted.remove(QChar(0x093F));
    }
    QVERIFY2(text.contains(wanted), qPrintable(income + " in " + text));
}

// --- export steps ----------------------------------------------------------------------------

void TestPdfDocuments::exportWritesAndNavigates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("balance") << "balance" << "balance_20250314_093015.pdf";
    QTest::newRow("categories") << "category_list" << "category_list_20250314_093015.pdf";
    QTest::newRow("products") << "products_list" << "products_list_20250314_093015.pdf";
    QTest::newRow("purchases") << "purchases_list" << "purchases_list_20250314_093015.pdf";
    QTest::newRow("sales") << "sales_list" << "sales_list_20250314_093015.pdf";
    QTest::newRow("sale invoice") << "sales_invoice" << "F-12_2025_20250314_093015.pdf";
    QTest::newRow("purchase invoice") << "purchases_invoice" << "P-7_20250314_093015.pdf";
}

void TestPdfDocuments::exportWritesAndNavigates()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    auto pdf = makeExporter();
    Host host;
    host.status_ = St::none;
    // Two routes are opened so that the stack is deeper than one. The depth of 1 at the end then
    // shows that the export replaced the stack instead of adding /documents on top.
    router_->open("/pos");
    router_->open("/saleview");
    QSignalSpy written(pdf.get(), &PdfDocuments::written);
    const PdfDocuments::Host handle = PdfDocuments::hostOf(&host);
    // The kind selects the export and is also the name of the folder under Documents and the
    // argument handed to the /documents route. A new row has to use the same word for all three.
    if (kind == "balance")
        pdf->exportBalance(handle, {transaction(1, "SALE", 1, 100, true, 100)});
    else if (kind == "category_list")
        pdf->exportCategoryList(handle, {category(1)});
    else if (kind == "products_list")
        pdf->exportProductsList(handle, {product(1, "WATER")});
    else if (kind == "purchases_list")
        pdf->exportPurchasesList(handle, {purchase(1, 1)});
    else if (kind == "sales_list")
        pdf->exportSalesList(handle, {sale(1)}, "fr");
    else if (kind == "sales_invoice")
        pdf->exportSaleInvoice(handle, makeSaleInvoice(1), "fr", "MAD");
    else
        pdf->exportPurchaseInvoice(handle, makePurchaseInvoice(1));
    // Loading at once; the navigation only once the file is there.
    QCOMPARE(host.status(), St::loading);
    QCOMPARE(router_->currentRoute(), QString("/saleview"));
    QVERIFY(waitForExports(*pdf));
    QCOMPARE(written.count(), 1);
    const QString path = folders::appDocuments(kind) + "/" + name;
    QCOMPARE(written.first().at(1).toString(), path);
    QCOMPARE(filesIn(kind), QStringList{name});
    QCOMPARE(PdfFile(QByteArray()).path().isEmpty(), false);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    // A finished export ends in success even though the host began with none. After a failure the
    // status it had before comes back instead, as the two tests on failures check.
    QCOMPARE(host.seen, (QList<St>{St::loading, St::success}));
    QCOMPARE(router_->depth(), 1);
    QCOMPARE(router_->currentRoute(), QString("/documents"));
    QCOMPARE(router_->arguments(), (QVariantMap{{"folder", kind}}));
}

void TestPdfDocuments::sameSecondKeepsBoth()
{
    // Both exports start before either is waited for and get the same name from the fixed clock.
    // The second must move to the suffix _2 instead of overwriting the first. In the sorted list
    // "." comes before "_", so the plain name is first.
    auto pdf = makeExporter();
    Host host;
    pdf->exportSalesList(PdfDocuments::hostOf(&host), {sale(1)}, "fr");
    pdf->exportSalesList(PdfDocuments::hostOf(&host), {sale(2)}, "fr");
    QVERIFY(waitForExports(*pdf));
    QCOMPARE(filesIn("sales_list"), (QStringList{"sales_list_20250314_093015.pdf", "sales_list_20250314_093015_2.pdf"}));
}

void TestPdfDocuments::deletedLogo()
{
    // The path lies in the test folder but no file is made there, which is the state after a user
    // has deleted the logo.
    settings_.values.insert("logoPath", folder_->file("gone.png"));
    auto pdf = makeExporter();
    Host host;
    host.status_ = St::success;
    router_->open("/saleview");
    QSignalSpy failed(pdf.get(), &PdfDocuments::failed);
    QSignalSpy shown(notifier_.get(), &Notifier::shown);
    pdf->exportSalesList(PdfDocuments::hostOf(&host), {sale(1)}, "fr");
    QVERIFY(waitForExports(*pdf));
    QCOMPARE(failed.count(), 1);
    const QString message = "El archivo no existe en la ruta: " + folder_->file("gone.png");
    QCOMPARE(failed.first().at(1).toString(), message);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toString(), QString("Error"));
    QCOMPARE(shown.first().at(1).toString(), message);
    // Loading is followed by the status from before the export, here success. The count of
    // failures and the empty folder, not this status, show that nothing was written.
    QCOMPARE(host.seen, (QList<St>{St::loading, St::success}));
    QVERIFY(filesIn("sales_list").isEmpty());
    QCOMPARE(router_->currentRoute(), QString("/saleview"));

    // A logo file that is no image fails the same way, with its own message.
    const QString notImage = folder_->file("logo.png");
    QFile logo(notImage);
    QVERIFY(logo.open(QIODevice::WriteOnly));
    logo.write("no picture");
    logo.close();
    // The same exporter is used again, so this also shows that the logo path is read at each
    // export and not once at the start.
    settings_.values.insert("logoPath", notImage);
    pdf->exportCategoryList(PdfDocuments::hostOf(&host), {category(1)});
    QVERIFY(waitForExports(*pdf));
    QCOMPARE(failed.count(), 2);
    QVERIFY(failed.last().at(1).toString().contains(notImage));
    QVERIFY(filesIn("category_list").isEmpty());
}

void TestPdfDocuments::unwritableFolder_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("kind folder is a file") << "file";
    QTest::newRow("kind folder leads nowhere writable") << "proc";
}

void TestPdfDocuments::unwritableFolder()
{
    QFETCH(QString, blocker);
    // The parent folder has to exist first, since the next steps put something in the place of the
    // kind's own folder.
    QVERIFY(QDir().mkpath(folders::appDocuments()));
    const QString target = folders::appDocuments("balance");
    if (blocker == "file") {
        // Opening creates an empty file named "balance", and the QFile closes it at the end of the
        // block. A folder of that name can then no longer be made.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Nobody, root included, can create files there.
        QVERIFY(QFile::link("/proc/self", target));
    }
    auto pdf = makeExporter();
    Host host;
    host.status_ = St::none;
    router_->open("/cashview");
    QSignalSpy failed(pdf.get(), &PdfDocuments::failed);
    QSignalSpy shown(notifier_.get(), &Notifier::shown);
    pdf->exportBalance(PdfDocuments::hostOf(&host), {transaction(1, "SALE", 1, 100, true, 100)});
    QVERIFY(waitForExports(*pdf));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toString(), QString("Error"));
    QVERIFY2(shown.first().at(1).toString().contains(target), qPrintable(shown.first().at(1).toString()));
    // The host began with none and must return to it, not to success; otherwise a screen that
    // never had data would look loaded after a failed export.
    QCOMPARE(host.seen, (QList<St>{St::loading, St::none}));
    QCOMPARE(router_->currentRoute(), QString("/cashview"));
    // Nothing half-written anywhere under the documents folder.
    const QStringList left = QDir(folders::appDocuments()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // The blocking file itself is the one entry allowed in the first case. In the second the link
    // leads to a folder, which the filter for files does not list, so nothing may be left.
    QCOMPARE(left, blocker == "file" ? QStringList{"balance"} : QStringList{});
}

void TestPdfDocuments::hostReleasedMeanwhile()
{
    auto pdf = makeExporter();
    auto *host = new Host;
    host->status_ = St::none;
    // 200 rows make the document take longer to build. The host is deleted before the event loop
    // runs again, so the result arrives for a screen that no longer exists.
    QList<SaleListItem> sales;
    for (int i = 1; i <= 200; ++i)
        sales.append(sale(i));
    QSignalSpy written(pdf.get(), &PdfDocuments::written);
    pdf->exportSalesList(PdfDocuments::hostOf(host), sales, "fr");
    // The screen goes away (the drawer replaced the stack) while the document is built.
    delete host;
    // Emptying the caller's list shows that the export works on rows of its own and does not look
    // back at this one.
    sales.clear();
    QVERIFY(waitForExports(*pdf));
    // Losing the host does not cancel the export: the file is written, the signal sent and the
    // documents screen opened. Only the status has nowhere to go.
    QCOMPARE(written.count(), 1);
    QCOMPARE(filesIn("sales_list").size(), 1);
    QCOMPARE(router_->currentRoute(), QString("/documents"));
}

// --- pictures to look at -------------------------------------------------------------------

void TestPdfDocuments::renders_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
    QTest::newRow("hi") << "hi";
    QTest::newRow("zh") << "zh";
}

void TestPdfDocuments::renders()
{
    QFETCH(QString, language);
    const QString dir = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    // Without the variable the test is skipped, not passed, so an ordinary run needs no place for
    // pictures.
    if (dir.isEmpty())
        QSKIP("TOLVANE_SCREENSHOT_DIR is not set");
    QVERIFY(QDir().mkpath(dir));
    useLanguage(language);
    const bool ar = language == "ar";
    const DocumentLanguage lang{ar, ar};
    const ShopTexts shop{ar ? QStringLiteral("متجر الزاوية") : QStringLiteral("Corner Shop"), placeholderImagePath,
                         "Main Street 1, Town", "Vat. 000 111 222"};
    QList<SaleListItem> sales;
    // 35 sales are 29 + 6 and give a second page; the 22 categories below are 20 + 2 and give a
    // second table. The pictures thus show the breaks too.
    for (int i = 1; i <= 35; ++i)
        sales.append(sale(i, i % 4));
    QList<Category> categories;
    for (int i = 1; i <= 22; ++i)
        categories.append(category(i));
    QList<ProductListItem> products;
    for (int i = 1; i <= 6; ++i)
        products.append(product(i, ar ? QStringLiteral("ماء معدني %1").arg(i) : QStringLiteral("MINERAL WATER %1").arg(i)));
    QList<PurchaseListItem> purchases{purchase(1, 0), purchase(2, 1)};
    const QList<CashTransaction> cash{transaction(1, ar ? QStringLiteral("بيع") : "SALE", 1, 100, true, 100),
                                      transaction(2, "RENT", 2, 30, false, 70), transaction(3, "TIPS", 3, 50, true, 120)};
    const QList<QPair<QString, QByteArray>> documents{
        {"balance", buildBalancePdf(cash, lang)},
        {"category_list", buildCategoryListPdf(categories, shop, lang)},
        {"products_list", buildProductsListPdf(products, shop, lang)},
        {"purchases_list", buildPurchasesListPdf(purchases, lang)},
        {"sales_list", buildSalesListPdf(sales, shop, lang)},
        {"sales_invoice", buildSaleInvoicePdf(makeSaleInvoice(3), shop, "MAD", lang)},
        {"purchases_invoice", buildPurchaseInvoicePdf(makePurchaseInvoice(3))},
    };
    for (const auto &[kind, bytes] : documents) {
        // Hindi and Chinese are drawn only for the balance and the sale invoice; English and
        // Arabic cover all seven kinds.
        if ((language == "hi" || language == "zh") && kind != "balance" && kind != "sales_invoice")
            continue;
        const PdfFile pdf(bytes);
        const QString prefix = QStringLiteral("%1/%2_%3").arg(dir, kind, language);
        // Draws at most the first two pages at 60 dpi; pdftoppm adds the page number and ending to
        // the prefix itself. The PdfFile has to stay alive until the tool returns, as the tool
        // reads from its path.
        QCOMPARE(QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "2", pdf.path(), prefix}), 0);
        qInfo().noquote() << "rendered:" << prefix;
    }
}

QTEST_MAIN(TestPdfDocuments)
#include "tst_pdfdocuments.moc"
