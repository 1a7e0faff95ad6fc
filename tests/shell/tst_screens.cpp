#include "app/core/languagecontroller.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "tests/support/memorysettings.h"
#include "tests/support/pagetest.h"

#include <QTest>

using namespace tolvane;
using test::PageTest;

// The first page as the user sees it: the start page asking for a language, in English and in
// Arabic (mirrored). Saved as PNG for a person to look at; run under xvfb.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PageTest::setUpApplication(); }

    void firstPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("en") << "en" << false;
        QTest::newRow("ar") << "ar" << true;
    }

    void firstPage()
    {
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("screenshots are taken under xvfb (shell/tst_screens_xvfb)");
        QFETCH(QString, language);
        QFETCH(bool, mirrored);
        // Every name in the language list is drawn with a face that has its script.
        QTest::failOnWarning(QRegularExpression("OpenType support missing"));

        registry().clear();
        PageTest page;
        auto &settings = page.provide<Settings>(std::make_unique<test::MemorySettings>());
        // An owner is stored but no language: the start page fills the database and asks.
        settings.values = {{"email", "owner@shop.test"}, {"name", "Owner"},
                           {"password", QString(64, 'a')}};
        page.provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(page.file("t.db"))));

        tolvane::buildAppRoot(registry(), page.engine());
        registerFeatures(registry(), {});
        auto &languageController = registry().find<LanguageController>();
        languageController.setSystemLanguage([language] { return language; });
        languageController.loadLanguage();
        page.engine().load(QUrl("qrc:/Tolvane/App/AppRoot.qml"));
        QQuickWindow *window = page.adoptWindow();
        QVERIFY(window);

        QQuickItem *startPage = nullptr;
        QTRY_VERIFY((startPage = page.sceneItem("startPage")) != nullptr);
        QObject *chooser = startPage->findChild<QObject *>("languagePicker");
        QVERIFY(chooser);
        // Fully open: the enter transition has ended.
        QTRY_VERIFY(chooser->property("opened").toBool());

        // In Arabic the tiles start on the right: the icon sits right of the name.
        QQuickItem *englishTile = page.sceneItem("languageTile_en");
        QVERIFY(englishTile);
        const auto *row = englishTile->property("contentItem").value<QQuickItem *>();
        QVERIFY(row && row->childItems().size() == 2);
        const qreal iconX = row->childItems().at(0)->mapToScene({0, 0}).x();
        const qreal nameX = row->childItems().at(1)->mapToScene({0, 0}).x();
        QCOMPARE(languageController.isRightToLeft(), mirrored);
        QCOMPARE(window->title(), "Tolvane");

        page.screenshot("startpage_" + language, 0);
        QCOMPARE(iconX > nameX, mirrored);
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
