// The settings screen in a real window over a real database file: the maintenance rows from
// tap to outcome, sign-out, the drawer, and the two layouts either side of the breakpoint.
// With TOLVANE_SCREENSHOT_DIR set (under xvfb-run) each layout is saved as a PNG.
#include "accounts/apiclient.h"
#include "accounts/signupcontroller.h"
#include "app/core/languagecontroller.h"
#include "app/settings/settingscontroller.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "tests/support/memorysettings.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakecredentialstore.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/pagetest.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

// Drives the settings screen through its named QML items and checks what comes of it: stored
// settings, database contents, recorded messages, open routes and item geometry. Before each test
// function, and again before each data row, init() builds a fresh harness with fakes for file
// dialogs, sharing and link opening, settings held in memory and a database file in the test
// folder; cleanup() destroys it. A test that needs the screen calls openSettings() first and then
// finds controls by name. Outcomes that arrive through the event loop are polled with the QTRY
// macros, while those compared directly must already hold when the triggering call returns.
class TestPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void resetRow();
    void demoStoreRow();
    void backupRow();
    void importRow();
    void logout();
    void drawerTileOpensOnAFreshStack();
    void logoPreviewAndCurrency();
    void layout_data();
    void layout();
    void scrollsAt800x600_data();
    void scrollsAt800x600();
    void reopenedSettingsShowAndSave_data();
    void reopenedSettingsShowAndSave();
    void snackbarsQueue();
    void deviceLanguage_data();
    void deviceLanguage();
    void languageSwitchWarnsOfNothing_data();
    void languageSwitchWarnsOfNothing();
    void currencyPickerFollowsTheLanguage_data();
    void currencyPickerFollowsTheLanguage();
    void scrollBarsClearTheControls_data();
    void scrollBarsClearTheControls();

private:
    QQuickItem *openSettings();
    // Gives null when nothing bears the name. openDatabaseSection() relies on that to prove rows
    // absent, and tests check the result where a missing item would otherwise be dereferenced.
    QObject *item(const QString &name) { return page_->item(name); }
    void tap(const QString &name) { page_->tap(name); }
    void openDatabaseSection();
    void confirm(const QString &dialog) { page_->confirm(dialog); }

    // Holds the harness for one test row. The raw pointers below are borrowed: init() fills them
    // from this object, nothing here deletes them, and they must not be used once cleanup() has
    // reset it.
    std::unique_ptr<PageTest> page_;
    TestFolder *folder_ = nullptr;
    MemorySettings *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    FakeFileDialogs *dialogs_ = nullptr;
    FakeShare *share_ = nullptr;
    QString dbPath_;
    QQuickWindow *window_ = nullptr;
    QSignalSpy *snackbars_ = nullptr;
    QSignalSpy *dialogsShown_ = nullptr;
};

void TestPage::initTestCase()
{
    PageTest::setUpApplication();
    // The version line on the page is built from this value; layout() expects its text to end in "
    // : 1.0.0", so the two must change together.
    QCoreApplication::setApplicationVersion("1.0.0");
}

// The order matters for the values passed along: the database file is made first because its path
// goes both into the "db" setting and into the open connection. Services are provided before the
// application root is built and the window is shown last.
void TestPage::init()
{
    page_ = std::make_unique<PageTest>();
    folder_ = &page_->folder();
    dbPath_ = PageTest::ownerDatabase(folder_->file("shop.tolvane"));

    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    // A signed-in owner whose "db" entry is the very file the connection below opens. backupRow()
    // and importRow() compare against that path, and logout() expects "is_logged_in" to turn from
    // "true" to "false". No currency, logo or business name is stored, so tests that need one add
    // it themselves.
    settings_->values = {{"email", "owner@shop.test"}, {"name", "Owner"}, {"password", QString(64, 'a')},
                         {"lang", "en"}, {"db", dbPath_}, {"role_id", "1"}, {"is_logged_in", "true"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath_)));
    dialogs_ = &page_->provide<FileDialogs>(std::make_unique<FakeFileDialogs>());
    share_ = &page_->provide<Share>(std::make_unique<FakeShare>());
    page_->provide<UrlOpener>(std::make_unique<FakeUrlOpener>());
    page_->buildAppRoot();
    page_->offer<LanguageController>();
    page_->registerFeatures({registerShellFeature});
    const QString support = folder_->file("support");
    const QString demo = folder_->file("demo");
    Services *services = &page_->services();
    // The factory runs when the route is opened, after init() has returned, so the folder paths
    // are captured by value and the services by pointer. It takes the usual environment and
    // redirects only the support and demo folders into the test folder, which is where
    // demoStoreRow() later looks for a copied picture.
    page_->router().addControllerType<SettingsController>([services, support, demo] {
        SettingsEnvironment env = settingsEnvironment(*services);
        env.supportDir = support;
        env.demoFolder = demo;
        return std::make_unique<SettingsController>(*services, env);
    });
    // Both spies record messages as they are announced, not as they are seen: demoStoreRow()
    // counts two snackbars while the bar still shows the first.
    snackbars_ = &page_->snackbars();
    dialogsShown_ = &page_->messageDialogs();

    PageWindow window;
    window.languageFont = true;
    // importRow() looks up the "messageDialog" item in this window to see that the outcome is
    // really shown, beyond the spy's record of it.
    window.messageDialog = true;
    QVERIFY((window_ = page_->showWindow(window)));
}

