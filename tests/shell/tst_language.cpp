/*
 * Checks the language, the theme and the fonts through a real LanguageController on settings kept
 * in memory. Most tests store their values, build the controller with makeLanguage(), and compare
 * its state, the router or the application's font and layout direction. The tests of visible text
 * add AppTranslations, and connectLanguage ties the controller to the translator and the QML
 * engine. Layout direction and translators belong to the whole application, so they have to be put
 * back between tests.
 */
#include "app/core/apptranslations.h"
#include "app/core/fonts.h"
#include "app/core/languagecontroller.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/themecontroller.h"
#include "app/shell/startup.h"
#include "platform/filedialogs.h"
#include "tests/support/memorysettings.h"

#include <QDir>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QLibraryInfo>
#include <QTest>

using namespace tolvane;
using tolvane::test::MemorySettings;

// `settings` points into the registry, which owns the object; each init() replaces it, so the
// pointer must not be kept from one test to the next.
class TestLanguage : public QObject
{
    Q_OBJECT

    MemorySettings *settings = nullptr;

    // Registers the theme controller before the language controller, which is given a reference to
    // it, and needs the Settings and Router that init() has put in. Store the values a test needs
    // before calling this.
    LanguageController &makeLanguage(const QString &systemLanguage = "en")
    {
        ThemeController &theme = registry().put(std::make_unique<ThemeController>(settings));
        auto language = std::make_unique<LanguageController>(settings, theme, registry().find<Router>());
        // A fixed answer in place of the device's language, so results do not depend on the
        // machine.
        language->setSystemLanguage([systemLanguage] { return systemLanguage; });
        return registry().put(std::move(language));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Once is enough, as application fonts stay loaded for the whole process; urduFontJoins
        // looks its families up among them.
        loadBuiltInFonts();
    }

    void init()
    {
        // Empties the registry first, so that no controller is left holding the settings or router
        // of the test before.
        registry().clear();
        settings = &static_cast<MemorySettings &>(
            registry().put<Settings>(std::make_unique<MemorySettings>()));
        registry().put<Router>(std::make_unique<Router>(registry()));
    }

    void cleanup()
    {
        registry().clear();
        // Switching to Arabic turns the whole application right to left; a later test that expects
        // left to right would fail without this.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // Objects given to deleteLater() normally wait for an event loop; this deletes them before
        // the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A known stored code wins; an absent, empty or unknown one gives way to the device's
    // language. The stored "de" with a Turkish device therefore gives "tr".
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
        // The direction follows the language in use, also when it comes from the device and not
        // from the settings.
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
        // Falling back to the device's language must not be saved as if the user had chosen it.
        QVERIFY(!settings->writes.contains("lang"));
        // Even the unknown code stays as it was: "de" is still stored while "tr" is shown.
        if (stored.isValid())
            QCOMPARE(settings->values.value("lang"), stored.toString());
    }

    // Only a logged in user with an unexpired token who is not on the login page lands on
    // /settings; each other row fails one of these conditions or more and ends at /.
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
        // Only the middle part carries the expiry; it is encoded without padding, as JSON web
        // tokens are.
        const QString payload = QString::fromLatin1(
            QByteArray("{\"exp\":" + QByteArray::number(exp) + "}")
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        language.setTokenReader([payload]() -> std::optional<QString> {
            return "e30." + payload + ".sig";
        });
        Router &router = registry().find<Router>();
        router.clearAndOpen("/pos");
        // The history starts with /pos and `from` is opened over it, so the login row has /login
        // on top.
        router.open(from);

        language.changeLanguage("pt");

        QCOMPARE(settings->values.value("lang"), "pt");
        QCOMPARE(language.locale(), "pt");
        // A single name is expected: changing the language drops the history, whatever was open.
        QCOMPARE(router.routeNames(), QStringList{route});
    }

