// Sales by invoice over a real database file: the grouping of the lines into cards (code, month,
// client, payment code), units, subtotal and tax, the search over the cards, failed and
// overlapping loads, and one invoice written as a PDF.
#include "app/core/feature.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "pdf/pdfdocuments.h"
#include "platform/folders.h"
#include "pos/posfeature.h"
#include "pos/saleinvoicescontroller.h"
#include "tests/pos/salesshop.h"
#include "tests/support/dbfixture.h"
#include "tests/support/modelwatch.h"
#include "tests/support/sqlitefile.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The invoices' shop: two clients with their contacts, products of stock 50.
struct Shop : SalesShop
{
    // The clients get ids 1 and 2 in this order; seed() passes 2 for MARIO ROSSI and leaves the
    // argument out for CLIENT. The screens are registered in open() and not here, so a test can
    // store settings and add services first.
    Shop()
    {
        db().insertCategory(categorySet("NO CATEGORY"));
        client("CLIENT", "000");
        client("MARIO ROSSI", "+39 333 1234");
    }
    qint64 product(const QString &name) { return db().insertProduct(productSet(name, 50)); }
};

// A card as "invoice|client|paid|units|subtotal|tax|line;line" with lines "name qty price total".
QString cardText(const SaleInvoice &invoice)
{
    QStringList lines;
    for (const SaleInvoiceLine &l : invoice.lines)
        lines << QStringList{l.productName, QString::number(l.quantity), plainNumber(l.price), plainNumber(l.total)}.join(' ');
    return QStringList{invoice.invoice, invoice.clientName, QString::number(invoice.paid), QString::number(invoice.units),
                       plainNumber(invoice.subtotal), plainNumber(invoice.tax), lines.join(';')}
        .join('|');
}

} // namespace

// A test stores its sales and settings, then calls open(), which registers the screens and waits
// for the first load. The result is read from invoices() as values or from cards() as the texts a
// view shows.
class TestSaleInvoices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupsSplitByMonthClientAndCode();
    void tax_data();
    void tax();
    void cardTexts();
    void cardMoneyInCents();
    void search_data();
    void search();
    void failedLoad_data();
    void failedLoad();
    void overlappingLoads();
    void viewsLearnOfEveryChange();
    void addOpensThePointOfSale();
    void pdfOfOneInvoice();

private:
    SaleInvoicesController &open();
    void seed();

    std::unique_ptr<Shop> shop_;
    // Set by open(). The controller belongs to the shop's router, so the pointer must not be used
    // once shop_ is released.
    SaleInvoicesController *invoices_ = nullptr;
};

void TestSaleInvoices::init()
{
    shop_ = std::make_unique<Shop>();
}