void TestPage::cleanup()
{
    page_.reset();
}

void TestPage::cleanupTestCase()
{
    registry().clear();
}

// Clears the route stack, opens the settings route and returns its page, or null if the page never
// appears, which is why callers wrap the call in QVERIFY. A controller that fails to load still
// marks the test as failed, but the page is returned all the same.
QQuickItem *TestPage::openSettings()
{
    registry().find<Router>().clearAndOpen("/settings");
    QQuickItem *page = nullptr;
    // The QTRY macros leave the enclosing function with a bare return on failure, which does not
    // compile in a function that returns a value. The lambda, called on the spot, gives them a
    // void function to leave.
    [&] { QTRY_VERIFY((page = qobject_cast<QQuickItem *>(find(window_->contentItem(), "settingsPage")))); }();
    if (page) {
        auto *controller = registry().tryFind<SettingsController>();
        [&] { QTRY_VERIFY(controller && controller->isLoaded()); }();
    }
    return page;
}

// Needs the settings page open. A failed check here returns only from this helper; the calling
// test is marked as failed but carries on with its next line.
void TestPage::openDatabaseSection()
{
    tap("databaseSection");
    QQuickItem *row = qobject_cast<QQuickItem *>(item("row_share_db"));
    QVERIFY(row && row->isVisible());
    // The product imports are sections of the catalogue, absent from a build without it.
    QVERIFY(!item("row_import_products_zip"));
    QVERIFY(!item("row_import_products_csv"));
}

