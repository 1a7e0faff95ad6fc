#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/apptranslations.h"
#include "app/core/languagecontroller.h"
#include "app/shell/startup.h"
#include "app/core/themecontroller.h"
#include "tests/shell/memorystore.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTest>

using namespace tolvane;
using tolvane::test::MemoryStore;

class TestLanguage : public QObject
{
    Q_OBJECT

    MemoryStore *settings = nullptr;

    LanguageController &makeLanguage(const QString &systemLanguage = "en")
    {
        registry().lazyPut<ThemeController>([] { return std::make_unique<ThemeController>(); });
        auto language = std::make_unique<LanguageController>();
        language->setSystemLanguage([systemLanguage] { return systemLanguage; });
        return registry().put(std::move(language));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        registry().clear();
        settings = &static_cast<MemoryStore &>(
            registry().put<Settings>(std::make_unique<MemoryStore>()));
        registry().put<Router>(std::make_unique<Router>(registry()));
    }

    void cleanup()
    {
        registry().clear();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");   // invalid: absent
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("stored") << QVariant("pt") << "fr" << "pt" << false;
        QTest::newRow("absent: device") << QVariant() << "fr" << "fr" << false;
        QTest::newRow("unknown code: device") << QVariant("de") << "tr" << "tr" << false;
        QTest::newRow("empty: device") << QVariant("") << "es" << "es" << false;
        QTest::newRow("arabic") << QVariant("ar") << "en" << "ar" << true;
        QTest::newRow("urdu") << QVariant("ur") << "en" << "ur" << true;
        QTest::newRow("device hebrew mirrors") << QVariant() << "he" << "he" << true;
    }

    void loadLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, system);
        QFETCH(QString, locale);
        QFETCH(bool, rightToLeft);
        if (stored.isValid())
            settings->values.insert("lang", stored.toString());
        LanguageController &language = makeLanguage(system);
        QCOMPARE(language.locale(), locale);
        QCOMPARE(language.isRightToLeft(), rightToLeft);
        QVERIFY(!settings->writes.contains("lang"));
        if (stored.isValid())
            QCOMPARE(settings->values.value("lang"), stored.toString());
    }

    void changeLanguageRoute_data()
    {
        QTest::addColumn<QVariant>("loggedIn");
        QTest::addColumn<bool>("sessionOpen");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("route");
        QTest::newRow("open session") << QVariant("true") << true << "/pos" << "/settings";
        QTest::newRow("logged in, token expired") << QVariant("true") << false << "/pos" << "/";
        QTest::newRow("logged out, token valid") << QVariant("false") << true << "/pos" << "/";
        QTest::newRow("never logged in") << QVariant() << false << "/pos" << "/";
        QTest::newRow("login page") << QVariant("true") << true << "/login" << "/";
    }

    void changeLanguageRoute()
    {
        QFETCH(QVariant, loggedIn);
        QFETCH(bool, sessionOpen);
        QFETCH(QString, from);
        QFETCH(QString, route);
        if (loggedIn.isValid())
            settings->values.insert("is_logged_in", loggedIn.toString());
        LanguageController &language = makeLanguage();
        // A token expiring in an hour, or one that expired an hour ago.
        const qint64 exp = QDateTime::currentSecsSinceEpoch() + (sessionOpen ? 3600 : -3600);
        const QString payload = QString::fromLatin1(
            QByteArray("{\"exp\":" + QByteArray::number(exp) + "}")
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        language.setTokenReader([payload]() -> std::optional<QString> {
            return "e30." + payload + ".sig";
        });
        Router &router = registry().find<Router>();
        router.clearAndOpen("/pos");
        router.open(from);

        language.changeLanguage("pt");

        QCOMPARE(settings->values.value("lang"), "pt");
        QCOMPARE(language.locale(), "pt");
        QCOMPARE(router.routeNames(), QStringList{route});
    }

    void changeLanguageRetranslatesVisibleText()
    {
        AppTranslations translations;
        QCoreApplication::installTranslator(&translations);
        QQmlEngine engine;
        settings->values.insert("lang", "en");
        LanguageController &language = makeLanguage();
        connectLanguage(language, engine,
                        [&translations](const QString &code) { translations.setCurrentLanguage(code); });

        QQmlComponent component(&engine);
        component.setData("import QtQuick\nText { text: qsTrId(\"save\") }", QUrl());
        std::unique_ptr<QObject> text(component.create());
        QVERIFY2(text, qPrintable(component.errorString()));
        QCOMPARE(text->property("text").toString(), "Save");

        language.changeLanguage("fr");
        QCOMPARE(text->property("text").toString(), "Enregistrer");
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

        language.changeLanguage("ar");
        QCOMPARE(text->property("text").toString(), QString::fromUtf8("حفظ"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCoreApplication::removeTranslator(&translations);
    }

    void themeMode_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("dark");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("true") << QVariant("true") << true;
        QTest::newRow("TRUE") << QVariant("TRUE") << false;
        QTest::newRow("false") << QVariant("false") << false;
    }

    void themeMode()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, dark);
        if (stored.isValid())
            settings->values.insert("isDarkMode", stored.toString());
        LanguageController &language = makeLanguage();
        QVERIFY(language.themeController());
        QCOMPARE(language.themeController()->isDark(), dark);
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
