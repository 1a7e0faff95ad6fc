// Staff login and logout at the till over a real database file: the local session keys, the
// drawer's screens that follow from them, the account menu, and that no password or hash
// reaches a log line or a snackbar.
#include "accounts/accountmenu.h"
#include "accounts/locallogincontroller.h"
#include "accounts/passwordhash.h"
#include "app/core/appdrawer.h"
#include "app/core/storageservice.h"
#include "database/firstrun.h"
#include "tests/accounts/accountrig.h"
#include "tests/support/dbfixture.h"
#include "tests/support/everyfeature.h"
#include "tests/support/fakecredentialstore.h"
#include "tests/support/testfolder.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString ownerEmail = QStringLiteral("owner@x.com");
const QString ownerPassword = QStringLiteral("owner-pass");
// One row below uses this password without its last character, and secretsNeverShown() searches
// for it as plain text, so it should stay unlike any ordinary message.
const QString managerPassword = QStringLiteral("m4nager!");

// A Qt message handler is a plain function and cannot capture a local list, so the test hands its
// list over through this pointer. Null means nothing is collected.
QStringList *capturedLog = nullptr;

// Messages are not passed on to the previous handler, so nothing is printed while this one is
// installed.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        *capturedLog << message;
}

} // namespace

class TestLocalLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerEveryFeature(); }
    void init();
    void cleanup();

    void ownerGetsEveryScreen();
    void managerGetsItsScreens();
    void refusedLoginWritesNothing_data();
    void refusedLoginWritesNothing();
    void failedWriteLeavesNoSession();
    void logoutEndsOnlyTheLocalSession();
    void keysReachTheEncryptedBox();
    void workIsDroppedWithItsController();
    void ownerRowStaysTheOwner();
    void accountMenu();
    void secretsNeverShown();

private:
    std::unique_ptr<LocalLoginController> makeController(std::shared_ptr<Settings> settings = {});
    // Starts the login and waits for its outcome.
    void login(LocalLoginController &c, const QString &email, const QString &password);
    QStringList drawerRoutes();

    std::unique_ptr<TestDatabase> database_;
    std::shared_ptr<MemorySettings> settings_;
    std::unique_ptr<AccountRig> rig_;
    // The row ids from init(); a login stores the user's id under role_id, which the tests compare
    // with managerId_.
    qint64 managerId_ = 0;
    qint64 agentId_ = 0;
};

void TestLocalLogin::init()
{
    database_ = std::make_unique<TestDatabase>();
    settings_ = std::make_shared<MemorySettings>();
    // The owner's web session, as a sign-in leaves it.
    settings_->values = {{"is_logged_in", "true"}, {"is_registered", "true"}, {"jwt", "a.b.c"},
                         {"email", ownerEmail}, {"role_id", "1"}, {"name", "Owner"}};
    rig_ = std::make_unique<AccountRig>();
    AppDatabase &db = database_->db();
    // Creates the owner's row as a first run does. A failed check in init() makes Qt Test skip the
    // test function itself.
    QVERIFY(populateDefaultData(db, ownerEmail, "Owner", hashPassword(ownerPassword)).ok);

    UsersCompanion manager = userSet("MANU", "manu@x.com", hashPassword(managerPassword));
    // The stored status tells the two logins apart later: "1" for the manager, "2" for the owner.
    manager.status = qint64(1);
    managerId_ = db.insertUser(manager);
    // These two permissions give the manager /itemviewtable and /saleview, beside /pos, which the
    // drawer shows even with nobody logged in.
    db.replacePermissionsOfUser(managerId_, {"products", "sales"});
    UsersCompanion agent = userSet("AGUS", "agus@x.com", hashPassword("agent-pass"));
    agentId_ = db.insertUser(agent);
    // The agent may use everything and has a valid password, so being deactivated is the only
    // reason left to refuse the login.
    db.replacePermissionsOfUser(agentId_, {"all"});
    db.deactivateUser(agentId_);
    // From here on, every recorded write comes from the test itself.
    settings_->writes.clear();
}

void TestLocalLogin::cleanup()
{
    database_.reset();
    rig_.reset();
}