void TestSaleInvoices::cleanup()
{
    shop_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns when the first load has ended, well or not: failedLoad uses it to look at the failure.
// Call it once in a test, since it also registers the screens.
SaleInvoicesController &TestSaleInvoices::open()
{
    shop_->registerScreens();
    shop_->router.open("/saleinvoice");
    invoices_ = qobject_cast<SaleInvoicesController *>(shop_->router.controller("SaleInvoicesController"));
    if (!invoices_ || !QTest::qWaitFor([this] { return !invoices_->loading(); }))
        qFatal("the invoices did not load");
    return *invoices_;
}

// Eight lines that fall into seven cards. Keep the order of the calls, because the expected lists
// depend on it: of two lines with the same date, the one stored later comes first.
void TestSaleInvoices::seed()
{
    const qint64 tea = shop_->product("GREEN TEA");
    const qint64 oil = shop_->product("OLIVE OIL");
    // Two lines of one client, month and code: one card.
    shop_->sale(tea, 2, 1.255, 1, "F-3/2024", at(2024, 3, 5));
    shop_->sale(oil, 1, 3.456, 1, "F-3/2024", at(2024, 3, 20));
    // One code, cash and pending: two cards.
    shop_->sale(tea, 1, 2, 1, "F-4/2024", at(2024, 4, 1));
    shop_->sale(oil, 1, 4, 0, "F-4/2024", at(2024, 4, 1));
    // One code over two months, then over two clients.
    shop_->sale(tea, 1, 1, 2, "F-5/2024", at(2024, 4, 30));
    // One day later than the line before, but in another month, so the shared code does not join
    // the two.
    shop_->sale(tea, 1, 1, 2, "F-5/2024", at(2024, 5, 1));
    shop_->sale(oil, 3, 1, 1, "F-6/2025", at(2025, 5, 3), 2);
    shop_->sale(oil, 1, 1, 1, "F-6/2025", at(2025, 5, 3));
}

// Lines share a card when code, month, client and payment code agree. In F-3 the total 2.51 comes
// from the unrounded price, as 2 x 1.25 would give 2.50. The subtotal is 2.51 + 3.46 = 5.97, and
// the tax is 20 % of it, 1.194, kept as 1.19.
void TestSaleInvoices::groupsSplitByMonthClientAndCode()
{
    seed();
    SaleInvoicesController &c = open();
    QCOMPARE(c.status(), St::success);
    QStringList cards;
    for (const SaleInvoice &invoice : c.invoices())
        cards << cardText(invoice);
    // Newest first, the newest line first inside a card; 2 × 1.255 = 2.51, 3.456 → 3.46, 1.255 → 1.25 (its double lies below).
    QCOMPARE(cards, (QStringList{
                        "F-6/2025|CLIENT|1|1|1.0|0.2|OLIVE OIL 1 1.0 1.0",
                        "F-6/2025|MARIO ROSSI|1|3|3.0|0.6|OLIVE OIL 3 1.0 3.0",
                        "F-5/2024|CLIENT|2|1|1.0|0.2|GREEN TEA 1 1.0 1.0",
                        "F-5/2024|CLIENT|2|1|1.0|0.2|GREEN TEA 1 1.0 1.0",
                        "F-4/2024|CLIENT|0|1|4.0|0.8|OLIVE OIL 1 4.0 4.0",
                        "F-4/2024|CLIENT|1|1|2.0|0.4|GREEN TEA 1 2.0 2.0",
                        "F-3/2024|CLIENT|1|3|5.97|1.19|OLIVE OIL 1 3.46 3.46;GREEN TEA 2 1.25 2.51",
                    }));
    QCOMPARE(c.invoices().at(1).clientContact, QString("+39 333 1234"));
    // The card takes the date of the line listed first, the oil of 20 March, and not that of the
    // tea sold on the 5th.
    QCOMPARE(c.invoices().at(6).date, at(2024, 3, 20));
    QCOMPARE(c.shownCount(), 7);
    QCOMPARE(c.language(), QString("fr"));
    QCOMPARE(c.currency(), QString("MAD"));
}

// The rate is a percentage of the subtotal, here 1.0, so 12.5 gives 0.125 and is rounded to 0.13.
// A rate that is no number counts as 0 and not as the default of 20.
void TestSaleInvoices::tax_data()
{
    QTest::addColumn<QString>("rate");   // "absent" for none
    QTest::addColumn<double>("tax");
    QTest::newRow("default 20") << "absent" << 0.2;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("12.5 rounds half up") << "12.5" << 0.13;
    QTest::newRow("comma is not a number") << "12,5" << 0.0;
}

void TestSaleInvoices::tax()
{
    QFETCH(QString, rate);
    QFETCH(double, tax);
    if (rate != "absent")
        shop_->settings.values.insert("tax", rate);
    shop_->sale(shop_->product("SOAP"), 1, 1.0, 1, "F-1/2026", at(2026, 3, 1));
    SaleInvoicesController &c = open();
    QCOMPARE(c.invoices().size(), 1);
    QCOMPARE(c.invoices().first().subtotal, 1.0);
    QCOMPARE(c.invoices().first().tax, tax);
}

void TestSaleInvoices::cardTexts()
{
    seed();
    shop_->settings.values.insert("currency", "Dhs");
    SaleInvoicesController &c = open();
    QAbstractItemModel *cards = c.cards();
    QCOMPARE(cards->rowCount(), 7);
    auto value = [&](int row, int role) { return cards->data(cards->index(row, 0), role); };
    using M = SaleInvoiceCardsModel;
    QCOMPARE(value(6, M::InvoiceRole).toString(), QString("F-3/2024"));
    QCOMPARE(value(6, M::DateTextRole).toString(), QString("Mar 20, 2024"));
    QCOMPARE(value(6, M::UnitsRole).toString(), QString("3"));
    QCOMPARE(value(6, M::SubtotalTextRole).toString(), QString("5.97"));
    QCOMPARE(value(6, M::TaxTextRole).toString(), QString("1.19"));
    QCOMPARE(value(6, M::LastRole).toBool(), true);
    QCOMPARE(value(0, M::LastRole).toBool(), false);
    // Index 1 is the older line of the card, the tea; the oil sold later stands at 0.
    const QVariantMap line = value(6, M::LinesRole).toList().at(1).toMap();
    QCOMPARE(line.value("product").toString(), QString("GREEN TEA"));
    QCOMPARE(line.value("qty").toString(), QString("2"));
    QCOMPARE(line.value("price").toString(), QString("1.25"));
    QCOMPARE(line.value("total").toString(), QString("2.51"));
    // Card-paid shows "paid"; only 0 is pending.
    QCOMPARE(value(2, M::PaidKeyRole).toString(), QString("paid"));
    // Row 4 is the F-4 card with code 0; rows 2 and 5 have the codes 2 and 1.
    QCOMPARE(value(4, M::PaidKeyRole).toString(), QString("pending"));
    QCOMPARE(value(5, M::PaidKeyRole).toString(), QString("paid"));
    QCOMPARE(c.currency(), QString("Dhs"));
}

// 12 × 4.2 is 50.400000000000006 as a double; the card shows cents.
void TestSaleInvoices::cardMoneyInCents()
{
    const qint64 oil = shop_->product("OLIVE OIL");
    const qint64 salt = shop_->product("SALT");
    shop_->sale(oil, 12, 4.2, 1, "F-9/2025", at(2025, 6, 2));
    // 3 x 0.1 misses its decimal value too: as a double it is 0.30000000000000004. This line was
    // sold later, so it comes first on the card.
    shop_->sale(salt, 3, 0.1, 1, "F-9/2025", at(2025, 6, 3));
    SaleInvoicesController &c = open();
    QAbstractItemModel *cards = c.cards();
    QCOMPARE(cards->rowCount(), 1);
    auto value = [&](int role) { return cards->data(cards->index(0, 0), role); };
    using M = SaleInvoiceCardsModel;
    const QVariantList lines = value(M::LinesRole).toList();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).toMap().value("total").toString(), QString("0.3"));
    QCOMPARE(lines.at(1).toMap().value("total").toString(), QString("50.4"));
    QCOMPARE(lines.at(1).toMap().value("price").toString(), QString("4.2"));
    // 50.4 + 0.3 = 50.7, and 20 % of that is 10.14.
    QCOMPARE(value(M::SubtotalTextRole).toString(), QString("50.7"));
    QCOMPARE(value(M::TaxTextRole).toString(), QString("10.14"));
}