    void changeLanguageRetranslatesVisibleText()
    {
        AppTranslations translations;
        QCoreApplication::installTranslator(&translations);
        QQmlEngine engine;
        settings->values.insert("lang", "en");
        LanguageController &language = makeLanguage();
        // Must come before the changes below, since it is what passes a new code on to the
        // translator and the engine.
        connectLanguage(language, engine,
                        [&translations](const QString &code) { translations.setCurrentLanguage(code); });

        QQmlComponent component(&engine);
        // A binding on qsTrId is evaluated again when the engine retranslates, so the same Text
        // object can be checked after each change.
        component.setData("import QtQuick\nText { text: qsTrId(\"save\") }", QUrl());
        std::unique_ptr<QObject> text(component.create());
        QVERIFY2(text, qPrintable(component.errorString()));
        QCOMPARE(text->property("text").toString(), "Save");

        language.changeLanguage("fr");
        // No events are processed in between, so the new text has to be in place when
        // changeLanguage returns.
        QCOMPARE(text->property("text").toString(), "Enregistrer");
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

        language.changeLanguage("ar");
        QCOMPARE(text->property("text").toString(), QString::fromUtf8("حفظ"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        // The translator is a local object; taking it out keeps its texts from reaching later
        // tests.
        QCoreApplication::removeTranslator(&translations);
    }

    // Qt's own texts follow the language: its catalogues where Qt has them (Portuguese and
    // Chinese through their country's), the table for the few the screens show, in every
    // language, Hindi and Urdu included.
    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("code");
        // Whether Qt's own catalogue is expected to be loaded for the code.
        QTest::addColumn<bool>("catalogues");
        QTest::addColumn<QString>("cancel");     // QPlatformTheme, from the table
        QTest::addColumn<QString>("allFiles");   // QFileDialog, from the table
        QTest::addColumn<QString>("open");       // QPlatformTheme, from Qt's catalogue
        QTest::newRow("ar") << "ar" << true << QString::fromUtf8("إلغاء") << QString::fromUtf8("كل الملفات (*)")
                            << QString::fromUtf8("افتح");
        QTest::newRow("pt") << "pt" << true << "Cancelar" << "Todos os arquivos (*)" << "Abrir";
        QTest::newRow("zh") << "zh" << true << QString::fromUtf8("取消") << QString::fromUtf8("所有文件 (*)")
                            << QString::fromUtf8("打开");
        // Without a catalogue only the texts in the table change: Cancel is in Urdu while Open
        // stays English.
        QTest::newRow("ur") << "ur" << false << QString::fromUtf8("منسوخ کریں") << QString::fromUtf8("تمام فائلیں (*)")
                            << "Open";
        QTest::newRow("hi") << "hi" << false << QString::fromUtf8("रद्द करें") << QString::fromUtf8("सभी फ़ाइलें (*)")
                            << "Open";
        // Qt's English catalogue is empty: the texts are its own.
        QTest::newRow("en") << "en" << false << "Cancel" << "All Files (*)" << "Open";
    }

    void qtTextsFollowTheLanguage()
    {
        QFETCH(QString, code);
        QFETCH(bool, catalogues);
        QFETCH(QString, cancel);
        QFETCH(QString, allFiles);
        QFETCH(QString, open);
        // The rows for ar, pt and zh need Qt's catalogues, so the whole test is skipped when they
        // are not installed.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ar.qm"))
            QSKIP("Qt's translations are not installed (scripts/deps installs them)");
        AppTranslations translations;
        translations.install();
        translations.setCurrentLanguage(code);
        QCOMPARE(!translations.qtCatalogues().isEmpty(), catalogues);
        // Looked up by Qt's own context and source text, the way Qt's dialogs ask for it.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "All Files (*)"), allFiles);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), open);
        // The table's own texts still come first.
        QCOMPARE(qtTrId("cancel"), cancel);

        // Back to English: nothing of the language before stays.
        translations.setCurrentLanguage("en");
        // This one comes from the table and the next from a catalogue, so both sources have to be
        // reset.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QString("Open"));
    }

    // Qt's file dialog in Urdu: its labels and buttons read Urdu (Qt ships no Urdu texts).
    void urduFileDialog()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle("Material");
        AppTranslations translations;
        translations.install();
        QQmlApplicationEngine engine;
        settings->values.insert("lang", "ur");
        LanguageController &language = makeLanguage();
        connectLanguage(language, engine, [&translations](const QString &code) { translations.setCurrentLanguage(code); });
        engine.loadData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1280; height: 800; visible: true;"
                        " LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true }");
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        // The dialog is opened over this window, so wait until it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        auto dialogs = makeSystemFileDialogs();
        bool answered = false;
        // The callback holds a reference to the local `answered`, so the test must not end before
        // the answer has come.
        dialogs->pickFileToSave(qtTrId("save"), "products.csv", [&](const std::optional<QString> &) { answered = true; });
        QObject *dialog = nullptr;
        // The dialog may appear only after some events, so look for it until it is found or the
        // time runs out.
        QTRY_VERIFY((dialog = window->findChild<QObject *>("tolvaneFileDialog")));
        // Every text shown in the dialog's window.
        QStringList texts;
        // The whole walk is repeated on each try, with the list cleared, until the file name label
        // shows up. The checks after it then work on the texts of the last walk.
        QTRY_VERIFY([&] {
            texts.clear();
            // Starts one level above the content item where there is one, so that items beside it
            // are walked too.
            QList<QQuickItem *> items{window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem()};
            while (!items.isEmpty()) {
                QQuickItem *i = items.takeLast();
                // Skipping a hidden item also skips its children, so texts that nobody sees do not
                // count.
                if (!i->isVisible())
                    continue;
                items << i->childItems();
                // An item without a text property gives an invalid variant, which turns into an
                // empty string and is left out.
                const QString text = i->property("text").toString();
                if (!text.isEmpty())
                    texts << text;
            }
            return texts.contains(QString::fromUtf8("فائل کا نام"));
        }());
        QVERIFY2(texts.contains(QString::fromUtf8("فلٹر")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QString::fromUtf8("منسوخ کریں")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QString::fromUtf8("تمام فائلیں (*)")), qPrintable(texts.join('|')));
        // The Urdu texts being there is not enough: an English label left beside them must fail as
        // well.
        for (const char *english : {"File name", "Filter", "Cancel", "All Files (*)"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
        const QString dir = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
        // A picture is saved only when a folder is given and the platform is not the offscreen
        // one.
        if (!dir.isEmpty() && QGuiApplication::platformName() != "offscreen") {
            QTest::qWait(300);
            QDir().mkpath(dir);
            QVERIFY(window->grabWindow().save(dir + "/filedialog_ur.png"));
        }
        // Closes the dialog without a choice; the callback still has to be called, with whatever
        // value.
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(answered);
    }

    // Only the exact text "true" turns the dark theme on; "TRUE" and an absent value leave it
    // light.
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
        // Stored before makeLanguage(), which creates the theme controller on these settings.
        if (stored.isValid())
            settings->values.insert("isDarkMode", stored.toString());
        LanguageController &language = makeLanguage();
        QVERIFY(language.themeController());
        QCOMPARE(language.themeController()->isDark(), dark);
    }

