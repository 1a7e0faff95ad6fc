// The translation table as the application builds it into its resources, the lookup rules
// every screen relies on, and that every key the sources look up has a text in every language.

#include "accounts/accountmenu.h"
#include "accounts/userscontroller.h"
#include "app/core/appdrawer.h"
#include "app/core/apptranslations.h"
#include "app/settings/currencies.h"
#include "catalogue/movementscontroller.h"
#include "database/demostores.h"
#include "documents/documentscontroller.h"
#include "purchases/purchaserows.h"
#include "tests/app/tst_translations_scan.h"
#include "tests/support/everyfeature.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QStringList kAllCodes = {u"ar"_qs, u"es"_qs, u"en"_qs, u"fr"_qs, u"tr"_qs,
                               u"ur"_qs, u"zh"_qs, u"hi"_qs, u"pt"_qs};

QString resourcePath(const QString &code)
{
    return u":/assets/translations/%1.json"_qs.arg(code);
}

QSet<QString> keySet(const QHash<QString, QString> &table)
{
    const QList<QString> keys = table.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

bool startsOrEndsWithBlank(const QString &text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

} // namespace

// A language whose table is not in the tree yet is skipped; one that is there must be loaded.
#define REQUIRE_TABLE(code)                                                                    \
    do {                                                                                       \
        if (!QFile::exists(resourcePath(code)))                                                \
            QSKIP(qPrintable(u"no table for %1 yet"_qs.arg(code)));                            \
        QVERIFY2(translations_->translationKeys().contains(code),                             \
                 qPrintable(u"table %1 is in the resources but did not load"_qs.arg(code)));   \
    } while (false)

class TranslationsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppTranslations> translations_;

    const QHash<QString, QString> &table(const QString &code) const
    {
        return translations_->translationKeys().find(code).value();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        test::registerEveryFeature();
        translations_ = std::make_unique<AppTranslations>();
        QVERIFY(translations_->translationKeys().contains(u"en"_qs));
        QVERIFY(translations_->translationKeys().contains(u"ar"_qs));
    }

    void init()
    {
        translations_->setCurrentLanguage(QString());
    }

    void languageCodesFollowTableOrder()
    {
        QStringList expected;
        for (const QString &code : kAllCodes) {
            if (QFile::exists(resourcePath(code)))
                expected.append(code);
        }
        QCOMPARE(translations_->languageCodes(), expected);
        QCOMPARE(translations_->translationKeys().size(), expected.size());
        QVERIFY(!translations_->isEmpty());
    }

    // Each language holds the full key set except the one sign-up key no screen looks up:
    // Arabic has "SignUp" and not "Signup", the others the other way round.
    void keySetPerLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("lacks");
        QTest::newRow("ar") << u"ar"_qs << 523 << QStringList{u"Signup"_qs};
        for (const char *code : {"es", "en", "fr", "tr", "ur", "zh", "hi", "pt"})
            QTest::newRow(code) << QString::fromLatin1(code) << 523 << QStringList{u"SignUp"_qs};
    }

    void keySetPerLanguage()
    {
        QFETCH(QString, code);
        QFETCH(int, count);
        QFETCH(QStringList, lacks);
        REQUIRE_TABLE(code);

        QSet<QString> full = keySet(table(u"en"_qs));
        full << u"SignUp"_qs;
        QCOMPARE(full.size(), 524);

        QSet<QString> expected = full;
        for (const QString &key : lacks)
            expected.remove(key);

        const QSet<QString> actual = keySet(table(code));
        QCOMPARE(actual.size(), count);
        const QSet<QString> extra = actual - expected;
        const QSet<QString> missing = expected - actual;
        QVERIFY2(extra.isEmpty(), qPrintable(u"unexpected keys: "_qs + extra.values().join(u", ")));
        QVERIFY2(missing.isEmpty(), qPrintable(u"missing keys: "_qs + missing.values().join(u", ")));
    }

    // The 524 keys of all tables together, by their kind.
    void keyKinds()
    {
        QSet<QString> all;
        for (const auto &t : translations_->translationKeys())
            all.unite(keySet(t));
        QCOMPARE(all.size(), 524);

        const QRegularExpression identifier(u"^[a-z][a-z0-9]*(_[a-z0-9]+)*$"_qs);
        const QRegularExpression capitalised(u"^[A-Z][A-Za-z]*$"_qs);
        const QRegularExpression numbered(u"^[0-9]+$"_qs);
        int identifiers = 0, capitalisedWords = 0, numbers = 0, phrases = 0;
        for (const QString &key : std::as_const(all)) {
            if (identifier.match(key).hasMatch() || key == u"Version_number"_qs
                || key == u"forgetSc_message"_qs)
                ++identifiers;
            else if (capitalised.match(key).hasMatch())
                ++capitalisedWords;
            else if (numbered.match(key).hasMatch())
                ++numbers;
            else
                ++phrases;
        }
        QCOMPARE(identifiers, 251);
        QCOMPARE(capitalisedWords, 39);
        // The currency names are most of the phrases.
        QCOMPARE(phrases, 219);
        QCOMPARE(numbers, 15);
        for (int i = 1; i <= 15; ++i)
            QVERIFY(all.contains(QString::number(i)));
    }

    void textsPerLanguage_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString &code : kAllCodes)
            QTest::newRow(qPrintable(code)) << code;
    }

    void textsPerLanguage()
    {
        QFETCH(QString, code);
        REQUIRE_TABLE(code);
        const auto &texts = table(code);
        const auto &english = table(u"en"_qs);

        for (auto it = texts.begin(); it != texts.end(); ++it) {
            QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(u"empty text: "_qs + it.key()));
            // Blanks at the edges are part of a text; they belong exactly where English has them.
            if (english.contains(it.key())) {
                QVERIFY2(startsOrEndsWithBlank(it.value())
                             == startsOrEndsWithBlank(english.value(it.key())),
                         qPrintable(u"edge blanks differ from English: "_qs + it.key()));
            }
        }

        const QString details = texts.value(u"step3_what_to_enter_details"_qs);
        QCOMPARE(details.split(u'\n').size(), 7);
        QVERIFY(!details.endsWith(u'\n'));

        const QStringList namingTolvane = {u"welcome_message"_qs, u"tolvane_database_backup"_qs,
                                           u"import_tolvane_db"_qs};
        for (const QString &key : namingTolvane)
            QVERIFY2(texts.value(key).contains(u"Tolvane"_qs), qPrintable(key));
        if (code != u"es"_qs)
            QVERIFY(texts.value(u"welcome_title"_qs).contains(u"Tolvane"_qs));
        for (const QString &key : {u"click_to_download"_qs, u"import_products_zip"_qs})
            QVERIFY2(texts.value(key).contains(u"Quenmark"_qs), qPrintable(key));

        // The help link is one value for every language.
        const QString link = texts.value(u"delmory_link"_qs);
        QCOMPARE(link, english.value(u"delmory_link"_qs));
        QVERIFY(link.startsWith(u"https://"_qs));
    }

    void fixedRows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("ar Tax") << u"ar"_qs << u"Tax"_qs << u"ضريبة"_qs;
        QTest::newRow("ar SignUp") << u"ar"_qs << u"SignUp"_qs << u"اشتراك"_qs;
        QTest::newRow("es welcome_title")
            << u"es"_qs << u"welcome_title"_qs << u"¡Bienvenido a Delmory"_qs;
        QTest::newRow("es server problem")
            << u"es"_qs
            << u"There was a problem connecting to the server. Please try again later"_qs
            << u"Hubo un problema al conectar con el servidor. Por favor, inténtalo más tarde"_qs;
        QTest::newRow("es tax_info") << u"es"_qs << u"tax_info"_qs << u"Información de impuestos"_qs;
    }

    void fixedRows()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QFETCH(QString, text);
        REQUIRE_TABLE(code);
        QCOMPARE(table(code).value(key), text);
    }

    void englishTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("cost") << u"cost"_qs << u"Cost "_qs;
        QTest::newRow("cash_box") << u"cash_box"_qs << u" Cash register"_qs;
        QTest::newRow("Cashier") << u"Cashier"_qs << u"Cash register"_qs;
        QTest::newRow("cashier") << u"cashier"_qs << u"Cash register"_qs;
        QTest::newRow("cash box") << u"cash box"_qs << u"Register"_qs;
        QTest::newRow("cash") << u"cash"_qs << u"cash"_qs;
        QTest::newRow("table") << u"table"_qs << u"Table of"_qs;
        QTest::newRow("Thank you") << u"Thank you"_qs << u"Thank you very much"_qs;
        QTest::newRow("United States Dollar") << u"United States Dollar"_qs << u"US Dollar"_qs;
        QTest::newRow("Unexpected error occurred")
            << u"Unexpected error occurred"_qs << u"An unexpected error occurred"_qs;
        QTest::newRow("User already registered")
            << u"User already registered. Proceed with Login"_qs
            << u"User already registered. Proceed with login"_qs;
        QTest::newRow("Server Error") << u"Server Error"_qs << u"Server error"_qs;
        QTest::newRow("server problem in Spanish")
            << u"There was a problem connecting to the server. Please try again later"_qs
            << u"Hubo un problema al conectar con el servidor. Por favor, inténtalo más tarde"_qs;
        QTest::newRow("tax_info") << u"tax_info"_qs << u"Tax information"_qs;
        QTest::newRow("Pagado") << u"Pagado"_qs << u"Paid"_qs;
        QTest::newRow("kind") << u"kind"_qs << u"Type"_qs;
        QTest::newRow("delete_confirmation_message")
            << u"delete_confirmation_message"_qs << u"Are you sure you want to delete this user?"_qs;
        QTest::newRow("tax (%)") << u"tax (%)"_qs << u"Tax (%)"_qs;
        QTest::newRow("currency name is its own text")
            << u"Swiss Franc"_qs << u"Swiss Franc"_qs;
        QTest::newRow("POS") << u"POS"_qs << u"Point of Sale (POS)"_qs;
        QTest::newRow("generate") << u"generate"_qs << u"Create"_qs;
        QTest::newRow("14") << u"14"_qs << u"Create PDF"_qs;
        QTest::newRow("15") << u"15"_qs
                            << u"Upon accepting, a PDF will be created in the Documents folder"_qs;
        QTest::newRow("12") << u"12"_qs << u"Don't have an account yet?"_qs;
        QTest::newRow("congratulations") << u"congratulations"_qs << u"Congratulations!"_qs;
        QTest::newRow("inner quotes")
            << u"step2_description"_qs
            << u"Categories are essential for organizing your products logically and efficiently. "
               "For example, you can create categories like \"Appliances\", \"Stationery\", or "
               "\"Clothing\"."_qs;
        QTest::newRow("forgetSc_message")
            << u"forgetSc_message"_qs
            << u"Please enter your email address to request a verification code. Once submitted, "
               "you will receive an email containing a 5-digit verification code. Check your "
               "inbox, and once you have the code, enter it in the provided fields to proceed "
               "with resetting your password."_qs;
        QTest::newRow("seven lines")
            << u"step3_what_to_enter_details"_qs
            << u"• Product name: The name should be specific and clear.\n"
               "• Barcode: If you use a scanner, this will facilitate inventory management.\n"
               "• Description: Additional details about the product (optional).\n"
               "• Quantity: How many you have available in stock.\n"
               "• Cost: The acquisition price of the product.\n"
               "• Price: The retail price.\n"
               "• Category: Select the category you created in the previous step to organize "
               "this product."_qs;
    }

    void englishTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        translations_->setCurrentLanguage(u"en"_qs);
        QCOMPARE(translations_->lookup(key), text);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // A language the table lacks reads English, never the keys.
        QTest::newRow("no language yet") << QString() << u"save"_qs << u"Save"_qs;
        QTest::newRow("language without table") << u"de"_qs << u"save"_qs << u"Save"_qs;
        QTest::newRow("region code is not a language") << u"fr_FR"_qs << u"save"_qs << u"Save"_qs;
        QTest::newRow("language without table, missing key") << u"de"_qs << u"Price"_qs << u"Price"_qs;
        QTest::newRow("en save") << u"en"_qs << u"save"_qs << u"Save"_qs;
        QTest::newRow("missing key") << u"en"_qs << u"Price"_qs << u"Price"_qs;
        QTest::newRow("empty key") << u"en"_qs << QString() << QString();
        QTest::newRow("fr barcode") << u"fr"_qs << u"barcode"_qs << u"Code-barres"_qs;
        // No fallback: a key English has and Arabic lacks stays the key in Arabic.
        QTest::newRow("ar Signup, no fallback") << u"ar"_qs << u"Signup"_qs << u"Signup"_qs;
        QTest::newRow("ar SignUp") << u"ar"_qs << u"SignUp"_qs << u"اشتراك"_qs;
        // "Tax", the tax line of the totals and the ticket, in every language.
        const QStringList taxTexts = {u"ضريبة"_qs, u"Impuesto"_qs, u"Tax"_qs, u"Taxe"_qs, u"Vergi"_qs,
                                      u"ٹیکس"_qs, u"税"_qs, u"कर"_qs, u"Imposto"_qs};
        for (qsizetype i = 0; i < kAllCodes.size(); ++i)
            QTest::addRow("%s Tax", qPrintable(kAllCodes.at(i))) << kAllCodes.at(i) << u"Tax"_qs << taxTexts.at(i);
        for (const QString &code : kAllCodes) {
            if (code != u"ar"_qs)
                QTest::addRow("%s SignUp", qPrintable(code)) << code << u"SignUp"_qs << u"SignUp"_qs;
        }
        // Case matters: "Price" and "Name" are not keys, "price" and "name" are; "Stock" and
        // "stock" are two keys.
        QTest::newRow("ar Price") << u"ar"_qs << u"Price"_qs << u"Price"_qs;
        QTest::newRow("ar price") << u"ar"_qs << u"price"_qs << u"السعر"_qs;
        QTest::newRow("fr Name") << u"fr"_qs << u"Name"_qs << u"Name"_qs;
        QTest::newRow("fr name") << u"fr"_qs << u"name"_qs << u"Nom"_qs;
        QTest::newRow("ar stock") << u"ar"_qs << u"stock"_qs << u"المخزون"_qs;
        QTest::newRow("fr Address") << u"fr"_qs << u"Address"_qs << u"Adresse"_qs;
        QTest::newRow("fr address") << u"fr"_qs << u"address"_qs << u"Adresse"_qs;
        QTest::newRow("ur image") << u"ur"_qs << u"image"_qs << u"تصویر"_qs;
        QTest::newRow("es Tax vs tax") << u"es"_qs << u"tax"_qs << u"Impuesto"_qs;
        QTest::newRow("es SAVE") << u"es"_qs << u"SAVE"_qs << u"SAVE"_qs;
        QTest::newRow("es Settings") << u"es"_qs << u"Settings"_qs << u"Ajustes"_qs;
        QTest::newRow("fr Success") << u"fr"_qs << u"Success"_qs << u"Succès"_qs;
        // Composed at run time, never a key.
        QTest::newRow("composed text") << u"fr"_qs << u"Error importing database disk full"_qs
                                       << u"Error importing database disk full"_qs;
    }

    void lookup()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        if (!language.isEmpty() && kAllCodes.contains(language))
            REQUIRE_TABLE(language);
        translations_->setCurrentLanguage(language);
        QCOMPARE(translations_->currentLanguage(), language);
        QCOMPARE(translations_->lookup(key), expected);
    }

    void rightToLeft_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("rightToLeft");
        for (const char *code : {"ar", "ur", "fa", "he", "ps"})
            QTest::newRow(code) << QString::fromLatin1(code) << true;
        for (const char *code : {"es", "en", "fr", "tr", "zh", "hi", "pt", "de", ""})
            QTest::newRow(*code ? code : "none") << QString::fromLatin1(code) << false;
    }

    void rightToLeft()
    {
        QFETCH(QString, code);
        QFETCH(bool, rightToLeft);
        QCOMPARE(AppTranslations::isRightToLeft(code), rightToLeft);
    }

    // What screens actually call: qtTrId through the installed translator.
    void installedTranslator()
    {
        AppTranslations translations;
        QVERIFY(QCoreApplication::installTranslator(&translations));
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translations); });

        // No language chosen yet: English.
        QCOMPARE(qtTrId("save"), u"Save"_qs);

        translations.setCurrentLanguage(u"es"_qs);
        QCOMPARE(qtTrId("save"), u"Guardar"_qs);
        QCOMPARE(qtTrId("cost"), u"Costo "_qs);
        QCOMPARE(qtTrId("Price"), u"Price"_qs);
        QCOMPARE(qtTrId("Tax"), u"Impuesto"_qs);

        translations.setCurrentLanguage(u"ar"_qs);
        QCOMPARE(qtTrId("Tax"), u"ضريبة"_qs);

        // Qt's own texts come with a context and stay as the toolkit has them.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "save"), u"save"_qs);
    }

    void qmlRetranslate()
    {
        AppTranslations translations;
        QVERIFY(QCoreApplication::installTranslator(&translations));
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translations); });
        translations.setCurrentLanguage(u"en"_qs);

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property string text: qsTrId(\"save\")\n"
                          "property string missing: qsTrId(\"Price\") }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), u"Save"_qs);
        QCOMPARE(object->property("missing").toString(), u"Price"_qs);

        translations.setCurrentLanguage(u"fr"_qs);
        engine.retranslate();
        QCOMPARE(object->property("text").toString(), u"Enregistrer"_qs);
        QCOMPARE(object->property("missing").toString(), u"Price"_qs);
    }

    // The scan below reads each form a lookup takes in the sources, and nothing in comments.
    void scannerReadsEachForm_data()
    {
        QTest::addColumn<bool>("qml");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("c++ lookups")
            << false
            << uR"src(// qtTrId("line comment")
/* translated(QStringLiteral("block comment")) */
const char *sql = R"(SELECT "a" -- // /* )";
qtTrId("plain");
translated(QStringLiteral("joined " "literals"));
translated(u"suffixed"_qs);
translated(QString::fromLatin1(name));
translated(QStringLiteral("prefix ") + value);
const QString url = "https://host/x"; tr("after a url");
p.tr("member");)src"_qs
            << QStringList{u"plain"_qs, u"joined literals"_qs, u"suffixed"_qs, u"after a url"_qs};
        QTest::newRow("c++ notifier and helpers")
            << false
            << uR"src(notifier_.show(QStringLiteral("title"), QStringLiteral("message"));