void TestPage::resetRow()
{
    // The extra category is inserted after the page has opened, through the same connection the
    // page works on. The fresh file holds one active category, so the count goes 1, 2 and, after
    // the reset, back to 1.
    QVERIFY(openSettings());
    CategoriesCompanion extra = categorySet("EXTRA");
    database_->insertCategory(extra);
    QCOMPARE(database_->activeCategories().size(), size_t(2));

    openDatabaseSection();
    tap("row_delete_db");
    QCOMPARE(item("resetDialog")->property("title").toString(), QString("Delete database"));
    confirm("resetDialog");
    QTRY_COMPARE(snackbars_->size(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Success"));
    QCOMPARE(snackbars_->first().at(1).toString(), QString("Database reset successfully."));
    // The same database object is queried after the reset, so its connection must still work on
    // the new contents. The owner must also survive, or the signed-in user would no longer match
    // the database.
    QCOMPARE(database_->activeCategories().size(), size_t(1));
    QVERIFY(database_->isOwnerEmail("owner@shop.test"));
}

void TestPage::demoStoreRow()
{
    QVERIFY(openSettings());
    openDatabaseSection();
    tap("row_demo_db");
    QObject *chooser = item("demoChooser");
    QVERIFY(chooser);
    QTRY_VERIFY(chooser->property("opened").toBool());
    QObject *tile = item("demoTile_0");
    QVERIFY(tile);
    // Tiles are numbered from 0, so finding number 4 shows that at least five stores are offered.
    QVERIFY(item("demoTile_4"));
    // Emits the tile's clicked signal directly, without a mouse event, so the test does not depend
    // on where the tile lies in the chooser.
    QVERIFY(QMetaObject::invokeMethod(tile, "clicked"));
    // One tap announces two messages: the general one about the demo data, then the chosen store's
    // own. Waiting for both before looking at the bar makes sure the second is already queued when
    // the first is closed.
    QTRY_COMPARE(snackbars_->size(), 2);
    QCOMPARE(snackbars_->at(0).at(1).toString(), QString("Demo data populated successfully."));
    // The store's own message waits for the first to go.
    QObject *bar = item("snackbar");
    QCOMPARE(bar->property("message").toString(), QString("Demo data populated successfully."));
    QMetaObject::invokeMethod(bar, "close");
    QTRY_COMPARE(bar->property("message").toString(), QString("Electronics store loaded successfully"));
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(snackbars_->at(1).at(0).toString(), QString("Done"));
    QCOMPARE(snackbars_->at(1).at(1).toString(), QString("Electronics store loaded successfully"));
    QTRY_VERIFY(!chooser->property("visible").toBool());
    // Proof that the store's data reached the database and that its pictures were copied to the
    // demo folder set in init(), beyond what the messages claim.
    QVERIFY(database_->findCategoryByName("Smartphones").has_value());
    QVERIFY(QFile::exists(folder_->file("demo/iphone14.webp")));
}

void TestPage::backupRow()
{
    QVERIFY(openSettings());
    openDatabaseSection();
    tap("row_share_db");
    confirm("shareDialog");
    QTRY_COMPARE(share_->shared.size(), 1);
    // The file handed over is the live database itself, under its own path. Success raises no
    // snackbar of this page's, so the first message recorded later must come from the failing run.
    QCOMPARE(share_->shared.first(), dbPath_);
    QCOMPARE(share_->texts.first(), QString("Tolvane database backup"));
    QVERIFY(snackbars_->isEmpty());

    // A copy that could not be written is not passed over in silence.
    share_->outcome = Share::Outcome::Failed;
    tap("row_share_db");
    confirm("shareDialog");
    QTRY_COMPARE(snackbars_->size(), 1);
    QCOMPARE(snackbars_->first().at(0).toString(), QString("Error"));
}

void TestPage::importRow()
{
    // A second owner database stands for the file the user picks. It is made before the page opens
    // and lies beside the current one in the test folder.
    const QString picked = PageTest::ownerDatabase(folder_->file("picked.tolvane"));
    QVERIFY(openSettings());
    openDatabaseSection();

    // Answers are queued before the tap because the fake dialog replies from this list when the
    // import asks for a file; an empty optional is a cancelled dialog.
    dialogs_->answers.push_back(std::nullopt);   // cancelled first
    tap("row_import_tolvane_db");
    confirm("importDialog");
    QTRY_COMPARE(dialogs_->asked.size(), 1);
    // The recorded request carries the file filter at its end, so this checks that only the
    // application's own database suffix is asked for.
    QVERIFY(dialogs_->asked.first().endsWith("|tolvane"));
    QCOMPARE(settings_->values.value("db"), dbPath_);

    dialogs_->answers.push_back(picked);
    tap("row_import_tolvane_db");
    confirm("importDialog");
    QTRY_COMPARE(dialogsShown_->size(), 1);
    QCOMPARE(dialogsShown_->first().at(0).toString(), QString("Success"));
    // The import switches to a copy, not to the picked file. The prefix check below shows both
    // that it was renamed and that it cannot be "picked.tolvane" itself, so the user's file is not
    // the one the application goes on to write to.
    const QString copy = settings_->values.value("db");
    QVERIFY(copy != dbPath_);
    QVERIFY(QFileInfo(copy).fileName().startsWith("tolvane_db_backup_"));
    QVERIFY(QFile::exists(copy));
    QObject *shown = item("messageDialog");
    QTRY_VERIFY(shown->property("opened").toBool());
    QCOMPARE(shown->property("title").toString(), QString("Success"));
}

void TestPage::logout()
{
    QVERIFY(openSettings());
    // The sign-in page is the accounts subsystem's: the stand-in page opens here.
    tap("logoutButton");
    confirm("logoutDialog");
    // The whole stack must be replaced: a settings route left beneath the sign-in route would make
    // the list two entries long and fail the comparison.
    QTRY_COMPARE(registry().find<Router>().routeNames(), QStringList{"/login"});
    QCOMPARE(settings_->values.value("is_logged_in"), QString("false"));
}

void TestPage::drawerTileOpensOnAFreshStack()
{
    QVERIFY(openSettings());
    Router &router = registry().find<Router>();
    QObject *drawer = item("appDrawer");
    QVERIFY(drawer);
    QMetaObject::invokeMethod(drawer, "open");
    QTRY_VERIFY(drawer->property("opened").toBool());
    // The full number of tiles the drawer offers here; adding or dropping a tile for this build
    // means changing it.
    QCOMPARE(drawer->property("tiles").value<QObject *>()->property("count").toInt(), 11);
    QObject *tile = item("drawerTile_/settings");
    QVERIFY(tile);
    QVERIFY(QMetaObject::invokeMethod(tile, "clicked"));
    // Settings was already open, so pushing it again would give two entries. One entry shows that
    // a tile starts a fresh stack.
    QCOMPARE(router.routeNames(), QStringList{"/settings"});
}

void TestPage::logoPreviewAndCurrency()
{
    QVERIFY(openSettings());
    QObject *preview = item("logoPreview");
    // With no logo path stored the preview falls back to the bundled picture, drawn 100 wide. A
    // picked logo is drawn 50 wide, which is how the end of this part tells the two apart.
    QCOMPARE(preview->property("source").toUrl(), QUrl("qrc:/assets/images/no-logo.png"));
    QCOMPARE(preview->property("width").toInt(), 100);

    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The space in the name is deliberate test data: the path must survive being turned into a URL
    // and back, where a space is percent-encoded.
    const QString picked = folder_->file("shop logo.png");
    QVERIFY(picture.save(picked));
    dialogs_->answers.push_back(picked);
    tap("pickLogoButton");
    QTRY_VERIFY(preview->property("source").toUrl().isLocalFile());
    // The stored path may use the platform's own separators while a URL yields forward slashes, so
    // the setting is normalised before the two are compared.
    QCOMPARE(preview->property("source").toUrl().toLocalFile(),
             QDir::fromNativeSeparators(settings_->values.value("logoPath")));
    QCOMPARE(preview->property("status").toInt(), 1);   // Image.Ready
    QTRY_COMPARE(preview->property("width").toInt(), 50);

    // Choosing a currency stores it at once.
    QObject *box = item("currencyBox");
    // Setting currentIndex from code does not emit activated, which a combo box sends only for a
    // user's choice. Both steps are therefore made by hand: the index moves the selection and the
    // signal makes the page store it.
    box->setProperty("currentIndex", 3);
    QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 3)));
    QCOMPARE(settings_->values.value("currency"), QString("GBP"));
    QCOMPARE(box->property("displayText").toString(), QString("British Pound (GBP)"));
}