    // Urdu's ہ (U+06C1) takes its initial, medial and final forms in a word: the applied font
    // has a family that holds the letter and shapes it, and drawing it warns of nothing.
    void urduFontJoins_data()
    {
        QTest::addColumn<QString>("code");
        // True where the letters should be drawn by a face other than Cairo.
        QTest::addColumn<bool>("urduFace");
        QTest::newRow("ur") << "ur" << true;
        QTest::newRow("ar") << "ar" << false;
        QTest::newRow("en") << "en" << false;
    }

    void urduFontJoins()
    {
        QFETCH(QString, code);
        QFETCH(bool, urduFace);
        // Turns a matching warning from the font code into a failure; without it the message would
        // only be printed.
        QTest::failOnWarning(QRegularExpression("OpenType support missing"));
        QQmlEngine engine;
        settings->values.insert("lang", code);
        LanguageController &language = makeLanguage();
        // No translator callback is given, as only the font matters here.
        connectLanguage(language, engine, {});
        const QFont applied = QGuiApplication::font();
        // The application's font, the controller's list and the controller's font must all name
        // the same families in the same order.
        QCOMPARE(applied.families(), LanguageController::fontFamiliesFor(code));
        QCOMPARE(language.fontFamilies(), applied.families());
        QCOMPARE(language.font().families(), applied.families());
        QCOMPARE(applied.families().first(), QString("Roboto"));

        // The first installed family with Arabic letters is the one that draws them.
        QString arabicFace;
        // The order of the list matters: Qt tries the families from the first on, so a family
        // without Arabic letters is passed over here as well.
        for (const QString &family : applied.families()) {
            if (QFontDatabase::hasFamily(family)
                && QFontDatabase::writingSystems(family).contains(QFontDatabase::Arabic)) {
                arabicFace = family;
                break;
            }
        }
        QVERIFY(!arabicFace.isEmpty());
        QCOMPARE(arabicFace != "Cairo", urduFace);
        // The checks below are about the Urdu letter, which the other languages' face is not asked
        // to hold.
        if (!urduFace)
            return;
        QVERIFY(QRawFont::fromFont(QFont(arabicFace), QFontDatabase::Arabic).supportsCharacter(QChar(0x06C1)));

        // Three of the letter in a row: initial, medial and final forms, at least three glyphs
        // (a face that does not join draws one glyph three times).
        QTextLayout layout(QString(3, QChar(0x06C1)), applied);
        // Glyph runs exist only once a line has been created between beginLayout and endLayout.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A set, so repeated glyphs count once: three joined forms give 3, one form drawn three
        // times gives 1.
        QSet<quint32> glyphs;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            // Another family here would mean that Qt fell back to a font outside the expected
            // choice.
            QCOMPARE(run.rawFont().familyName(), arabicFace);
            for (quint32 glyph : run.glyphIndexes())
                glyphs.insert(glyph);
        }
        QVERIFY2(glyphs.size() >= 3, qPrintable(QString::number(glyphs.size())));
        // Glyph 0 is the one a font draws for a character it does not have.
        QVERIFY(!glyphs.contains(0));
    }
};

// Fonts, layout direction and windows need a GUI application, which this macro creates.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