void TestSaleInvoices::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    // X-2024 is dated 2023 and matches by its code alone. It still leads the list, because the
    // cards follow the order in which their lines were stored, and this one was stored last.
    QTest::newRow("year: dates and codes of 2024")
        << "2024" << QStringList{"X-2024", "F-5/2024", "F-5/2024", "F-4/2024", "F-4/2024", "F-3/2024"};
    // Both F-6 cards are dated 3 May, so they match with the month first. F-3 has a line of 5
    // March, but its card is dated 20 March and stays out.
    QTest::newRow("day and month, five characters") << "05/03" << QStringList{"F-6/2025", "F-6/2025"};
    QTest::newRow("month and day first, six characters") << "05/03/" << QStringList{"F-6/2025", "F-6/2025"};
    QTest::newRow("20/03 as dd/MM") << "20/03" << QStringList{"F-3/2024"};
    // The text finds March in F-3 and the client MARIO ROSSI in one of the F-6 cards.
    QTest::newRow("month name") << "mar" << QStringList{"F-6/2025", "F-3/2024"};
    // The F-5 card of 30 April is in, the one of 1 May is not.
    QTest::newRow("full month and year") << "april 2024" << QStringList{"F-5/2024", "F-4/2024", "F-4/2024"};
    QTest::newRow("iso date") << "2024-04-01" << QStringList{"F-4/2024", "F-4/2024"};
    QTest::newRow("code in any case") << "f-3" << QStringList{"F-3/2024"};
    QTest::newRow("client") << "rossi" << QStringList{"F-6/2025"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
    QTest::newRow("empty shows all") << "" << QStringList{"X-2024", "F-6/2025", "F-6/2025", "F-5/2024", "F-5/2024",
                                                          "F-4/2024", "F-4/2024", "F-3/2024"};
}