// The widths sit on either side of the breakpoint: 900 is still narrow and 901 is wide. The Urdu
// name for the euro starts with a different letter from the Arabic one, so that row also shows
// that Urdu uses its own texts and not the Arabic ones.
void TestPage::layout_data()
{
    QTest::addColumn<int>("bodyWidth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("euro");
    const QString arabic = QString::fromUtf8("يورو (EUR)");
    QTest::newRow("900 en") << 900 << "en" << "Euro (EUR)";
    QTest::newRow("901 en") << 901 << "en" << "Euro (EUR)";
    QTest::newRow("900 ar") << 900 << "ar" << arabic;
    QTest::newRow("901 ar") << 901 << "ar" << arabic;
    QTest::newRow("901 ur") << 901 << "ur" << QString::fromUtf8("یورو (EUR)");
}

void TestPage::layout()
{
    QFETCH(int, bodyWidth);
    QFETCH(QString, language);
    QFETCH(QString, euro);
    // The language must be stored before loadLanguage(), which reads it, and both must come before
    // the page opens so that its texts and direction are right from the start.
    settings_->values.insert("lang", language);
    settings_->values.insert("businessName", "Corner Shop");
    registry().find<LanguageController>().loadLanguage();

    // The page keeps 32 of the window's width for itself, so a body of 901 needs a window of 933.
    // The comparison after opening confirms this before any position is checked.
    window_->resize(bodyWidth + 32, 800);
    QQuickItem *page = openSettings();
    QVERIFY(page);
    auto *body = qobject_cast<QQuickItem *>(item("settingsBody"));
    QTRY_COMPARE(int(body->width()), bodyWidth);
    const bool wide = bodyWidth > 900;
    QCOMPARE(page->property("wide").toBool(), wide);

    auto *company = qobject_cast<QQuickItem *>(item("companyCard"));
    auto *general = qobject_cast<QQuickItem *>(item("generalCard"));
    // Layouts settle at the next polish.
    auto c = [&] { return company->mapToItem(body, QPointF(0, 0)); };
    // Positions are worked out afresh on each call, in the body's coordinates. The QTRY macros
    // re-evaluate their expression, so a position stored once would never be seen to settle.
    auto g = [&] { return general->mapToItem(body, QPointF(0, 0)); };
    if (wide) {
        // Side by side, halves 16 apart; the company card leads.
        QTRY_COMPARE(c().y(), g().y());
        QTRY_VERIFY(qAbs(company->width() - general->width()) < 1);
        // The halves and the gap must fill the body: at 901 each card takes (901 - 16) / 2 =
        // 442.5. The tolerance of less than 1 leaves room for such fractions being rounded.
        QVERIFY(qAbs(company->width() + general->width() + 16 - bodyWidth) < 1);
        // Leading means left in English and right in the mirrored languages, so the company card
        // has the larger x in the Arabic and Urdu rows.
        QCOMPARE(language != "en", c().x() > g().x());
    } else {
        QTRY_COMPARE(c().x(), g().x());
        QTRY_VERIFY(qAbs(g().y() - (c().y() + company->height() + 16)) < 1);
        // The page's scroll bar keeps a strip of 20 beside the cards.
        QCOMPARE(company->width(), qreal(bodyWidth - 20));
    }
    QCOMPARE(item("languageBadge")->property("text").toString(), language.toUpper());
    // No currency is stored in these rows, so this is the default choice, the euro, under its name
    // in the language of the row.
    QCOMPARE(item("currencyBox")->property("displayText").toString(), euro);
    QCOMPARE(item("businessNameField")->property("text").toString(), QString("Corner Shop"));
    QTRY_VERIFY(item("versionLine")->property("text").toString().endsWith(" : 1.0.0"));

    if (PageTest::screenshotDir().isEmpty())
        return;
    page_->screenshot(QStringLiteral("settings_%1_%2").arg(bodyWidth).arg(language));
    // Drawer and sign-out pictures are taken for the wide rows only, one set for each language.
    // The drawer is closed again before the sign-out button is tapped.
    if (bodyWidth == 901) {
        QObject *drawer = item("appDrawer");
        QMetaObject::invokeMethod(drawer, "open");
        QTRY_VERIFY(drawer->property("opened").toBool());
        page_->screenshot("drawer_" + language, 200);
        QMetaObject::invokeMethod(drawer, "close");
        tap("logoutButton");
        QTRY_VERIFY(item("logoutDialog")->property("opened").toBool());
        page_->screenshot("logout_" + language, 200);
    }
}

// The narrow layout is one list: the wheel anywhere on it, the page keys and a drag all move it,
// the cards' own views included.
void TestPage::scrollsAt800x600_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("wheel over a field") << "wheel";
    QTest::newRow("page down") << "keys";
    QTest::newRow("drag") << "drag";
}

