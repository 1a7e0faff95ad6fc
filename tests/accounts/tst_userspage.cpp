// The users screen and the point of sale's account menu in a real window over a real database
// file, with the controllers the feature registers: a user added, edited and deactivated through
// the page; a staff login and logout through the menu and its dialog. With TOLVANE_SCREENSHOT_DIR
// set (under xvfb-run) the screens are saved as PNGs, in English and Arabic.
#include "accounts/accountsregistration.h"
#include "accounts/passwordhash.h"
#include "accounts/userscontroller.h"
#include "app/core/languagecontroller.h"
#include "database/appdatabase.h"
#include "database/connection.h"
#include "database/firstrun.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fakecredentialstore.h"
#include "tests/support/pagetest.h"
#include "tests/support/waits.h"

#include <QFile>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The point of sale as far as the account menu needs it: an app bar with its slot.
const char *posPage = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
Page {
    objectName: "posPage"
    readonly property alias drawer: drawer
    header: ToolBar {
        Material.background: Material.primary
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            ToolButton {
                contentItem: IconGlyph { glyph: "\ue5d2"; color: "white" }
                onClicked: drawer.open()
            }
            Label { text: "POS"; color: "white"; font.pixelSize: 20; Layout.fillWidth: true }
            // As SectionSlot does, with the list handed over as a script array: on Qt 6.4 a
            // Repeater takes the QList<QUrl> of Sections.pages for one empty url.
            Repeater {
                model: {
                    const pages = Sections.pages("pos.appBar")
                    const urls = []
                    for (let i = 0; i < pages.length; ++i)
                        urls.push(pages[i])
                    return urls
                }
                delegate: Loader {
                    required property var modelData
                    Layout.rightMargin: 8
                    source: modelData
                }
            }
        }
    }
    AppDrawer { id: drawer }
}
)";

} // namespace

// A full app root is built around each test: a page with its router and services, a database file
// holding an owner and one manager, seeded settings and a visible window. The tests act through
// object names in the QML and then check the controller, the settings or the database. page_ owns
// what is handed to it, so settings_, database_ and window_ are borrowed pointers, good only
// between init() and cleanup().
class TestUsersPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, while init() and cleanup() run around each test function and around
    // each row of its data.
    void initTestCase();
    void init();
    void cleanup();

    void addEditAndDeactivateThroughThePage();
    void everyRoleShowsItsBadge_data();
    void everyRoleShowsItsBadge();
    void staffLoginAndLogoutThroughTheMenu();
    void screens_data();
    void screens();

private:
    // Popups live in the overlay, beside the pages.
    QObject *item(const QString &name) { return page_->item(name); }
    void click(const QString &name) { page_->click(name); }
    void type(const QString &field, const QString &text) { page_->type(field, text); }
    // Clears the router's stack before opening, so no page of an earlier open() stays beneath. The
    // result is looked up by the page's objectName, and callers check it before use.
    QQuickItem *open(const QString &route, const QString &pageName)
    {
        page_->router().clearAndOpen(route);
        return page_->currentPage(pageName);
    }
    void screenshot(const QString &name) { page_->screenshot(name); }
    QStringList drawerRoutes(QObject *page);
    // Looked up afresh on each call and not kept, since reopening the page brings a new
    // controller. The pointer is null when none is registered.
    UsersController *users() { return registry().tryFind<UsersController>(); }

    std::unique_ptr<PageTest> page_;
    MemorySettings *settings_ = nullptr;
    AppDatabase *database_ = nullptr;
    FakeCredentialStore credentials_;
    QQuickWindow *window_ = nullptr;
    qint64 managerId_ = 0;
};

void TestUsersPage::initTestCase()
{
    PageTest::setUpApplication();
}