context_.notifier->error(QStringLiteral("failed"));
window.show(QStringLiteral("not a notifier"));
error(QStringLiteral("no receiver"));
feedback_.snackbar(QStringLiteral("Heading"), QStringLiteral("as written"), Feedback::Text::Fixed);
env_.feedback->snackbar(QStringLiteral("Heading 2"), QStringLiteral("looked up"),
                        Feedback::Text::LookedUp, {.durationMs = 6000});
snackbar(QStringLiteral("helper title"), QStringLiteral("helper message"));
showKey(QStringLiteral("key title"), QStringLiteral("key message"));
showFixed(QStringLiteral("fixed title"), QStringLiteral("fixed message"));
showError(QStringLiteral("fixed error"));
const cell::Column columns[] = {{"column", true, "", 1}, {"ID", false, "id", 1}};)src"_qs
            << QStringList{u"title"_qs,       u"message"_qs,       u"Error"_qs,     u"failed"_qs,
                           u"Heading"_qs,     u"Heading 2"_qs,     u"looked up"_qs, u"helper title"_qs,
                           u"helper message"_qs, u"key title"_qs,  u"key message"_qs, u"fixed title"_qs,
                           u"Error"_qs,       u"column"_qs};
        QTest::newRow("qml")
            << true
            << uR"src(// qsTrId("line comment")