void TestPage::scrollsAt800x600()
{
    QFETCH(QString, how);
    window_->resize(800, 600);
    QQuickItem *page = openSettings();
    QVERIFY(page);
    // A window 800 wide leaves a body of 768, below the breakpoint, so the cards stand one under
    // the other in a single scroller.
    QTRY_VERIFY(!page->property("wide").toBool());
    auto *scroller = qobject_cast<QQuickItem *>(item("settingsScroller"));
    QVERIFY(scroller);
    // Waits until the content is at least 100 taller than the view. Before the layout has settled,
    // or with too little content, there would be no room to move past the 20 asked for at the end.
    QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height() + 100);
    QCOMPARE(scroller->property("contentY").toReal(), 0.0);

    auto *field = qobject_cast<QQuickItem *>(item("businessNameField"));
    const QPoint onField = field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint();
    if (how == "wheel") {
        // One notch of an ordinary wheel towards the user: 120 is Qt's angle unit for a step, and
        // the negative sign moves the content on. The pointer is over a text field, which must let
        // the event through to the page.
        QWheelEvent wheel(onField, window_->mapToGlobal(onField), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window_, &wheel);
    } else if (how == "keys") {
        // The key goes to whichever item has focus, so the page takes it first; otherwise a text
        // field could receive the key instead.
        page->forceActiveFocus();
        QTest::keyClick(window_, Qt::Key_PageDown);
    } else {
        auto *title = qobject_cast<QQuickItem *>(item("companyCard"));
        QPoint at = title->mapToScene(QPointF(title->width() / 2, 20)).toPoint();
        QTest::mousePress(window_, Qt::LeftButton, {}, at);
        // Ten steps of 20 move the pointer up by 200 in all. The movement comes in pieces because
        // a flickable takes over a press only once the pointer has passed the drag threshold, and
        // then follows the later moves.
        for (int i = 0; i < 10; ++i) {
            at.ry() -= 20;
            QTest::mouseMove(window_, at);
        }
        QTest::mouseRelease(window_, Qt::LeftButton, {}, at);
    }
    QTRY_VERIFY(scroller->property("contentY").toReal() > 20);
}

// The settings screen opened again over itself (its drawer tile, a language change) is live:
// it shows what is stored and saves.
void TestPage::reopenedSettingsShowAndSave_data()
{
    QTest::addColumn<bool>("byLanguage");
    QTest::newRow("drawer tile") << false;
    QTest::newRow("language change") << true;
}