void TestUsersPage::init()
{
    page_ = std::make_unique<PageTest>();
    // The account menu's items hang beside the menu, and a new point of sale replaces the old.
    page_->setSearch(PageTest::Search::depthFirst);
    const QString dbPath = page_->file("shop.tolvane");
    // The router takes a page by URL, so the QML above has to exist as a file. It is closed here
    // so that the whole text is on disk before the page is opened.
    QFile pos(page_->file("PosPage.qml"));
    QVERIFY(pos.open(QIODevice::WriteOnly));
    pos.write(posPage);
    pos.close();

    settings_ = &page_->provide<Settings>(std::make_unique<MemorySettings>());
    // The owner's account is logged in, but no staff user is. The staff login later overwrites
    // role_id with the id of the user who logged in, and the logout removes the key.
    settings_->values = {{"email", "owner@x.com"}, {"name", "Owner"}, {"lang", "en"}, {"role_id", "1"},
                         {"is_logged_in", "true"}, {"is_registered", "true"}, {"jwt", "a.b.c"}};
    database_ = &page_->provide<AppDatabase>(std::make_unique<AppDatabase>(openFileConnection(dbPath)));
    // The default rows go in before the manager, so the owner has id 1, which the tests rely on
    // when they look for deleteUser_1.
    QVERIFY(populateDefaultData(*database_, "owner@x.com", "Owner", hashPassword("owner-pass")).ok);
    UsersCompanion manager;
    manager.name = QString("MANU");
    manager.email = QString("manu@x.com");
    manager.password = hashPassword("m4nager!");
    // The status tells a manager from an agent: the agent added in screens() has the same roleid
    // with status 0.
    manager.status = qint64(1);
    manager.roleid = qint64(1);
    manager.timestamp = QDateTime::currentDateTime();
    managerId_ = database_->insertUser(manager);
    // These two keys decide what the drawer offers once MANU logs in: products gives
    // /itemviewtable and sales gives /saleview, next to /pos.
    database_->replacePermissionsOfUser(managerId_, {"products", "sales"});

    page_->buildAppRoot();
    page_->services().add<CredentialStore>(credentials_);
    page_->registerFeatures({registerShellFeature, registerAccountsFeature});
    // Set after the features are registered, so that /pos opens the small page written above.
    page_->router().setPage("/pos", QUrl::fromLocalFile(page_->file("PosPage.qml")));

    PageWindow window;
    window.width = 1000;
    window.snackbar = PageWindow::Snackbar::full;
    // The assignment inside the check keeps the window for screens() and fails the set-up when
    // there is none. Qt Test then skips the test function but still calls cleanup().
    QVERIFY((window_ = page_->showWindow(window)));
}

void TestUsersPage::cleanup()
{
    page_.reset();
}

// Reads the routes from the model behind the drawer's tiles, in row order. A page without a drawer
// or a model gives an empty list, so the comparison fails with a readable message. The page itself
// must not be null.
QStringList TestUsersPage::drawerRoutes(QObject *page)
{
    auto *drawer = page->property("drawer").value<QObject *>();
    auto *tiles = drawer ? drawer->property("tiles").value<QAbstractItemModel *>() : nullptr;
    QStringList routes;
    if (!tiles)
        return routes;
    for (int row = 0; row < tiles->rowCount(); ++row)
        routes << tiles->index(row, 0).data(Qt::UserRole + 3).toString();
    return routes;
}