Label { text: qsTrId("label") + " : " + qsTrId(modelData) }
SectionTitle { titleKey: "section" }
ConfirmDialog { textKey: 'single quoted'; objectName: "notAKey" }
Repeater { model: [ { key: "switch label", flag: "isOn" } ] }
Button { onClicked: Notifier.show("shown title", "shown message") }
Label { text: "https://host//x" + qsTrId("after a url") })src"_qs
            << QStringList{u"label"_qs, u"shown title"_qs, u"shown message"_qs, u"after a url"_qs,
                           u"section"_qs, u"single quoted"_qs, u"switch label"_qs};
    }

    void scannerReadsEachForm()
    {
        QFETCH(bool, qml);
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        QCOMPARE(keysInSource(source, qml ? SourceKind::qml : SourceKind::cpp), keys);
    }

    // A key that a table lacks shows as itself in that language: every key the sources look up
    // has a text in all nine tables.
    void everyLookedUpKeyIsInEveryTable()
    {
        const QString root = qEnvironmentVariable("TOLVANE_SOURCE_DIR");
        if (root.isEmpty())
            QSKIP("TOLVANE_SOURCE_DIR names no source tree");
        for (const QString &code : kAllCodes)
            REQUIRE_TABLE(code);

        QList<KeyUse> uses = lookedUpKeys(root);
        // The scan sees the tree: one key of each form it reads.
        QSet<QString> seen;
        for (const KeyUse &use : std::as_const(uses))
            seen << use.key;
        for (const char *key : {"select_language", "company_settings", "edit_price_in_pos", "Login successful",
                                "Negative stock is not allowed", "purchases_list", "date", "value_cannot_be_less_than"})
            QVERIFY2(seen.contains(QString::fromUtf8(key)), key);

        // Keys that reach a lookup through a variable, a model or a constant of their own.
        const auto listed = [&uses](const QString &key, const QString &from) { uses.append({key, from}); };
        for (const char *key : {"product", "quantity", "cost", "price", "total", "qty"})
            listed(QString::fromUtf8(key), u"the invoice cards' and the purchase entry's column titles"_qs);
        for (const char *key : {"date", "invoice", "amount", "cost", "total", "name", "contact", "movements",
                                "remove", "paid", "pending"})
            listed(QString::fromUtf8(key), u"the contact and movements tables"_qs);
        for (const char *key : {"to charge", "to be returned"})
            listed(QString::fromUtf8(key), u"the cash payment's difference"_qs);
        for (const char *key : {"inserted", "updated", "skipped", "errors", "entries_passed_over", "pictures_not_in_archive"})
            listed(QString::fromUtf8(key), u"the ZIP import report"_qs);
        for (const char *key : {"Error", "Unexpected error occurred", "This entry no longer exists"})
            listed(QString::fromUtf8(key), u"the controllers' message constants"_qs);
        for (const DrawerTile &tile : drawerTiles())
            listed(tile.titleKey, u"drawerTiles()"_qs);
        for (const DemoStore &store : demoStores())
            listed(store.label, u"demoStores()"_qs);
        for (const CurrencyEntry &currency : currencyNames())
            listed(currency.name, u"currencyNames()"_qs);
        for (const QString &folder : DocumentsController::documentFolders())
            listed(folder, u"DocumentsController::documentFolders()"_qs);
        for (const PermissionScreen &screen : permissionScreens())
            listed(screen.name, u"permissionScreens()"_qs);
        for (const QVariant &item : buildAccountMenuItems(u"someone"_qs)) {
            if (item.toMap().value(u"translate"_qs).toBool())
                listed(item.toMap().value(u"text"_qs).toString(), u"buildAccountMenuItems()"_qs);
        }
        for (qint64 code = 0; code <= 5; ++code) {
            listed(salePaymentState(code).key, u"salePaymentState()"_qs);
            listed(purchasePaymentState(code).key, u"purchasePaymentState()"_qs);
            listed(ProductMovementsController::paymentChip(QString::number(code)), u"paymentChip()"_qs);
        }
        for (const char *kind : {"sale", "purchase", "other"})
            listed(ProductMovementsController::movementKindChip(QString::fromUtf8(kind)), u"movementKindChip()"_qs);

        // Fixed texts the screens show as written in every language, although they pass
        // through a lookup: the table has no entry for them.
        const QSet<QString> fixed = {u"Atención"_qs, u"Atencion!!!"_qs, u"Error al exportar CSV"_qs,
                                     u"Este producto esta asociado a compras y ventas y no puede eliminarse."_qs,
                                     u"Invalid CSV format"_qs,
                                     u"Quenmark, the app that makes this archive, is available on our web site"_qs};
        QStringList missing;
        QSet<QString> reported;
        for (const KeyUse &use : std::as_const(uses)) {
            if (use.key.isEmpty() || fixed.contains(use.key) || reported.contains(use.key))
                continue;
            QStringList lacking;
            for (const QString &code : kAllCodes) {
                if (!table(code).contains(use.key))
                    lacking << code;
            }
            if (!lacking.isEmpty()) {
                reported << use.key;
                missing << u"\"%1\" (%2) lacks %3"_qs.arg(use.key, use.file, lacking.join(u' '));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(u"\n"_qs + missing.join(u'\n')));
        for (const QString &text : fixed) {
            for (const QString &code : kAllCodes)
                QVERIFY2(!table(code).contains(text), qPrintable(code + u": "_qs + text));
        }
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