// An empty pointer selects the shared in-memory settings; one test passes an encrypted store
// instead.
std::unique_ptr<LocalLoginController> TestLocalLogin::makeController(std::shared_ptr<Settings> settings)
{
    // The controller borrows the settings: each test keeps its own until its controller is gone.
    return std::make_unique<LocalLoginController>(rig_->with(database_->db(), settings ? *settings : *settings_));
}

// Used for accepted and refused logins alike, since finished is emitted for both and the status
// returns to none. A failed check returns from this helper only, so the calling test still runs on
// to its own checks.
void TestLocalLogin::login(LocalLoginController &c, const QString &email, const QString &password)
{
    // The spy is connected before the login starts, so the signal cannot be missed.
    QSignalSpy done(&c, &LocalLoginController::finished);
    c.emailField()->setText(email);
    c.passwordField()->setText(password);
    c.localLogin();
    // The work waits for the next turn of the event loop.
    QCOMPARE(done.count(), 0);
    QVERIFY(done.wait(5000));
    QCOMPARE(c.status(), St::none);
}

// What the kept permissions give the drawer: read for the new user by the time the login's
// route opened.
QStringList TestLocalLogin::drawerRoutes()
{
    QStringList routes;
    // A marker that no real route equals, so permissions not yet read cannot be mistaken for an
    // empty drawer.
    if (!rig_->permissions || !rig_->permissions->isRead())
        return {QStringLiteral("not read")};
    for (const DrawerTile &tile : rig_->permissions->tiles())
        routes << tile.route;
    return routes;
}

void TestLocalLogin::ownerGetsEveryScreen()
{
    auto c = makeController();
    login(*c, ownerEmail, ownerPassword);
    QCOMPARE(settings_->values.value("role_id"), QString("1"));
    // The first run was given "Owner", but the session holds the name in capitals.
    QCOMPARE(settings_->values.value("username"), QString("OWNER"));
    QCOMPARE(settings_->values.value("status"), QString("2"));
    QCOMPARE(rig_->routes, QStringList{"/pos"});
    // The owner's drawer must be complete, so it is compared with the full list of tiles and not
    // with a fixed number.
    QCOMPARE(drawerRoutes().size(), int(drawerTiles().size()));
}

void TestLocalLogin::managerGetsItsScreens()
{
    auto c = makeController();
    // The owner's permissions are kept when the manager logs in; the point of sale opens with
    // the manager's.
    rig_->permissions->read();
    QTRY_VERIFY(rig_->permissions->isRead());
    // The settings still hold the owner's role_id, so the drawer starts out complete. This is the
    // old state that the login has to replace.
    QCOMPARE(drawerRoutes().size(), int(drawerTiles().size()));
    QStringList whenOpened;
    // Records the drawer at the moment the page changes. Looking only after the login would miss a
    // point of sale that opened with the owner's tiles and was corrected later.
    connect(&rig_->router, &Router::stackChanged, this, [&] { whenOpened = drawerRoutes(); });
    login(*c, "manu@x.com", managerPassword);
    QCOMPARE(whenOpened, (QStringList{"/pos", "/itemviewtable", "/saleview"}));
    // The key is named role_id, but its value is the id of the user's row.
    QCOMPARE(settings_->values.value("role_id"), QString::number(managerId_));
    QCOMPARE(settings_->values.value("username"), QString("MANU"));
    QCOMPARE(settings_->values.value("email"), QString("manu@x.com"));
    QCOMPARE(settings_->values.value("status"), QString("1"));
    // The web session belongs to the owner and survives a staff login: its flag and token stay,
    // while the e-mail is replaced by the manager's.
    QCOMPARE(settings_->values.value("is_logged_in"), QString("true"));
    QCOMPARE(settings_->values.value("jwt"), QString("a.b.c"));
    QCOMPARE(rig_->routes, QStringList{"/pos"});
    QVERIFY(rig_->feedback.shown.isEmpty());
    // The fields are emptied for the next one.
    QVERIFY(c->emailField()->text().isEmpty());
    QVERIFY(c->passwordField()->text().isEmpty());
    QCOMPARE(drawerRoutes(), (QStringList{"/pos", "/itemviewtable", "/saleview"}));
}