// Follows one user, lina, through the form: refused while empty, added, edited, then deactivated.
// Each stage needs the row and the card left by the one before.
void TestUsersPage::addEditAndDeactivateThroughThePage()
{
    QQuickItem *page = open("/roleadd", "usersPage");
    QVERIFY(page);
    QVERIFY(users());
    QTRY_VERIFY(item("userCard_" + QString::number(managerId_)));
    // The owner has a badge, not a delete button.
    QVERIFY(!qobject_cast<QQuickItem *>(item("deleteUser_1"))->isVisible());

    // An empty form: the fields say what they need and nothing is written.
    click("saveButton");
    QVERIFY(!item("nameField")->property("errorText").toString().isEmpty());
    QVERIFY(!item("passwordField")->property("errorText").toString().isEmpty());
    // Still the owner and MANU, so the refused save added no row.
    QCOMPARE(database_->usersByActive(true).size(), size_t(2));

    type("nameField", "lina");
    type("emailField", "lina@x.com");
    type("passwordField", "1234");
    // The role is set on the controller's field, not picked on the page. "Manager" is what ends up
    // as status 1 below.
    users()->roleField()->setText("Manager");
    click("chip_products");
    click("chip_cashier");
    // The comparison includes the order: products comes before cashier.
    QTRY_COMPARE(users()->selectedKeys(), (QStringList{"products", "cashier"}));
    QVERIFY(item("chip_cashier")->property("selected").toBool());
    click("saveButton");
    // The write is checked before the database is read, or the lookup below could run ahead of it.
    QVERIFY(written(*database_, *users()));
    const auto lina = database_->findUserByEmail("lina@x.com");
    QVERIFY(lina);
    // The name was typed as "lina" and is stored in capitals.
    QCOMPARE(lina->name.value_or(""), QString("LINA"));
    QCOMPARE(lina->status, qint64(1));
    // The same password gives the same hash, so the stored value can be compared with a fresh one.
    QCOMPARE(lina->password, hashPassword("1234"));
    QTRY_VERIFY(item("userCard_" + QString::number(lina->id)));
    QTRY_COMPARE(users()->status(), St::success);
    // Looked for again after the success status, because the card found above may have been
    // replaced by the reload.
    QTRY_VERIFY(item("userCard_" + QString::number(lina->id)));
    // The reloaded list lays its cards out before the tap.
    QTest::qWait(100);

    // Edit: a tap on the card fills the form; the button says "Update".
    click("userCard_" + QString::number(lina->id));
    QTRY_VERIFY(users()->editing());
    QCOMPARE(item("saveButton")->property("text").toString(), QString("Update"));
    QCOMPARE(item("nameField")->property("text").toString(), QString("LINA"));
    // The user's permissions arrive after the form is filled. Tapping a chip earlier could let the
    // loaded keys overwrite the new choice.
    QTRY_VERIFY(!users()->permissionsLoading());
    click("chip_all");
    // Lina had two keys, so the chip goes from a partial choice to the full 13 and does not clear
    // it.
    QTRY_COMPARE(users()->selectedKeys().size(), 13);
    type("passwordField", "5678");
    click("saveButton");
    QVERIFY(written(*database_, *users()));
    // A successful save leaves edit mode, so the next save would add a user and not change lina
    // again.
    QVERIFY(!users()->editing());
    QCOMPARE(database_->permissionsOfUser(lina->id).size(), size_t(13));
    QCOMPARE(database_->findUserByEmail("lina@x.com")->password, hashPassword("5678"));

    // Deactivate through the confirmation.
    click("deleteUser_" + QString::number(lina->id));
    QObject *dialog = item("deleteDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    click("confirmDeleteButton");
    // A popup stops being "opened" as soon as its exit transition starts, but stays visible until
    // that ends. Waiting for visible means the dialog is really gone.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(written(*database_, *users()));
    // The row is still found by its email: deactivating clears the active flag and deletes
    // nothing.
    QVERIFY(!database_->findUserByEmail("lina@x.com")->active);
    // The page's list keeps deactivated users too, and lina stands at its end.
    QTRY_COMPARE(users()->users().back().id, lina->id);
}

// One row for each kind of user. Only the owner's card has no visible delete button.
void TestUsersPage::everyRoleShowsItsBadge_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<bool>("deletable");
    QTest::newRow("admin") << "owner@x.com" << "Admin" << false;
    QTest::newRow("manager") << "manu@x.com" << "Manager" << true;
    QTest::newRow("agent") << "agus@x.com" << "Agent" << true;
}

void TestUsersPage::everyRoleShowsItsBadge()
{
    QFETCH(QString, email);
    QFETCH(QString, badge);
    QFETCH(bool, deletable);
    // Inserted for each row, before the page opens and loads its list. The email cannot clash, as
    // init() makes a new database each time.
    database_->insertUser(userSet("AGUS", "agus@x.com"));   // an agent
    const auto user = database_->findUserByEmail(email);
    QVERIFY(user);
    const QString id = QString::number(user->id);

    QVERIFY(open("/roleadd", "usersPage"));
    QTRY_VERIFY(item("userCard_" + id));
    auto *shown = qobject_cast<QQuickItem *>(item("roleBadge_" + id));
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    QCOMPARE(shown->property("text").toString(), badge);
    // An item can count as visible and still have no size, so the badge must also take up room.
    QVERIFY(shown->width() > 0 && shown->height() > 0);
    QCOMPARE(qobject_cast<QQuickItem *>(item("deleteUser_" + id))->isVisible(), deletable);
}