void TestPage::reopenedSettingsShowAndSave()
{
    QFETCH(bool, byLanguage);
    settings_->values.insert("businessName", "Corner Shop");
    QQuickItem *first = openSettings();
    QVERIFY(first);
    // A guarded pointer, because the first page may be deleted during the test: it then reads as
    // null, where a plain pointer would be left dangling.
    QPointer<QQuickItem> old(first);
    auto *controller = registry().tryFind<SettingsController>();
    if (byLanguage) {
        // The middle part of a three-part token: a JSON object with only an expiry, 3600 seconds
        // from now so that it cannot lapse during the test, in URL-safe base64 without padding as
        // such tokens are written.
        const QString payload = QString::fromLatin1(
            QByteArray("{\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) + "}")
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        LanguageController &language = registry().find<LanguageController>();
        language.setTokenReader([payload]() -> std::optional<QString> { return "e30." + payload + ".sig"; });
        language.changeLanguage("fr");
        QCOMPARE(settings_->values.value("lang"), QString("fr"));
    } else {
        QObject *drawer = item("appDrawer");
        QMetaObject::invokeMethod(drawer, "open");
        QTRY_VERIFY(drawer->property("opened").toBool());
        tap("drawerTile_/settings");
    }
    QCOMPARE(registry().find<Router>().routeNames(), QStringList{"/settings"});
    // Objects released with deleteLater() go only when their deferred delete is handled.
    // Delivering those events here lets the old page disappear, so that the search by name below
    // does not find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!old || !old->isVisible());
    QQuickItem *page = nullptr;
    // Both pages bear the same name, so the result must differ from the old page as well as be
    // visible.
    QTRY_VERIFY((page = qobject_cast<QQuickItem *>(item("settingsPage"))) && page != old.data() && page->isVisible());
    // Taken from the new page itself, so that the check is about the controller this page is bound
    // to, whichever one the registry would give.
    auto *live = page->property("controller").value<SettingsController *>();
    QVERIFY(live);
    QTRY_VERIFY(live->isLoaded());
    Q_UNUSED(controller);

    // The search starts at the new page, so that a field of the same name in an old page still
    // being removed cannot be picked up.
    auto *field = find(page, "businessNameField");
    QTRY_COMPARE(field->property("text").toString(), QString("Corner Shop"));
    // The text is entered through the field's own controller object, and the value saved below
    // shows that the save reads it from there.
    field->property("controller").value<QObject *>()->setProperty("text", "Corner Shop Two");
    // Drops messages left from opening the page again, so that the single one awaited below is the
    // outcome of the save.
    snackbars_->clear();
    QVERIFY(QMetaObject::invokeMethod(find(page, "saveCompanyButton"), "clicked"));
    QCOMPARE(settings_->values.value("businessName"), QString("Corner Shop Two"));
    QTRY_COMPARE(snackbars_->size(), 1);
    QVERIFY(snackbars_->first().at(0).toString() != "Error");
}

// A second message waits until the first has been shown, then comes in its turn.
void TestPage::snackbarsQueue()
{
    Notifier &notifier = registry().find<Notifier>();
    QObject *bar = item("snackbar");
    QVERIFY(bar);
    notifier.show("Success", "first message");
    notifier.show("Info", "second message");
    notifier.show("Error", "third message");
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(bar->property("title").toString(), QString("Success"));
    QCOMPARE(bar->property("message").toString(), QString("first message"));
    // The message on show is no longer counted as pending: of three sent, two wait.
    QCOMPARE(bar->property("pending").toList().size(), 2);

    QMetaObject::invokeMethod(bar, "close");
    QTRY_COMPARE(bar->property("message").toString(), QString("second message"));
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(bar->property("title").toString(), QString("Info"));
    QMetaObject::invokeMethod(bar, "close");
    QTRY_COMPARE(bar->property("message").toString(), QString("third message"));
    QMetaObject::invokeMethod(bar, "close");
    // Closing the last message must hide the bar for good, with nothing left in the queue to bring
    // it back.
    QTRY_VERIFY(!bar->property("visible").toBool());
    QCOMPARE(bar->property("pending").toList().size(), 0);

    // Alone, a message shows at once.
    notifier.show("Info", "alone");
    QTRY_VERIFY(bar->property("opened").toBool());
    QCOMPARE(bar->property("message").toString(), QString("alone"));
}

// The device's language is that of its locale; a locale naming no language ("C", "POSIX") is
// English: the language field, its badge and the language sign-up sends say so. A language the
// table lacks keeps its code and shows the English texts. Nothing is stored.
void TestPage::deviceLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("save");
    QTest::newRow("C") << "C" << "en" << "English" << "Save company data";
    QTest::newRow("POSIX") << "POSIX" << "en" << "English" << "Save company data";
    QTest::newRow("C.UTF-8") << "C.UTF-8" << "en" << "English" << "Save company data";
    QTest::newRow("en_US") << "en_US" << "en" << "English" << "Save company data";
    QTest::newRow("ar_SA") << "ar_SA" << "ar" << QString::fromUtf8("العربية") << QString::fromUtf8("حفظ بيانات الشركة");
    QTest::newRow("ur_PK") << "ur_PK" << "ur" << QString::fromUtf8("اردو")
                           << QString::fromUtf8("کمپنی کی معلومات محفوظ کریں");
    QTest::newRow("fr_FR.UTF-8") << "fr_FR.UTF-8" << "fr" << QString::fromUtf8("Français")
                                 << QString::fromUtf8("Enregistrer les données de l'entreprise");
    // Without a table for German the code is kept, so the badge reads "DE", but the language field
    // finds no matching entry and shows its prompt, and the save button falls back to English.
    QTest::newRow("de_DE, no table") << "de_DE" << "de" << "Select Language" << "Save company data";
}