// The e-mail must match exactly, so a capital letter or a leading space is enough to refuse the
// owner's correct password. The wrong manager password lacks only its final "!".
void TestLocalLogin::refusedLoginWritesNothing_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::newRow("inactive user") << "agus@x.com" << "agent-pass";
    QTest::newRow("wrong password") << "manu@x.com" << "m4nager";
    QTest::newRow("capitals count") << "Owner@x.com" << ownerPassword;
    QTest::newRow("spaces count") << " owner@x.com" << ownerPassword;
    QTest::newRow("unknown e-mail") << "nobody@x.com" << ownerPassword;
    QTest::newRow("empty fields") << "" << "";
}

void TestLocalLogin::refusedLoginWritesNothing()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    auto c = makeController();
    // A copy to compare with afterwards. The list of writes is checked as well, because writing
    // the same value again would leave the contents equal.
    const auto before = settings_->values;
    login(*c, email, password);
    QVERIFY(settings_->writes.isEmpty());
    QCOMPARE(settings_->values, before);
    QVERIFY(rig_->routes.isEmpty());
    // The message is the same for every row, so the user is not told whether the address, the
    // password or the account was the reason.
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|user_password_invalid"});
    // The next attempt starts from empty fields, not after the refused text.
    QVERIFY(c->emailField()->text().isEmpty());
    QVERIFY(c->passwordField()->text().isEmpty());
}

void TestLocalLogin::failedWriteLeavesNoSession()
{
    auto c = makeController();
    // The credentials below are correct, so the store is the only thing that can fail.
    settings_->failWrites = true;
    const auto before = settings_->values;
    login(*c, "manu@x.com", managerPassword);
    // All or nothing: no key of the new session may remain beside the old values, or the till
    // would run with a mixed identity.
    QCOMPARE(settings_->values, before);
    QVERIFY(rig_->routes.isEmpty());
    // A storage failure has its own text and must not be reported as a wrong password.
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|Unexpected error occurred"});
}

void TestLocalLogin::logoutEndsOnlyTheLocalSession()
{
    auto c = makeController();
    login(*c, "manu@x.com", managerPassword);
    // The login has already recorded /pos, and the logout opens /pos too. Without clearing, the
    // check below would see both.
    rig_->routes.clear();

    QSignalSpy done(c.get(), &LocalLoginController::finished);
    c->localLogout();
    QVERIFY(done.wait(5000));
    // Exactly the keys that the login wrote. The e-mail goes too, although the web session had one
    // before the staff login.
    for (const char *key : {"role_id", "username", "email", "status"})
        QVERIFY2(!settings_->values.contains(key), key);
    QCOMPARE(settings_->values.value("is_logged_in"), QString("true"));
    QCOMPARE(settings_->values.value("jwt"), QString("a.b.c"));
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|logout|you_have_been_logged_out"});
    QCOMPARE(rig_->routes, QStringList{"/pos"});
    // Nobody: the label shows its placeholder and the drawer leads home only.
    QCOMPARE(AccountMenuState(*settings_).userName(), QString("-----"));
    QCOMPARE(drawerRoutes(), QStringList{"/pos"});

    // A store that cannot remove the keys: not told that the logout happened.
    login(*c, "manu@x.com", managerPassword);
    rig_->feedback.shown.clear();
    rig_->routes.clear();
    // Set only after the second login, which needs working writes to succeed.
    settings_->failWrites = true;
    c->localLogout();
    // The same spy also saw the login's signal, but wait() returns only on a new one, so this is
    // the logout's.
    QVERIFY(done.wait(5000));
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|Unexpected error occurred"});
    QVERIFY(rig_->routes.isEmpty());
}

void TestLocalLogin::keysReachTheEncryptedBox()
{
    TestFolder folder;
    FakeCredentialStore credentials;
    {
        // The box is declared before the controller, so at the end of the block the controller is
        // destroyed first and never outlives the settings it borrows.
        auto box = std::make_shared<StorageService>(credentials, folder.path());
        box->initStorage();
        auto c = makeController(box);
        login(*c, "manu@x.com", managerPassword);
    }
    // A second store over the same folder and credentials, opened after the first is gone, so the
    // values must come from disk and not from memory.
    StorageService reopened(credentials, folder.path());
    reopened.initStorage();
    QCOMPARE(reopened.readValue("role_id"), std::optional<QString>(QString::number(managerId_)));
    QCOMPARE(reopened.readValue("username"), std::optional<QString>("MANU"));
    QCOMPARE(reopened.readValue("email"), std::optional<QString>("manu@x.com"));
    QCOMPARE(reopened.readValue("status"), std::optional<QString>("1"));
}

