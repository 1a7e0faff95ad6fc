// The shared controls on the point-of-sale screens, used as a person uses them: a date picked
// and then the next field typed, the cash keypad in Arabic, the invoice cards scrolled to their
// end beside the add button. With TOLVANE_SCREENSHOT_DIR set (under xvfb-run) the Arabic keypad
// and the end of the invoice cards are saved as PNG files.
#include "app/core/languagecontroller.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "documents/documentsregistration.h"
#include "pos/poscontroller.h"
#include "pos/posfeature.h"
#include "pos/saleinvoicescontroller.h"
#include "tests/controls/screengeometry.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pagetest.h"

#include <QQmlComponent>
#include <QtTest>

#include <array>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The first item under `root` whose properties hold `values`.
QQuickItem *findWith(QQuickItem *root, const QVariantMap &values)
{
    if (!root)
        return nullptr;
    bool all = true;
    for (auto it = values.begin(); all && it != values.end(); ++it)
        all = root->property(it.key().toLatin1()) == it.value();
    if (all)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findWith(child, values))
            return found;
    }
    return nullptr;
}

} // namespace

class TestSharedControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }
    void init();
    void cleanup() { page_.reset(); }

    void datePickedThenNextFieldTyped_data();
    void datePickedThenNextFieldTyped();
    void keypadKeepsItsOrderInArabic();
    void lastInvoiceCardClearOfTheAddButton_data();
    void lastInvoiceCardClearOfTheAddButton();
    void numberCellShowsItsMessageAndTheCountedValue_data();
    void numberCellShowsItsMessageAndTheCountedValue();

private:
    void start(const QString &language, int width, int height);
    QQuickItem *item(const QString &name) { return page_->sceneItem(name); }
    QString textOf(const QString &name) { return item(name)->property("text").toString(); }

    std::unique_ptr<PageTest> page_;
    AppDatabase *database_ = nullptr;
    MemorySettings *settings_ = nullptr;
    QQuickWindow *window_ = nullptr;
};

void TestSharedControls::init()
{
    page_ = std::make_unique<PageTest>();
    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(page_->file("shop.tolvane"))));
    insertDefaultRows(*database_, "owner@shop.test", "Owner", QString(64, 'a'));
    AppDatabase &db = *database_;
    db.insertClient(clientSet("KARIM BENALI"));
    for (const auto &[name, price] : {std::pair{"OLIVE OIL 1L", 9.9}, std::pair{"COUSCOUS 500G", 2.5},
                                      std::pair{"GREEN TEA WITH FRESH MINT LEAVES 250G", 3.25}}) {
        ProductsCompanion set = productSet(name, 40);
        set.price = price;
        db.insertProduct(set);
    }
    // Six invoices of one to three lines each.
    for (int invoice = 1; invoice <= 6; ++invoice) {
        for (int line = 0; line < 1 + invoice % 3; ++line) {
            SalesCompanion s = saleSet(2 + line, 1 + line, QStringLiteral("F-%1/2026").arg(invoice));
            s.price = 2.5 + line;
            s.paid = qint64(invoice % 2);
            s.clientid = qint64(1 + invoice % 2);
            s.date = at(2026, 3, invoice, 10);
            db.insertSale(s);
        }
    }
}

void TestSharedControls::start(const QString &language, int width, int height)
{
    settings_->values = {{"lang", language}, {"role_id", "1"}, {"username", "ANA"}, {"is_logged_in", "true"},
                         {"currency", "Dhs"}};
    page_->buildAppRoot();
    page_->offer<LanguageController>();
    registry().find<LanguageController>().loadLanguage();
    page_->registerFeatures({registerShellFeature, registerDocumentsFeature, registerPosFeature});
    PageWindow shape;
    shape.width = width;
    shape.height = height;
    shape.languageFont = true;   // the faces of the language, as the application shows it
    QVERIFY((window_ = page_->showWindow(shape)));
}

void TestSharedControls::datePickedThenNextFieldTyped_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide layout") << 1280;
    QTest::newRow("narrow layout") << 800;
}

