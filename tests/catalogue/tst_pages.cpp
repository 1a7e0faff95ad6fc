// The catalogue's pages in a real window over a real database file: each route opens its page
// with the controller's rows, in both width classes and in English and Arabic. With
// TOLVANE_SCREENSHOT_DIR set (under xvfb-run) each is saved as a PNG.
#include "app/core/feature.h"
#include "app/core/languagecontroller.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/shell/startup.h"
#include "catalogue/catalogueregistration.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "platform/folders.h"
#include "tests/shell/memorystore.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/recordingfeedback.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const char *harness = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.App
import Tolvane.Core
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    Material.primary: "#134E34"
    Material.accent: "#134E34"
    LayoutMirroring.enabled: LanguageController.rightToLeft
    LayoutMirroring.childrenInherit: true
    StackView {
        id: stack
        anchors.fill: parent
        Connections {
            target: Router
            function onPushRequested(page, properties) { stack.push(page, properties, StackView.Immediate) }
            function onReplaceRequested(page, properties) { stack.replace(page, properties, StackView.Immediate) }
            function onClearRequested() { stack.clear(StackView.Immediate) }
            function onPopRequested() { stack.pop(StackView.Immediate) }
        }
    }
    Snackbar { id: snackbar }
    Connections {
        target: Notifier
        function onShown(title, message) { snackbar.show(title, message) }
    }
}
)";

QObject *find(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    if (QObject *found = root->findChild<QObject *>(name))
        return found;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (QObject *found = find(child, name))
                return found;
        }
    }
    return nullptr;
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void settingsRows();

private:
    QObject *item(const QString &name) { return find(window_->contentItem(), name); }
    void seed(AppDatabase &db);

    std::unique_ptr<QTemporaryDir> folder_;
    MemoryStore *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<Services> services_;
    QQuickWindow *window_ = nullptr;
};

void TestPages::initTestCase()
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

void TestPages::seed(AppDatabase &db)
{
    insertDefaultRows(db, "owner@shop.test", "Owner", QString(64, 'a'));
    db.insertCategory(categorySet("DRINKS"));
    const QString picture = folders::appDocuments("products_images") + "/tea.png";
    QDir().mkpath(QFileInfo(picture).absolutePath());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor("#2E7D32"));
    image.save(picture);
    for (int i = 1; i <= 14; ++i) {
        ProductsCompanion p = productSet(i == 3 ? QStringLiteral("A VERY LONG PRODUCT NAME THAT NEEDS TWO LINES OF TEXT")
                                                : QStringLiteral("PRODUCT %1").arg(i), 10 + i);
        p.categoryid = qint64(2);
        p.cost = 1.25 * i;
        if (i % 2)
            p.image = picture;
        const qint64 id = db.insertProduct(p);
        db.insert(purchaseSet(id, 5, "C-7"));
        db.insertSale(saleSet(id, 3, "F-3/2025"));
    }
}

void TestPages::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    folders::redirect(folder_->path());
    QDir().mkpath(folders::support());
    const QString dbPath = folder_->path() + "/shop.tolvane";
    Registry &reg = registry();
    settings_ = static_cast<MemoryStore *>(&reg.put<Settings>(std::make_unique<MemoryStore>()));
    settings_->values = {{"lang", "en"}, {"db", dbPath}, {"role_id", "1"}, {"is_logged_in", "true"}};
    database_ = &reg.put<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath)));
    auto &dialogs = reg.put<FileDialogs>(std::make_unique<FakeFileDialogs>());
    auto &share = reg.put<Share>(std::make_unique<FakeShare>());
    auto &opener = reg.put<UrlOpener>(std::make_unique<FakeUrlOpener>());
    seed(*database_);

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath("qrc:/");
    buildAppRoot(reg, *engine_);
    services_ = std::make_unique<Services>();
    services_->add<Settings>(*settings_).add<AppDatabase>(*database_).add<Notifier>(reg.find<Notifier>());
    services_->add<Router>(reg.find<Router>()).add<FileDialogs>(dialogs).add<Share>(share).add<UrlOpener>(opener);
    {
        FeatureHost host(reg, reg.find<Router>(), *services_, reg.find<Sections>());
        registerShellFeature(host);
        registerCatalogueFeature(host);
    }
    engine_->loadData(harness);
    QVERIFY(!engine_->rootObjects().isEmpty());
    window_ = qobject_cast<QQuickWindow *>(engine_->rootObjects().first());
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestPages::cleanup()
{
    engine_.reset();
    registry().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    folders::redirect(QString());
    folder_.reset();
}