void TestUsersPage::staffLoginAndLogoutThroughTheMenu()
{
    QQuickItem *pos = open("/pos", "posPage");
    QVERIFY(pos);
    // The dashes mean that no staff user is logged in, even though the settings already hold the
    // owner's name and a role_id of "1".
    QTRY_COMPARE(item("accountUserLabel")->property("text").toString(), QString("-----"));

    click("accountMenuButton");
    QObject *menu = item("accountMenuPopup");
    QTRY_VERIFY(menu->property("opened").toBool());
    QTRY_VERIFY(item("accountMenuItem_connect"));
    QCOMPARE(item("accountMenuItem_none")->property("text").toString(), QString("-----"));
    QCOMPARE(item("accountMenuItem_disconnect")->property("text").toString(), QString("Logout"));
    click("accountMenuItem_connect");
    QObject *dialog = item("localLoginDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(item("localPasswordField")->property("obscure").toBool(), true);
    type("localEmailField", "manu@x.com");
    type("localPasswordField", "m4nager!");
    click("accessButton");

    // A new point of sale, named after the staff user, whose drawer offers that user's screens.
    QTRY_COMPARE(settings_->values.value("role_id"), QString::number(managerId_));
    QTRY_COMPARE(item("accountUserLabel")->property("text").toString(), QString("MANU"));
    // Fetched again because the login replaced the page, and the old pointer may refer to a
    // deleted item.
    pos = qobject_cast<QQuickItem *>(item("posPage"));
    QVERIFY(pos);
    QCOMPARE(settings_->values.value("status"), QString("1"));
    QTRY_COMPARE(drawerRoutes(pos), (QStringList{"/pos", "/itemviewtable", "/saleview"}));

    // Logout through the menu.
    click("accountMenuButton");
    QTRY_VERIFY(item("accountMenuPopup")->property("opened").toBool());
    QTRY_VERIFY(item("accountMenuItem_disconnect"));
    click("accountMenuItem_disconnect");
    // The key is removed, not put back to the "1" it had before the login.
    QTRY_VERIFY(!settings_->values.contains("role_id"));
    QTRY_COMPARE(item("accountUserLabel")->property("text").toString(), QString("-----"));
    for (const char *key : {"username", "email", "status"})
        QVERIFY2(!settings_->values.contains(key), key);
    // Only the staff user is logged out; the shop's own account stays logged in.
    QCOMPARE(settings_->values.value("is_logged_in"), QString("true"));
    // With no staff user the permissions no longer count, and only the point of sale itself is
    // left.
    QTRY_COMPARE(drawerRoutes(item("posPage")), QStringList{"/pos"});
}

void TestUsersPage::screens_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

// Runs once for each language. Without a screenshot folder it still checks that the page, the menu
// and the dialog open in that language and at both widths.
void TestUsersPage::screens()
{
    QFETCH(QString, language);
    // Applied as at start-up: a change from the settings would navigate.
    settings_->values.insert("lang", language);
    // Reads the language from the settings, so the key has to be inserted first.
    registry().find<LanguageController>().loadLanguage();
    QTRY_COMPARE(registry().find<LanguageController>().locale(), language);
    // A few users of each kind, one deactivated.
    UsersCompanion agent;
    agent.name = QString("AGUS");
    agent.email = QString("agus@x.com");
    agent.password = hashPassword("x");
    agent.status = qint64(0);
    agent.roleid = qint64(1);
    agent.timestamp = QDateTime::currentDateTime();
    // insertUser returns the new id, which is passed straight on, so AGUS is inactive before the
    // page loads.
    database_->deactivateUser(database_->insertUser(agent));

    for (int width : {1000, 700}) {
        window_->setWidth(width);
        QQuickItem *page = open("/roleadd", "usersPage");
        QVERIFY(page);
        // The second opening replaces the page by itself: it ends on a controller of its own.
        QTRY_VERIFY(users() && page->property("controller").value<QObject *>() == users());
        // The owner, MANU and the deactivated AGUS.
        QTRY_COMPARE(users()->users().size(), size_t(3));
        // Puts MANU into the form so that the picture shows it filled in. It needs the loaded list
        // and the page's current controller, hence the two waits above.
        users()->editUserById(managerId_);
        QVERIFY(users()->editing());
        screenshot(QStringLiteral("users_%1_%2").arg(width).arg(language));
    }
    window_->setWidth(1000);
    open("/pos", "posPage");
    click("accountMenuButton");
    QTRY_VERIFY(item("accountMenuPopup")->property("opened").toBool());
    screenshot("account_menu_" + language);
    click("accountMenuItem_connect");
    QTRY_VERIFY(item("localLoginDialog")->property("opened").toBool());
    type("localEmailField", "manu@x.com");
    screenshot("local_login_" + language);
}

// Creates the application object that windows need. The moc file is included below because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestUsersPage)
#include "tst_userspage.moc"
