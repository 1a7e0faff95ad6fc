#include "app/core/registry.h"
#include "app/core/languagecontroller.h"
#include "app/shell/startup.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "tests/shell/memorystore.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>


using namespace tolvane;

namespace {

// Pages and popups hang in the item tree, not always in the object tree.
QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// The first page as the user sees it: the start page asking for a language, in English and in
// Arabic (mirrored). Saved as PNG for a person to look at; run under xvfb.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QQuickStyle::setStyle("Material");
        QDirIterator fonts(":/assets/fonts", {"*.ttf"});
        while (fonts.hasNext())
            QFontDatabase::addApplicationFont(fonts.next());
        QFont font("Roboto");
        font.setFamilies({"Roboto", "Cairo"});
        QGuiApplication::setFont(font);
    }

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

        QTemporaryDir folder;
        registry().clear();
        auto &settings = static_cast<test::MemoryStore &>(
            registry().put<Settings>(std::make_unique<test::MemoryStore>()));
        // An owner is stored but no language: the start page fills the database and asks.
        settings.values = {{"email", "owner@shop.test"}, {"name", "Owner"},
                           {"password", QString(64, 'a')}};
        registry().put(std::make_unique<AppDatabase>(openFileConnection(folder.filePath("t.db"))));

        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/");
        buildAppRoot(registry(), engine);
        registerFeatures(registry(), {});
        auto &languageController = registry().find<LanguageController>();
        languageController.setSystemLanguage([language] { return language; });
        languageController.loadLanguage();
        engine.load(QUrl("qrc:/Tolvane/App/AppRoot.qml"));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QQuickItem *root = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                               : window->contentItem();
        QQuickItem *startPage = nullptr;
        QTRY_VERIFY((startPage = findItem(root, "startPage")) != nullptr);
        QObject *chooser = startPage->findChild<QObject *>("languagePicker");
        QVERIFY(chooser);
        // Fully open: the enter transition has ended.
        QTRY_VERIFY(chooser->property("opened").toBool());

        // In Arabic the tiles start on the right: the icon sits right of the name.
        QQuickItem *englishTile = findItem(root, "languageTile_en");
        QVERIFY(englishTile);
        const auto *row = englishTile->property("contentItem").value<QQuickItem *>();
        QVERIFY(row && row->childItems().size() == 2);
        const qreal iconX = row->childItems().at(0)->mapToScene({0, 0}).x();
        const qreal nameX = row->childItems().at(1)->mapToScene({0, 0}).x();
        QCOMPARE(languageController.isRightToLeft(), mirrored);
        QCOMPARE(window->title(), "Tolvane");

        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        const QString dir = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR", QDir::tempPath());
        QDir().mkpath(dir);
        const QString path = dir + "/startpage_" + language + ".png";
        QVERIFY(image.save(path));
        qInfo().noquote() << "screenshot:" << path;
        QCOMPARE(iconX > nameX, mirrored);

        registry().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