void TestPages::pages_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shot");
    for (const char *lang : {"en", "ar"}) {
        for (int width : {1280, 560}) {
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(lang);
            QTest::addRow("table %s", qPrintable(suffix)) << "/itemviewtable" << "productsTablePage" << width << lang << "table_" + suffix;
            QTest::addRow("add %s", qPrintable(suffix)) << "/itemadd" << "addProductPage" << width << lang << "add_" + suffix;
            QTest::addRow("edit %s", qPrintable(suffix)) << "/itemedit" << "editProductPage" << width << lang << "edit_" + suffix;
            QTest::addRow("movements %s", qPrintable(suffix)) << "/itemmovement" << "productMovementsPage" << width << lang << "movements_" + suffix;
            QTest::addRow("grid %s", qPrintable(suffix)) << "/itemview" << "productsGridPage" << width << lang << "grid_" + suffix;
            QTest::addRow("categories %s", qPrintable(suffix)) << "/catview" << "categoriesPage" << width << lang << "categories_" + suffix;
            QTest::addRow("category add %s", qPrintable(suffix)) << "/catadd" << "addCategoryPage" << width << lang << "catadd_" + suffix;
            QTest::addRow("guide %s", qPrintable(suffix)) << "/importdoc" << "productImportPage" << width << lang << "guide_" + suffix;
        }
    }
    QTest::addRow("table without data") << "/itemviewtable" << "productsTablePage" << 1280 << "en" << "table_nodata";
}

void TestPages::pages()
{
    QFETCH(QString, route);
    QFETCH(QString, pageName);
    QFETCH(int, width);
    QFETCH(QString, language);
    QFETCH(QString, shot);
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    window_->resize(width, 800);
    if (shot == "table_nodata") {
        for (const Product &p : database_->activeProducts())
            database_->deactivateProduct(p.id);
    }
    QVariantMap args;
    if (route == "/itemedit" || route == "/itemmovement")
        args.insert("product", QVariant::fromValue<Product>(*database_->findProductByName("PRODUCT 1")));
    registry().find<Router>().clearAndOpen(route, args);
    QTRY_VERIFY(item(pageName));
    if (route == "/itemviewtable" && shot != "table_nodata") {
        QTRY_COMPARE(item("productRows")->property("count").toInt(), 10);
        QCOMPARE(item("rangeLabel")->property("text").toString(), QStringLiteral("1–10 of 15"));
    }
    if (route == "/itemedit")
        QCOMPARE(item("nameField")->property("text").toString(), QStringLiteral("PRODUCT 1"));
    if (route == "/itemmovement") {
        QTRY_COMPARE(item("movementRows")->property("count").toInt(), 2);
        QVERIFY(item("stockBadge")->property("text").toString().endsWith("13"));
    }
    if (route == "/catview")
        QTRY_COMPARE(item("categoryRows")->property("count").toInt(), 2);

    const QString dir = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() == "offscreen")
        return;
    QDir().mkpath(dir);
    QTest::qWait(200);   // pictures load asynchronously
    QVERIFY(window_->grabWindow().save(QStringLiteral("%1/%2.png").arg(dir, shot)));
    if (route == "/itemviewtable" && shot == "table_1280_en") {
        QMetaObject::invokeMethod(item("deleteButton"), "clicked");
        QTRY_VERIFY(item("deleteDialog")->property("opened").toBool());
        QVERIFY(window_->grabWindow().save(QStringLiteral("%1/delete_dialog.png").arg(dir)));
    }
}

void TestPages::settingsRows()
{
    // The rows are the catalogue's sections of the settings screen.
    Sections &sections = registry().find<Sections>();
    QCOMPARE(sections.pages("settings.database.top"), QStringList{"qrc:/Tolvane/Catalogue/ZipImportRow.qml"});
    QCOMPARE(sections.pages("settings.database.bottom"), QStringList{"qrc:/Tolvane/Catalogue/CsvImportRow.qml"});

    registry().find<Router>().clearAndOpen("/settings");
    QTRY_VERIFY(item("databaseSection"));
    auto *host = qobject_cast<QQuickItem *>(item("databaseSection"));
    auto *dialogs = static_cast<FakeFileDialogs *>(&registry().find<FileDialogs>());
    for (const auto &[file, name] : {std::pair{"ZipImportRow.qml", "row_import_products_zip"},
                                     std::pair{"CsvImportRow.qml", "row_import_products_csv"}}) {
        QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/Tolvane/Catalogue/") + file));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        auto *row = qobject_cast<QQuickItem *>(component.create());
        QVERIFY(row);
        row->setParentItem(host->parentItem());
        QCOMPARE(row->objectName(), QString::fromLatin1(name));
        QVERIFY(QMetaObject::invokeMethod(row, "clicked"));
    }
    QCOMPARE(dialogs->asked, QStringList{"open|ZIP|zip"});
    QTRY_VERIFY(item("productImportPage"));
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