void TestPage::deviceLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, code);
    QFETCH(QString, field);
    QFETCH(QString, save);
    // init() stores "en", which would take precedence, so it is removed first. The device's
    // language must be replaced before loadLanguage(), which is what consults it.
    settings_->values.remove("lang");
    LanguageController &language = registry().find<LanguageController>();
    language.setSystemLanguage([locale] { return locale; });
    language.loadLanguage();
    QCOMPARE(language.locale(), code);
    QQuickItem *page = openSettings();
    QVERIFY(page);
    QTRY_COMPARE(item("languageBox")->property("displayText").toString(), field);
    QCOMPARE(item("languageBadge")->property("text").toString(), code.toUpper());
    QCOMPARE(item("saveCompanyButton")->property("text").toString(), save);
    // Two separate checks: the log of writes shows that the page never saved a language, and the
    // values show that none is there at the end. Values that tests insert directly do not enter
    // the log.
    QVERIFY(!settings_->writes.contains("lang"));
    QVERIFY(!settings_->values.contains("lang"));

    // Sign-up sends the language of the current locale.
    page_->provide<ApiClient>(std::make_unique<ApiClient>());
    page_->provide<CredentialStore>(std::make_unique<FakeCredentialStore>());
    QCOMPARE(SignUpController(page_->services()).currentLanguage(), code);

    if (locale == "C" || locale == "de_DE")
        page_->screenshot("settings_device_" + locale);
}

// After a change of language the currency drop-down reads the new language: on the settings
// page opened again by the change, and on a page that stays while the language is applied.
void TestPage::languageSwitchWarnsOfNothing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The targets are written in Devanagari, Arabic and Chinese script. The second row starts from
    // Arabic, so the change there is between two scripts neither of which is Latin.
    QTest::newRow("en to hi") << "en" << "hi";
    QTest::newRow("ar to hi") << "ar" << "hi";
    QTest::newRow("en to ur") << "en" << "ur";
    QTest::newRow("en to zh") << "en" << "zh";
}

// Through the settings' drop-down, its names drawn: each name is laid out with faces that shape
// its script, before and after the switch.
void TestPage::languageSwitchWarnsOfNothing()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Set before the page is opened, because it acts only on warnings logged after it. From here
    // on a font warning about missing shaping support fails the row.
    QTest::failOnWarning(QRegularExpression("OpenType support missing"));
    settings_->values.insert("lang", from);
    LanguageController &language = registry().find<LanguageController>();
    language.loadLanguage();
    QVERIFY(openSettings());
    auto *box = qobject_cast<QQuickItem *>(item("languageBox"));
    QVERIFY(box);
    QObject *popup = box->property("popup").value<QObject *>();
    // Opening the list is what draws every visible language name in its own script; the closed box
    // shows only the current one.
    QVERIFY(QMetaObject::invokeMethod(popup, "open"));
    QTRY_VERIFY(popup->property("opened").toBool());
    // The position is looked up by language code, so the test does not depend on the order of the
    // list. The last match wins if a code occurs twice.
    int index = -1;
    const QVariantList languages = language.languages();
    for (int i = 0; i < languages.size(); ++i) {
        if (languages[i].toMap().value("code") == to)
            index = i;
    }
    QVERIFY(QMetaObject::invokeMethod(popup, "close"));
    QTRY_VERIFY(!popup->property("visible").toBool());
    box->setProperty("currentIndex", index);
    QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index)));
    QTRY_COMPARE(language.locale(), to);
    // The screen in the new language, drawn.
    QVERIFY(!window_->grabWindow().isNull());
}

void TestPage::currencyPickerFollowsTheLanguage_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("usd");
    QTest::newRow("changed, page opened again") << true << "fr" << "Livre sterling (GBP)"
                                                << QString::fromUtf8("Dollar américain (USD)");
    QTest::newRow("applied in place") << false << "ar" << QString::fromUtf8("جنيه إسترليني (GBP)")
                                      << QString::fromUtf8("دولار أمريكي (USD)");
    QTest::newRow("applied in place, urdu") << false << "ur" << QString::fromUtf8("برطانوی پاؤنڈ (GBP)")
                                            << QString::fromUtf8("امریکی ڈالر (USD)");
}