void TestSaleInvoices::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    seed();
    // A code holding 2024 dated in another year.
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "X-2024", at(2023, 1, 2));
    SaleInvoicesController &c = open();
    c.filterSaleInvoices(query);
    // The search runs on the database's thread.
    QTRY_VERIFY(!c.loading());
    QStringList codes;
    for (const SaleInvoice &invoice : c.filteredInvoices())
        codes << invoice.invoice;
    QCOMPARE(codes, shown);
    QCOMPARE(c.cards()->rowCount(), int(shown.size()));
    // The count above the cards stays that of every invoice.
    QCOMPARE(c.invoiceCount(), 8);
    // The shared rule gives the same cards.
    if (!query.isEmpty()) {
        QStringList matching;
        for (const SaleInvoice &invoice : c.invoices()) {
            // This function is given the query in lower case, while filterSaleInvoices() takes it
            // as typed.
            if (saleInvoiceMatches(invoice, query.toLower()))
                matching << invoice.invoice;
        }
        QCOMPARE(matching, shown);
    }
}

// Neither product 99 nor client 42 exists, so the line points at nothing. The third row leaves the
// data whole and spoils the setting instead.
void TestSaleInvoices::failedLoad_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("roleId");
    QTest::newRow("product row missing") << "UPDATE sales SET productid = 99" << "0";
    QTest::newRow("client row missing") << "UPDATE sales SET clientid = 42" << "0";
    QTest::newRow("roleid not a number") << "" << "one";
}

void TestSaleInvoices::failedLoad()
{
    QFETCH(QString, sql);
    QFETCH(QString, roleId);
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    if (!sql.isEmpty())
        execSql(shop_->file.path(), sql);
    shop_->settings.values.insert("roleid", roleId);
    // Registered before open(), because the load starts as the screen opens.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error loading sale invoices:"));
    SaleInvoicesController &c = open();
    QCOMPARE(c.status(), St::failure);
    // empty() separates a failed load from a shop without sales: the status is failure in both
    // cases, as overlappingLoads shows.
    QVERIFY(!c.empty());
    QCOMPARE(c.invoiceCount(), 0);
}

// A load, a search and another load start without a wait in between. Whatever order the answers
// come in, the end must be the full count of 7 with the search still applied, which leaves F-3
// alone.
void TestSaleInvoices::overlappingLoads()
{
    seed();
    SaleInvoicesController &c = open();
    c.loadSaleInvoices();
    c.filterSaleInvoices("f-3");
    c.loadSaleInvoices();
    QTRY_VERIFY(!c.loading());
    // Gives a late answer to an earlier request time to arrive and upset the counts below.
    QTest::qWait(20);
    QCOMPARE(c.invoiceCount(), 7);
    QCOMPARE(c.shownCount(), 1);

    // No active line: the no-data state.
    execSql(shop_->file.path(), "UPDATE sales SET active = 0");
    c.loadSaleInvoices();
    QTRY_VERIFY(!c.loading());
    QCOMPARE(c.status(), St::failure);
    QVERIFY(c.empty());
}