// "10-12-2026X" in the date after a click meant for the invoice: keys typed while the picker is
// up reach no field, a tap on a day picks it, and the next click and keys go where the user
// points.
void TestSharedControls::datePickedThenNextFieldTyped()
{
    QFETCH(int, width);
    start("en", width, width >= 1000 ? 800 : 600);
    QVERIFY(page_->open("/pos", "posPage"));
    PosController *pos = nullptr;
    QTRY_VERIFY((pos = registry().tryFind<PosController>()) && pos->status() == St::success);
    QQuickItem *dateField = item("dateField");
    QQuickItem *invoiceField = item("invoiceField");
    QVERIFY(dateField && invoiceField);
    const QString invoice = invoiceField->property("text").toString();
    QVERIFY(!invoice.isEmpty());

    page_->click(dateField);
    QObject *picker = page_->item("posDatePicker");
    QVERIFY(picker);
    QTRY_VERIFY(picker->property("opened").toBool());
    // While the picker is up, typing reaches no field behind it.
    const QString dateBefore = dateField->property("text").toString();
    QTest::keyClick(window_, 'Q');
    QCOMPARE(dateField->property("text").toString(), dateBefore);

    // A tap on the 15th of the month on show picks it.
    const int month = picker->property("shownMonth").toInt();
    const int year = picker->property("shownYear").toInt();
    QQuickItem *day = findWith(item("monthGrid"), {{"day", 15}, {"month", month}, {"year", year}});
    QVERIFY(day);
    page_->click(day);
    QTRY_VERIFY(!picker->property("visible").toBool());
    const QString picked = QStringLiteral("15-%1-%2").arg(month + 1, 2, 10, QLatin1Char('0')).arg(year);
    QTRY_COMPARE(dateField->property("text").toString(), picked);

    // The next click reaches the invoice field, and the typed text lands there.
    QTest::keyClick(window_, 'Q');
    QCOMPARE(dateField->property("text").toString(), picked);
    page_->click(invoiceField);
    QTest::keyClick(window_, 'X');
    QString typed = invoiceField->property("text").toString();
    QCOMPARE(typed.count('X'), 1);
    QCOMPARE(typed.remove('X'), invoice);
    QCOMPARE(dateField->property("text").toString(), picked);
}

void TestSharedControls::keypadKeepsItsOrderInArabic()
{
    start("ar", 1280, 800);
    QVERIFY(page_->open("/pos", "posPage"));
    PosController *pos = nullptr;
    QTRY_VERIFY((pos = registry().tryFind<PosController>()) && pos->status() == St::success);
    QTRY_VERIFY(item("gridTile_0"));
    page_->click(item("gridTile_0"));
    QTRY_VERIFY(!pos->cartEmpty());
    page_->click(item("cashButton"));
    QObject *cash = page_->item("cashDialog");
    QVERIFY(cash);
    QTRY_VERIFY(cash->property("opened").toBool());
    QVERIFY(item("cashKeypad")->isVisible());

    const auto x = [&](const char *key) { return sceneRect(item(QStringLiteral("key_") + key)).x(); };
    const auto y = [&](const char *key) { return sceneRect(item(QStringLiteral("key_") + key)).y(); };
    for (const auto &row : {std::array{"1", "2", "3"}, std::array{"4", "5", "6"}, std::array{"7", "8", "9"},
                            std::array{".", "0", "backspace"}}) {
        QVERIFY2(x(row[0]) < x(row[1]), row[0]);
        QVERIFY2(x(row[1]) < x(row[2]), row[1]);
        QCOMPARE(y(row[0]), y(row[2]));
    }
    QVERIFY(y("1") < y("4"));
    QVERIFY(y("7") < y("0"));
    // The rest of the dialog reads right to left: the paid label left of its switch.
    QVERIFY(sceneRect(item("paidLabel")).x() < sceneRect(item("paidSwitch")).x());
    QVERIFY(item("receivedField")->property("rtl").toBool());
    page_->screenshot("keypad_ar", 400);
}