void TestLocalLogin::workIsDroppedWithItsController()
{
    // The dialog closes and the stack is replaced while the work waits: a controller that left
    // with its page does nothing any more.
    auto c = makeController();
    c->emailField()->setText("manu@x.com");
    c->passwordField()->setText(managerPassword);
    // Both calls only queue their work. No event loop runs before the controller is destroyed, so
    // neither has started by then.
    c->localLogin();
    c->localLogout();
    c.reset();
    // Lets the event loop turn, so that work which outlived the controller would show up in the
    // checks below.
    QTest::qWait(20);
    QVERIFY(settings_->writes.isEmpty());
    QVERIFY(rig_->routes.isEmpty());
    QVERIFY(rig_->feedback.shown.isEmpty());
}

void TestLocalLogin::ownerRowStaysTheOwner()
{
    auto c = makeController();
    login(*c, "manu@x.com", managerPassword);
    // Whose e-mail the reset and the import compare with: still the owner row's.
    const auto owner = database_->db().ownerUser();
    QVERIFY(owner);
    QCOMPARE(owner->email.value_or(""), ownerEmail);
    QVERIFY(database_->db().isOwnerEmail(ownerEmail));
    // The e-mail in the settings is now the manager's. Code that needs the owner has to ask the
    // database and not the settings.
    QVERIFY(!database_->db().isOwnerEmail(settings_->values.value("email")));
}

void TestLocalLogin::accountMenu()
{
    settings_->values.insert("username", "MANU");
    AccountMenuState menu(*settings_);
    QCOMPARE(menu.userName(), QString("MANU"));
    QStringList values;
    QStringList texts;
    // Each item is a map: value is what a selection sends back, text is what the menu shows.
    for (const QVariant &item : menu.items()) {
        values << item.toMap().value("value").toString();
        texts << item.toMap().value("text").toString();
    }
    // The first item shows the user's name. Its value "none" asks for nothing when selected.
    QCOMPARE(values, (QStringList{"none", "connect", "disconnect"}));
    QCOMPARE(texts, (QStringList{"MANU", "Login", "logout"}));

    QSignalSpy login(&menu, &AccountMenuState::loginDialogRequested);
    QSignalSpy logout(&menu, &AccountMenuState::logoutRequested);
    // Four selections, but one signal of each kind: "none" and an unknown value are ignored.
    for (const char *value : {"none", "connect", "disconnect", "other"})
        menu.onAccountMenuSelected(value);
    QCOMPARE(login.count(), 1);
    QCOMPARE(logout.count(), 1);

    settings_->values.remove("username");
    QSignalSpy changed(&menu, &AccountMenuState::userNameChanged);
    // The name is kept in the object, so a change in the settings shows only after reload(), which
    // signals it once.
    menu.reload();
    QCOMPARE(menu.userName(), QString("-----"));
    QCOMPARE(changed.count(), 1);
}

void TestLocalLogin::secretsNeverShown()
{
    QStringList log;
    // Set before the handler is installed and cleared after the old one is back, so the handler
    // never writes to a list that no longer exists.
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    auto c = makeController();
    // A refused login comes first, then an accepted one, so the log covers both paths.
    login(*c, "manu@x.com", "wrong-" + managerPassword);
    login(*c, "manu@x.com", managerPassword);
    c->localLogout();
    // The logout is only queued by its call, so the handler must stay installed until it has run.
    QTest::qWait(20);
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    // The hashes count as secrets too, and so does the mistyped password, which here contains the
    // real one.
    const QStringList secrets = {managerPassword, hashPassword(managerPassword), "wrong-" + managerPassword,
                                 hashPassword("wrong-" + managerPassword)};
    for (const QString &secret : secrets) {
        for (const QString &line : log + rig_->feedback.shown)
            QVERIFY2(!line.contains(secret), qPrintable(line));
        // The stored values must hold no secret either. On a failure only the key is printed,
        // which keeps the value out of the test output.
        for (auto it = settings_->values.cbegin(); it != settings_->values.cend(); ++it)
            QVERIFY2(!it.value().contains(secret), qPrintable(it.key()));
    }
}

// Runs on a core application without a window system, as these controllers are tested without any
// page.
QTEST_GUILESS_MAIN(TestLocalLogin)
#include "tst_locallogin.moc"