void TestPage::currencyPickerFollowsTheLanguage()
{
    QFETCH(bool, reopened);
    QFETCH(QString, language);
    QFETCH(QString, shown);
    QFETCH(QString, usd);
    settings_->values.insert("currency", "GBP");
    QVERIFY(openSettings());
    QTRY_COMPARE(item("currencyBox")->property("displayText").toString(), QString("British Pound (GBP)"));

    LanguageController &languages = registry().find<LanguageController>();
    // Two routes to the same result: changeLanguage() opens the settings page again, while storing
    // the code and calling loadLanguage() leaves the present page in place, where its texts must
    // be refreshed.
    if (reopened) {
        const QString payload = QString::fromLatin1(
            QByteArray("{\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) + "}")
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        languages.setTokenReader([payload]() -> std::optional<QString> { return "e30." + payload + ".sig"; });
        languages.changeLanguage(language);
        QCOMPARE(registry().find<Router>().routeNames(), QStringList{"/settings"});
    } else {
        settings_->values.insert("lang", language);
        languages.loadLanguage();
    }
    QQuickItem *page = nullptr;
    QTRY_VERIFY((page = qobject_cast<QQuickItem *>(item("settingsPage"))) && page->isVisible());
    // The box is looked up again on each try, because when the page has been opened again an item
    // kept from before would belong to the old page.
    QTRY_COMPARE(item("currencyBox")->property("displayText").toString(), shown);
    // The list it opens reads the same language.
    auto *model = item("currencyBox")->property("model").value<QAbstractItemModel *>();
    QVERIFY(model);
    // Row 2 is the US dollar, just before the pound at 3. The role is found by its name, "label",
    // since its number belongs to the model. Reading the model directly catches a list that kept
    // the old language while the box's own text changed.
    QCOMPARE(model->data(model->index(2, 0), model->roleNames().key("label")).toString(), usd);
    // Only the label may change with the language; the stored code must stay the same.
    QCOMPARE(settings_->values.value("currency"), QString("GBP"));

    if (!reopened && language == "ar") {
        auto *popup = item("currencyBox")->property("popup").value<QObject *>();
        QVERIFY(popup && QMetaObject::invokeMethod(popup, "open"));
        page_->screenshot("currency_ar", 400);
    }
}

// The scroll bars of the page and of the cards stand beside the cards' round buttons and
// switches, never over them, on the right and, mirrored, on the left.
void TestPage::scrollBarsClearTheControls_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    // Two sizes by three languages give six rows, named after both, such as "800x600 ar". The
    // first size gives the wide layout and the second the narrow one.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        for (const char *language : {"en", "ar", "ur"})
            QTest::addRow("%dx%d %s", size.width(), size.height(), language) << size << QString::fromLatin1(language);
    }
}

void TestPage::scrollBarsClearTheControls()
{
    QFETCH(QSize, size);
    QFETCH(QString, language);
    settings_->values.insert("lang", language);
    registry().find<LanguageController>().loadLanguage();
    window_->resize(size);
    QQuickItem *page = openSettings();
    QVERIFY(page);
    // 932 is the breakpoint of 900 for the body plus the 32 the page keeps around it, the same sum
    // layout() uses.
    QTRY_COMPARE(page->property("wide").toBool(), size.width() > 932);
    // The left and right edges in scene coordinates, so that items with different parents can be
    // compared.
    const auto span = [](QQuickItem *item) {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return std::pair{r.left(), r.right()};
    };
    // Compares horizontal extents only and in either order; touching edges count as apart. A bar
    // at 780..790 clears a control at 700..780, but not one at 700..781.
    const auto apart = [](std::pair<qreal, qreal> a, std::pair<qreal, qreal> b) {
        return a.second <= b.first || b.second <= a.first;
    };
    const QStringList general = {"pickLogoButton", "companionButton", "supportButton"};
    const QStringList company = {"switch_isEditingPrice", "switch_updatePrices", "saveCompanyButton"};
    // The spans below are each measured once, without retries, so the layout must have settled
    // before the loop starts.
    QTest::qWait(50);   // the layouts settle at the next polish
    int bars = 0;
    // Each card's bar is checked against that card's controls; the page's bar runs beside both
    // cards and so is checked against all six.
    for (const auto &[bar, controls] : {std::pair{QString("generalScrollBar"), general},
                                        std::pair{QString("companyScrollBar"), company},
                                        std::pair{QString("pageScrollBar"), general + company}}) {
        auto *scrollBar = qobject_cast<QQuickItem *>(item(bar));
        QVERIFY2(scrollBar, qPrintable(bar));
        // A bar may be hidden when its content fits, and then has nothing to clear. The count of
        // visible bars is checked after the loop, so the test cannot pass merely because none was
        // shown.
        if (!scrollBar->isVisible())
            continue;
        ++bars;
        QVERIFY(scrollBar->width() > 0);
        // On the reading end of the line: right in English, left when mirrored.
        const QQuickItem *scope = scrollBar->parentItem();
        // The middle of the bar's parent decides the side: the bar's left edge must lie beyond it
        // in English and short of it when mirrored.
        const qreal middle = scope->mapToScene(QPointF(scope->width() / 2, 0)).x();
        QCOMPARE(span(scrollBar).first > middle, language == "en");
        for (const QString &name : controls) {
            auto *control = qobject_cast<QQuickItem *>(item(name));
            QVERIFY2(control, qPrintable(name));
            QVERIFY2(apart(span(scrollBar), span(control)),
                     qPrintable(QString("%1 over %2: %3..%4 and %5..%6")
                                    .arg(bar, name)
                                    .arg(span(scrollBar).first).arg(span(scrollBar).second)
                                    .arg(span(control).first).arg(span(control).second)));
        }
    }
    // The general card's bar is always there; the page's only one under the other.
    QVERIFY(bars >= (page->property("wide").toBool() ? 1 : 2));
    page_->screenshot(QStringLiteral("scrollbars_%1x%2_%3").arg(size.width()).arg(size.height()).arg(language));
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