void TestSharedControls::lastInvoiceCardClearOfTheAddButton_data()
{
    addScreenShapes();
}

void TestSharedControls::lastInvoiceCardClearOfTheAddButton()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(int, height);
    start(language, width, height);
    QVERIFY(page_->open("/saleinvoice", "saleInvoicesPage"));
    auto *c = registry().tryFind<SaleInvoicesController>();
    QVERIFY(c);
    QTRY_COMPARE(c->status(), St::success);
    QTRY_COMPARE(c->shownCount(), 6);
    QQuickItem *cards = item("saleInvoiceCards");
    QTRY_VERIFY(item("saleInvoiceCard_0"));
    // Scrolled to the end, as far as the list goes.
    QTRY_VERIFY(scrolledToEnd(cards) && item("saleInvoiceCard_5"));
    QQuickItem *last = item("saleInvoiceCard_5");
    const QRectF button = sceneRect(item("addSaleButton"));
    const QRectF list = sceneRect(cards);
    const QRectF card = sceneRect(last);
    QVERIFY2(card.bottom() <= list.bottom(), "the last card is shown whole");
    for (const char *name : {"subtotalLine", "taxLine", "unitsLine"}) {
        auto *line = qobject_cast<QQuickItem *>(PageTest::find(last, name));
        QVERIFY2(line && line->isVisible(), name);
        const QRectF r = sceneRect(line);
        QVERIFY2(r.bottom() <= list.bottom(), name);
        QVERIFY2(!r.intersects(button), name);
    }
    QVERIFY(!card.intersects(button));
    page_->screenshot(QStringLiteral("saleinvoices_end_%1_%2x%3").arg(language).arg(width).arg(height));
}

QTEST_MAIN(TestSharedControls)
void TestSharedControls::numberCellShowsItsMessageAndTheCountedValue_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("messageKey");   // empty: no message
    QTest::newRow("comma en") << "en" << "3,5" << "number_error";
    QTest::newRow("comma fr") << "fr" << "3,5" << "number_error";
    QTest::newRow("sign ar") << "ar" << "-2" << "number_error";
    QTest::newRow("number") << "en" << "7" << "";
}

// A quantity cell of a table row, as a person types into it: the message while the text is no
// number, and once left the quantity the row counts.
void TestSharedControls::numberCellShowsItsMessageAndTheCountedValue()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, messageKey);
    start(language, 800, 600);
    QQmlComponent component(&page_->engine());
    component.setData(R"(
        import QtQuick
        import Tolvane.Controls
        Column {
            width: 300
            NumberCellField {
                objectName: "quantityCell"
                width: 120
                countedText: "3"
                validator: function(text) { return Validation.validateInput(text, 1, 30, "number") }
                Component.onCompleted: controller.text = "3"
            }
            NumberCellField { objectName: "nextCell"; width: 120 }
        })", QUrl());
    std::unique_ptr<QQuickItem> cells(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(cells, qPrintable(component.errorString()));
    cells->setParentItem(window_->contentItem());
    cells->setZ(100);
    QQuickItem *cell = qobject_cast<QQuickItem *>(find(cells.get(), "quantityCell"));
    QQuickItem *input = cell->property("input").value<QQuickItem *>();
    page_->click(input);
    QTRY_VERIFY(input->hasActiveFocus());
    QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : typed)
        QTest::keyClick(window_, c.toLatin1());
    QCOMPARE(input->property("text").toString(), typed);
    QObject *label = find(cell, "errorLabel");
    QCOMPARE(label->property("visible").toBool(), !messageKey.isEmpty());
    if (!messageKey.isEmpty())
        QCOMPARE(label->property("text").toString(), qtTrId(messageKey.toUtf8().constData()));

    page_->click(find(cells.get(), "nextCell")->property("input").value<QQuickItem *>());
    QTRY_COMPARE(input->property("text").toString(), QString("3"));
    QVERIFY(!label->property("visible").toBool());
}

#include "tst_sharedcontrols.moc"