// What a view of the cards is shown never changes behind its back: at each signal, outside a
// reset, the cards are as many as it was last told, through searches, reloads and a failed load.
void TestSaleInvoices::viewsLearnOfEveryChange()
{
    seed();
    SaleInvoicesController &c = open();
    // Created after the first load, so the model already holds the seven cards.
    ModelWatch cards(c.cards());
    cards.watch(&c, &PageController::statusChanged, "status");
    cards.watch(&c, &PageController::changed, "changed");

    // A search's answer comes from the database's thread.
    c.filterSaleInvoices("f-3");
    QTRY_COMPARE(cards.told(), 1);
    c.filterSaleInvoices("");
    QTRY_COMPARE(cards.told(), 7);
    c.loadSaleInvoices();
    QTRY_VERIFY(!c.loading());
    QCOMPARE(cards.told(), 7);
    execSql(shop_->file.path(), "UPDATE sales SET productid = 99");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error loading sale invoices:"));
    c.loadSaleInvoices();
    QTRY_VERIFY(!c.loading());
    QCOMPARE(c.status(), St::failure);
    // A failed load takes the old cards away, and the view must have been told so.
    QCOMPARE(cards.told(), 0);
    QCOMPARE(cards.unannounced(), QStringList());
}

// openAdd() leaves /pos as the sole route, so there is no way back to the invoices from it.
void TestSaleInvoices::addOpensThePointOfSale()
{
    shop_->sale(shop_->product("SOAP"), 1, 1, 1, "F-1/2026", at(2026, 3, 1));
    shop_->router.open("/saleview");
    SaleInvoicesController &c = open();
    c.openAdd();
    QCOMPARE(shop_->router.routeNames(), QStringList{"/pos"});
}

// Follows one card to its file: the search picks it, the PDF is written in the background, and
// pdftotext turns it back into text to compare with the card's figures.
void TestSaleInvoices::pdfOfOneInvoice()
{
    TestFolder documents;
    // Moves the documents folder into the temporary one, so the test does not write among the
    // user's own files.
    folders::redirect(documents.path());
    auto pdf = std::make_unique<PdfDocuments>(shop_->settings, shop_->router, shop_->notifier, [] { return QString("en"); });
    shop_->services.add<PdfDocuments>(*pdf);
    shop_->settings.values.insert("businessName", "CORNER SHOP");
    shop_->settings.values.insert("currency", "Dhs");
    seed();
    SaleInvoicesController &c = open();
    QVERIFY(c.pdfAvailable());
    c.filterSaleInvoices("f-3");
    QTRY_VERIFY(!c.loading());
    // The index counts the shown cards: 0 is F-3, which stands at 6 without the search.
    c.generateShownInvoicePdf(0);
    QVERIFY(QTest::qWaitFor([&] { return pdf->running() == 0; }, 60000));
    const QDir folder(folders::appDocuments("sales_invoice"));
    const QStringList files = folder.entryList({"*.pdf"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    // The code F-3/2024 holds a slash, which cannot stand in a file name, so the check ends before
    // it.
    QVERIFY2(files.first().startsWith("F-3"), qPrintable(files.first()));
    QProcess text;
    // The "-" sends the text to standard output. The program must be installed, or the wait below
    // returns false and the test fails.
    text.start("pdftotext", {"-layout", folder.filePath(files.first()), "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(content.contains("GREEN TEA"), qPrintable(content));
    QVERIFY(content.contains("OLIVE OIL"));
    QVERIFY(content.contains("F-3/2024"));
    QVERIFY(content.contains("5.97"));
    QVERIFY(content.contains("1.19"));
    QVERIFY(content.contains("CORNER SHOP"));
    QCOMPARE(shop_->router.routeNames(), QStringList{"/documents"});
    // The shop goes first, because its services refer to pdf. The folder is given back last, when
    // neither is left to write into it.
    shop_.reset();
    pdf.reset();
    folders::redirect({});
}

QTEST_MAIN(TestSaleInvoices)
#include "tst_saleinvoices.moc"
