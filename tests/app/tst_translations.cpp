// The translation table as the application builds it into its resources, and the lookup rules
// every screen relies on.

#include "app/core/apptranslations.h"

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
        QVERIFY2(m_translations->translationKeys().contains(code),                             \
                 qPrintable(u"table %1 is in the resources but did not load"_qs.arg(code)));   \
    } while (false)

class TranslationsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppTranslations> m_translations;

    const QHash<QString, QString> &table(const QString &code) const
    {
        return m_translations->translationKeys().find(code).value();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_translations = std::make_unique<AppTranslations>();
        QVERIFY(m_translations->translationKeys().contains(u"en"_qs));
        QVERIFY(m_translations->translationKeys().contains(u"ar"_qs));
    }

    void init()
    {
        m_translations->setCurrentLanguage(QString());
    }

    void languageCodesFollowTableOrder()
    {
        QStringList expected;
        for (const QString &code : kAllCodes) {
            if (QFile::exists(resourcePath(code)))
                expected.append(code);
        }
        QCOMPARE(m_translations->languageCodes(), expected);
        QCOMPARE(m_translations->translationKeys().size(), expected.size());
        QVERIFY(!m_translations->isEmpty());
    }

    // Each language holds the full key set except the keys it lacks.
    void keySetPerLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("lacks");
        const QStringList usual = {u"Tax"_qs, u"SignUp"_qs};
        QTest::newRow("ar") << u"ar"_qs << 305 << QStringList{u"Signup"_qs};
        QTest::newRow("es") << u"es"_qs << 304 << usual;
        QTest::newRow("en") << u"en"_qs << 304 << usual;
        QTest::newRow("fr") << u"fr"_qs << 303 << (usual + QStringList{u"barcode"_qs});
        for (const char *code : {"tr", "ur", "zh", "hi", "pt"})
            QTest::newRow(code) << QString::fromLatin1(code) << 304 << usual;
    }

    void keySetPerLanguage()
    {
        QFETCH(QString, code);
        QFETCH(int, count);
        QFETCH(QStringList, lacks);
        REQUIRE_TABLE(code);

        QSet<QString> full = keySet(table(u"en"_qs));
        full << u"Tax"_qs << u"SignUp"_qs;
        QCOMPARE(full.size(), 306);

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

    // The 306 keys of all tables together, by their kind.
    void keyKinds()
    {
        QSet<QString> all;
        for (const auto &t : m_translations->translationKeys())
            all.unite(keySet(t));
        QCOMPARE(all.size(), 306);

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
        QCOMPARE(identifiers, 220);
        QCOMPARE(capitalisedWords, 30);
        QCOMPARE(phrases, 41);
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
        QTest::newRow("tax_info") << u"tax_info"_qs << u"Información fiscal"_qs;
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
        m_translations->setCurrentLanguage(u"en"_qs);
        QCOMPARE(m_translations->lookup(key), text);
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
        QTest::newRow("language without table, missing key") << u"de"_qs << u"Done"_qs << u"Done"_qs;
        QTest::newRow("en save") << u"en"_qs << u"save"_qs << u"Save"_qs;
        QTest::newRow("missing key") << u"en"_qs << u"Done"_qs << u"Done"_qs;
        QTest::newRow("empty key") << u"en"_qs << QString() << QString();
        QTest::newRow("fr barcode, no fallback") << u"fr"_qs << u"barcode"_qs << u"barcode"_qs;
        QTest::newRow("ar Signup") << u"ar"_qs << u"Signup"_qs << u"Signup"_qs;
        QTest::newRow("ar SignUp") << u"ar"_qs << u"SignUp"_qs << u"اشتراك"_qs;
        QTest::newRow("ar Tax") << u"ar"_qs << u"Tax"_qs << u"ضريبة"_qs;
        for (const QString &code : kAllCodes) {
            if (code == u"ar"_qs)
                continue;
            QTest::addRow("%s Tax", qPrintable(code)) << code << u"Tax"_qs << u"Tax"_qs;
            QTest::addRow("%s SignUp", qPrintable(code)) << code << u"SignUp"_qs << u"SignUp"_qs;
        }
        // Case matters: "Stock" and "Address" are not keys, "stock" and "address" are.
        QTest::newRow("ar Stock") << u"ar"_qs << u"Stock"_qs << u"Stock"_qs;
        QTest::newRow("ar stock") << u"ar"_qs << u"stock"_qs << u"المخزون"_qs;
        QTest::newRow("fr Address") << u"fr"_qs << u"Address"_qs << u"Address"_qs;
        QTest::newRow("fr address") << u"fr"_qs << u"address"_qs << u"Adresse"_qs;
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
        m_translations->setCurrentLanguage(language);
        QCOMPARE(m_translations->currentLanguage(), language);
        QCOMPARE(m_translations->lookup(key), expected);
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
        QCOMPARE(qtTrId("Done"), u"Done"_qs);
        QCOMPARE(qtTrId("Tax"), u"Tax"_qs);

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
                          "property string missing: qsTrId(\"Stock\") }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), u"Save"_qs);
        QCOMPARE(object->property("missing").toString(), u"Stock"_qs);

        translations.setCurrentLanguage(u"fr"_qs);
        engine.retranslate();
        QCOMPARE(object->property("text").toString(), u"Enregistrer"_qs);
        QCOMPARE(object->property("missing").toString(), u"Stock"_qs);
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
