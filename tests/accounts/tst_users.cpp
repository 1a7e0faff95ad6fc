// The users screen's controller over a real database file: the password hash, the permission
// chips, saving (validation, upper-cased names, role codes, one transaction for the row and its
// rights), editing, deactivating, the protected owner and the creator id.
#include "accounts/passwordhash.h"
#include "accounts/userscontroller.h"
#include "app/core/services.h"
#include "database/firstrun.h"
#include "app/core/userpermissions.h"
#include "tests/accounts/accountrig.h"
#include "tests/support/dbfixture.h"
#include "tests/support/testfolder.h"
#include "tests/support/waits.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// init() creates the owner with this e-mail as the first row, so the owner has id 1 and the first
// user a test adds gets id 2.
const QString ownerEmail = QStringLiteral("owner@x.com");
// The screens without "all". With "all" as a key of its own a full selection has 13 entries.
const QStringList twelve = {"home", "categories", "products", "providers", "purchases", "clients",
                            "sales", "cashier", "settings", "roles", "dashboard", "documents"};

// Global because a Qt message handler is a plain function and cannot capture a local variable.
// While it is null, messages are dropped.
QStringList *capturedLog = nullptr;

// Replaces the usual output while installed, so captured messages are not printed.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        *capturedLog << message;
}

// For comparisons where only the set of keys counts; where the order of choosing matters the tests
// compare the lists directly.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Each test begins with a new database that holds only the owner, an active administrator with id
// 1.
class TestUsers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hashIsSha256Hex_data();
    void hashIsSha256Hex();
    void chipsFollowAll();
    void allSavesThirteenRowsAndReadsBack();
    void saveStoresTheForm_data();
    void saveStoresTheForm();
    void invalidFormWritesNothing_data();
    void invalidFormWritesNothing();
    void duplicateWritesNothing_data();
    void duplicateWritesNothing();
    void editNeedsNewPasswordAndReactivates();
    void failureMidwayKeepsOldRights_data();
    void failureMidwayKeepsOldRights();
    void deleteMovesToInactiveGroup();
    void ownerIsProtected();
    void creatorId_data();
    void creatorId();
    void roleBadges();
    void listAsLoaded();
    void failedLoadShowsFailure();
    void closedWhileLoading();
    void secretsNeverShown();
    void missingServiceIsLoud_data();
    void missingServiceIsLoud();
    void gateFollowsAPermissionChange();

private:
    std::unique_ptr<UsersController> makeController();
    qint64 addUser(const QString &name, const QString &email, qint64 status = 0, const QStringList &screens = {});
    void fill(UsersController &c, const QString &name, const QString &email, const QString &password,
              const QString &role = QString());
    QStringList screensOf(qint64 userId);
    int userCount();

    std::unique_ptr<TestDatabase> database_;
    std::shared_ptr<MemorySettings> settings_;
    std::unique_ptr<AccountRig> rig_;
};

void TestUsers::init()
{
    database_ = std::make_unique<TestDatabase>();
    settings_ = std::make_shared<MemorySettings>();
    rig_ = std::make_unique<AccountRig>();
    // A check that fails in init() makes Qt Test skip the test function, so no test runs without
    // the owner row.
    QVERIFY(populateDefaultData(database_->db(), ownerEmail, "Owner", hashPassword("owner-pass")).ok);
}

// settings_ is left for the next init() to replace. A test may have dropped the database already;
// resetting an empty pointer does nothing.
void TestUsers::cleanup()
{
    database_.reset();
    rig_.reset();
}

// Returns once loading is over, whether it worked or not, so the failed load can be tested through
// it as well.
std::unique_ptr<UsersController> TestUsers::makeController()
{
    auto controller = std::make_unique<UsersController>(rig_->with(database_->db(), *settings_));
    controller->onInit();
    if (!QTest::qWaitFor([&] { return controller->status() != St::loading; }))
        qFatal("the users did not load");
    return controller;
}

// Writes to the database directly, past the controller's validation and upper-casing, so callers
// give the name in the upper case the controller would store. The password is "secret", which
// later checks use to prove that a row was not touched. Add users before makeController(), since
// the list is read in onInit().
qint64 TestUsers::addUser(const QString &name, const QString &email, qint64 status, const QStringList &screens)
{
    UsersCompanion set = userSet(name, email, hashPassword("secret"));
    set.status = status;
    const qint64 id = database_->db().insertUser(set);
    database_->db().replacePermissionsOfUser(id, screens);
    return id;
}

// Overwrites all four fields; leaving out the role clears it, which saves as an agent.
void TestUsers::fill(UsersController &c, const QString &name, const QString &email, const QString &password,
                     const QString &role)
{
    c.nameField()->setText(name);
    c.emailField()->setText(email);
    c.passwordField()->setText(password);
    c.roleField()->setText(role);
}

// Keeps the order in which the database returns the rows; several tests rely on it matching the
// order of choosing.
QStringList TestUsers::screensOf(qint64 userId)
{
    QStringList screens;
    for (const UserPermission &p : database_->db().permissionsOfUser(userId))
        screens << p.screen;
    return screens;
}

// Counts active and inactive users together, so deactivating or reactivating someone does not
// change it and only an added or lost row does.
int TestUsers::userCount()
{
    return int(database_->db().usersByActive(true).size() + database_->db().usersByActive(false).size());
}

void TestUsers::hashIsSha256Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hash");
    QTest::newRow("empty") << "" << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << "abc" << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // UTF-8 bytes, not Latin-1 or UTF-16.
    QTest::newRow("accented") << "é" << "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c";
}

void TestUsers::hashIsSha256Hex()
{
    QFETCH(QString, text);
    QFETCH(QString, hash);
    const QString got = hashPassword(text);
    // A 32-byte digest written as two hex digits per byte; the pattern below also refuses upper
    // case.
    QCOMPARE(got.size(), 64);
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(got).hasMatch());
    QCOMPARE(got, hash);
}

void TestUsers::chipsFollowAll()
{
    auto c = makeController();
    QVERIFY(c->selectedKeys().isEmpty());
    for (int i = 0; i < twelve.size(); ++i) {
        // Checked before each step, so "all" must stay off through eleven chosen screens and turn
        // on only with the twelfth.
        QVERIFY(!c->isSelected("all"));
        c->toggleScreen(twelve.at(i), true);
    }
    QVERIFY(c->isSelected("all"));
    // The twelve screens plus "all".
    QCOMPARE(c->selectedKeys().size(), 13);

    // Removing one screen also removes "all": 13 keys less two leaves 11.
    c->toggleScreen("sales", false);
    QVERIFY(!c->isSelected("all"));
    QVERIFY(!c->isSelected("sales"));
    QCOMPARE(c->selectedKeys().size(), 11);

    // The "all" chip: select everything, then clear everything.
    c->selectAllScreens(true);
    c->syncAllPermission();
    // Compared sorted, because selecting in bulk promises no order of choosing.
    QCOMPARE(sorted(c->selectedKeys()), sorted(twelve + QStringList{"all"}));
    c->selectAllScreens(false);
    c->syncAllPermission();
    QVERIFY(c->selectedKeys().isEmpty());

    // Set order is the order of choosing.
    c->toggleScreen("sales", true);
    c->toggleScreen("products", true);
    QCOMPARE(c->selectedKeys(), (QStringList{"sales", "products"}));
}

void TestUsers::allSavesThirteenRowsAndReadsBack()
{
    auto c = makeController();
    fill(*c, "Ana", "ana@x.com", "1234", "manager");
    c->selectAllScreens(true);
    c->syncAllPermission();
    // True means that the form was accepted, not that it was stored: the write is a request whose
    // result comes later. Wait with written() before looking at the database.
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    const auto ana = database_->db().findUserByEmail("ana@x.com");
    QVERIFY(ana);
    // "all" is stored as a row beside the twelve, not in place of them.
    QCOMPARE(sorted(screensOf(ana->id)), sorted(twelve + QStringList{"all"}));

    // A user whose rows hold only "all" opens with every chip selected.
    const qint64 bob = addUser("BOB", "bob@x.com", 0, {"all"});
    // A new controller, because the first one read its list before Bob was added.
    c = makeController();
    c->editUserById(bob);
    // The form is filled for an edit while the user's rights are still being read; comparing the
    // chips before this ends would see an incomplete selection.
    QTRY_VERIFY(!c->permissionsLoading());
    QVERIFY(c->editing());
    QCOMPARE(c->selectedKeys().size(), 13);
    QVERIFY(c->isSelected("all"));
    QCOMPARE(c->nameField()->text(), QString("BOB"));
    QCOMPARE(c->emailField()->text(), QString("bob@x.com"));
    QCOMPARE(c->roleField()->text(), QString("agent"));
    // The stored hash is not put in the field, so an edit always asks for a new password.
    QVERIFY(c->passwordField()->text().isEmpty());
}

void TestUsers::saveStoresTheForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<qint64>("code");
    QTest::newRow("accented lower case") << "josé" << "agent" << "JOSÉ" << qint64(0);
    // An empty or unknown role falls back to code 0, the agent, and so does not give anyone a
    // higher role by mistake. Manager is 1 and admin 2.
    QTest::newRow("empty role is an agent") << "Lina" << "" << "LINA" << qint64(0);
    QTest::newRow("unknown role is an agent") << "Lina" << "chief" << "LINA" << qint64(0);
    QTest::newRow("manager") << "mía" << "manager" << "MÍA" << qint64(1);
    QTest::newRow("admin") << "Omar" << "admin" << "OMAR" << qint64(2);
}

void TestUsers::saveStoresTheForm()
{
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(QString, storedName);
    QFETCH(qint64, code);
    // Stored before the controller is made; it comes back below as the roleid of the new row, the
    // id of whoever created the user.
    settings_->values.insert("role_id", "1");
    auto c = makeController();
    // The space inside the password has to survive: the hash is taken of the text as typed.
    fill(*c, name, "Staff@x.com", "pa ss", role);
    c->toggleScreen("sales", true);
    c->toggleScreen("products", true);
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));

    const auto user = database_->db().findUserByEmail("Staff@x.com");   // e-mail kept as typed
    QVERIFY(user);
    QCOMPARE(user->name.value_or(""), storedName);
    QCOMPARE(user->status, code);
    QCOMPARE(user->password, hashPassword("pa ss"));
    QCOMPARE(user->roleid, qint64(1));
    QVERIFY(user->active);
    // The rights are stored in the order they were chosen; the list of screens above has products
    // before sales.
    QCOMPARE(screensOf(user->id), (QStringList{"sales", "products"}));

    // The list shows the new user; the form is empty, the chips stay.
    QTRY_COMPARE(c->status(), St::success);
    // Last because active users are listed by id and there are no inactive ones after them.
    QCOMPARE(c->users().back().id, user->id);
    QVERIFY(c->nameField()->text().isEmpty());
    QVERIFY(c->emailField()->text().isEmpty());
    QVERIFY(c->passwordField()->text().isEmpty());
    QVERIFY(c->roleField()->text().isEmpty());
    QCOMPARE(c->selectedKeys(), (QStringList{"sales", "products"}));
    QVERIFY(!c->editing());
    QVERIFY(rig_->feedback.shown.isEmpty());
}

void TestUsers::invalidFormWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::newRow("empty name") << "" << "a@x.com" << "1234";
    // One character over the limit of 50, as the password of 101 is one over 100. The test also
    // checks that 50 and 100 themselves pass.
    QTest::newRow("name of 51") << QString(51, 'a') << "a@x.com" << "1234";
    QTest::newRow("malformed e-mail") << "Ana" << "ana-at-x" << "1234";
    QTest::newRow("empty e-mail") << "Ana" << "" << "1234";
    QTest::newRow("empty password") << "Ana" << "a@x.com" << "";
    QTest::newRow("password of 101") << "Ana" << "a@x.com" << QString(101, '1');
}

void TestUsers::invalidFormWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, password);
    auto c = makeController();
    fill(*c, name, email, password, "agent");
    const int before = userCount();
    // Validation answers at once and queues no write, so the count can be compared without
    // waiting.
    QVERIFY(!c->saveUser());
    QCOMPARE(userCount(), before);
    // What was typed stays in the form, so the user can correct it.
    QCOMPARE(c->nameField()->text(), name);
    QCOMPARE(c->emailField()->text(), email);
    QCOMPARE(c->passwordField()->text(), password);

    // The limits themselves are valid.
    QVERIFY(c->nameError(QString(50, 'a')).isEmpty());
    QVERIFY(c->passwordError(QString(100, '1')).isEmpty());
}

void TestUsers::duplicateWritesNothing_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::newRow("new user, owner's e-mail") << false << "Ana" << ownerEmail;
    // Names are compared in their stored upper-case form, so "bob" meets BOB. Each row clashes in
    // one field only, which shows that the name or the e-mail alone is enough.
    QTest::newRow("new user, taken name") << false << "bob" << "ana@x.com";
    // The edited user's own name is no clash here; the refusal comes from Bob's e-mail.
    QTest::newRow("edit, another's e-mail") << true << "Carla" << "bob@x.com";
    QTest::newRow("edit, another's name") << true << "Bob" << "carla@x.com";
}

void TestUsers::duplicateWritesNothing()
{
    QFETCH(bool, editing);
    QFETCH(QString, name);
    QFETCH(QString, email);
    addUser("BOB", "bob@x.com");
    const qint64 carla = addUser("CARLA", "carla@x.com", 0, {"sales"});
    auto c = makeController();
    if (editing)
        c->editUserById(carla);
    // For a new user nothing is being read and this passes at once.
    QTRY_VERIFY(!c->permissionsLoading());
    fill(*c, name, email, "new pass", "manager");
    c->toggleScreen("cashier", true);
    const int before = userCount();

    // The form itself is valid, so this is true; the duplicate is found during the write and
    // reported as a message.
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|" + UsersController::duplicateMessage});
    QCOMPARE(userCount(), before);
    // Carla's row is checked in both modes. For an edit it shows that the new password, the
    // manager role and the cashier right were all left unsaved.
    const auto stored = database_->db().findUserByEmail("carla@x.com");
    QVERIFY(stored);
    QCOMPARE(stored->name.value_or(""), QString("CARLA"));
    QCOMPARE(stored->password, hashPassword("secret"));
    QCOMPARE(screensOf(carla), QStringList{"sales"});
    // The form keeps what was typed, and the edit goes on.
    QCOMPARE(c->nameField()->text(), name);
    QCOMPARE(c->emailField()->text(), email);
    QCOMPARE(c->editing(), editing);
}

void TestUsers::editNeedsNewPasswordAndReactivates()
{
    const qint64 id = addUser("DANI", "dani@x.com", 1, {"sales"});
    // Deactivated before the list is read, so the edit starts from an inactive user.
    database_->db().deactivateUser(id);
    auto c = makeController();
    c->editUserById(id);
    QTRY_VERIFY(!c->permissionsLoading());
    QVERIFY(c->editing());
    QCOMPARE(c->roleField()->text(), QString("manager"));
    QCOMPARE(c->selectedKeys(), QStringList{"sales"});

    // No password typed: not saved.
    QVERIFY(!c->saveUser());
    QVERIFY(!database_->db().findUserByEmail("dani@x.com")->active);

    c->passwordField()->setText("fresh");
    c->nameField()->setText("Daniela");
    // Saving replaces the rights as a whole: the old "sales" row goes and only "documents" is
    // left.
    c->toggleScreen("sales", false);
    c->toggleScreen("documents", true);
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    QVERIFY(!c->editing());

    const auto user = database_->db().findUserByEmail("dani@x.com");
    QVERIFY(user);
    // Same id and, below, a count of two, the owner and Dani: the edit updates the row and adds
    // none.
    QCOMPARE(user->id, id);
    QCOMPARE(user->name.value_or(""), QString("DANIELA"));
    QCOMPARE(user->password, hashPassword("fresh"));
    QCOMPARE(user->status, qint64(1));
    // Nothing in the form asks for this: saving an edited user makes the user active again.
    QVERIFY(user->active);
    QCOMPARE(screensOf(id), QStringList{"documents"});
    QCOMPARE(userCount(), 2);
}

void TestUsers::failureMidwayKeepsOldRights_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("edit") << true;
    QTest::newRow("new user") << false;
}

void TestUsers::failureMidwayKeepsOldRights()
{
    QFETCH(bool, editing);
    const qint64 id = addUser("EVA", "eva@x.com", 0, {"products", "clients"});
    // The third right cannot be written: the row and the first rights were written before it.
    database_->db().sql().execute(
        "CREATE TRIGGER refuse_cashier BEFORE INSERT ON user_permissions WHEN NEW.screen = 'cashier' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto c = makeController();
    if (editing)
        c->editUserById(id);
    QTRY_VERIFY(!c->permissionsLoading());
    fill(*c, editing ? "Eva" : "Fran", editing ? "eva@x.com" : "fran@x.com", "changed", "manager");
    // Clears the rights loaded for Eva, so that the new order starts at "sales" and "cashier" is
    // the third in both modes.
    c->selectAllScreens(false);
    for (const char *key : {"sales", "documents", "cashier", "settings"})
        c->toggleScreen(key, true);
    const int before = userCount();

    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|Unexpected error occurred"});
    QCOMPARE(userCount(), before);
    // For a new user the row had already been inserted when the right failed; it has to be gone
    // again.
    QVERIFY(!database_->db().findUserByEmail("fran@x.com"));
    const auto eva = database_->db().findUserByEmail("eva@x.com");
    QCOMPARE(eva->password, hashPassword("secret"));
    QCOMPARE(eva->status, qint64(0));
    // Eva's old rights are back in their old order, so replacing them was undone together with the
    // change to her row.
    QCOMPARE(screensOf(id), (QStringList{"products", "clients"}));
    // An edit stays an edit after the failure; otherwise another attempt would try to add Eva as a
    // new user.
    QCOMPARE(c->editing(), editing);
}

void TestUsers::deleteMovesToInactiveGroup()
{
    const qint64 a = addUser("ANA", "ana@x.com", 0, {"sales"});
    const qint64 b = addUser("BOB", "bob@x.com");
    auto c = makeController();
    QCOMPARE(c->users().size(), size_t(3));
    c->deleteUser(a);
    QVERIFY(written(database_->db(), *c));
    // The write is followed by a new load of the list, so the order below is checked only after
    // that has ended.
    QVERIFY(settled(*c));
    QCOMPARE(c->status(), St::success);
    QList<qint64> order;
    for (const User &u : c->users())
        order << u.id;
    // The ids are 1 for the owner, 2 for Ana and 3 for Bob, so the list reads 1, 3, 2: active
    // users by id, then the deactivated one.
    QCOMPARE(order, (QList<qint64>{1, b, a}));
    QVERIFY(!c->users().back().active);
    // The model must show the same state as users(); row 2 is the last of the three.
    QCOMPARE(c->usersModel()->data(c->usersModel()->index(2), UsersModel::ActiveRole).toBool(), false);
    // The row and its rights stay.
    QCOMPARE(screensOf(a), QStringList{"sales"});
}

void TestUsers::ownerIsProtected()
{
    auto c = makeController();
    // The call is simply ignored: the owner stays active.
    c->deleteUser(1);
    QVERIFY(database_->db().findUserByEmail(ownerEmail)->active);
    // An administrator (the owner included) is not edited here either.
    c->editUserById(1);
    QVERIFY(!c->editing());
    // Status 2 is the administrator. The controller is made again below so that its list includes
    // her, which leaves her role as the reason for the refusal.
    const qint64 admin = addUser("ADA", "ada@x.com", 2);
    c = makeController();
    c->editUserById(admin);
    QVERIFY(!c->editing());
    QVERIFY(c->nameField()->text().isEmpty());
}

void TestUsers::creatorId_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<qint64>("creator");
    QTest::newRow("roleid") << QVariantMap{{"roleid", "5"}} << qint64(5);
    QTest::newRow("role_id") << QVariantMap{{"role_id", "7"}} << qint64(7);
    // When both keys are stored "roleid" wins: 5 is used and 7 ignored.
    QTest::newRow("roleid first") << QVariantMap{{"roleid", "5"}, {"role_id", "7"}} << qint64(5);
    QTest::newRow("neither") << QVariantMap{} << qint64(0);
    // No part of the text is used: "x7" gives 0, the same as no stored id.
    QTest::newRow("not a number") << QVariantMap{{"role_id", "x7"}} << qint64(0);
}

void TestUsers::creatorId()
{
    QFETCH(QVariantMap, stored);
    QFETCH(qint64, creator);
    // The settings are filled before the controller is made, so it finds them whenever it reads
    // them.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings_->values.insert(it.key(), it.value().toString());
    auto c = makeController();
    QCOMPARE(c->creatorId(), creator);
    fill(*c, "Gil", "gil@x.com", "1234", "agent");
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    // The id is also what the new row keeps as its creator.
    QCOMPARE(database_->db().findUserByEmail("gil@x.com")->roleid, creator);
}

// The rows the list gets from its load off the UI thread: active users then inactive ones, each
// by id, as the model shows them.
void TestUsers::listAsLoaded()
{
    // The ids are 2, 3 and 4 in the order added. Zoe is deactivated below and moves behind the
    // active users, so the expected order is 1, 3, 4, 2 and not plain id order.
    const qint64 zoe = addUser("ZOE", "zoe@x.com", 1);
    addUser("ANA", "ana@x.com", 0);
    addUser("BEA", "bea@x.com", 2);
    database_->db().deactivateUser(zoe);
    auto c = makeController();
    QCOMPARE(c->status(), St::success);
    QStringList rows;
    const UsersModel &m = *c->usersModel();
    for (int r = 0; r < m.rowCount(); ++r) {
        const QModelIndex i = m.index(r);
        // Read through the model's roles, as a view would, and joined to one text so that a failed
        // comparison shows the whole row.
        rows << QStringList{i.data(UsersModel::IdRole).toString(), i.data(UsersModel::NameRole).toString(),
                            i.data(UsersModel::EmailRole).toString(), i.data(UsersModel::StatusRole).toString(),
                            i.data(UsersModel::ActiveRole).toString(), i.data(UsersModel::InitialRole).toString()}
                    .join('|');
    }
    QCOMPARE(rows, (QStringList{"1|OWNER|owner@x.com|2|true|O", "3|ANA|ana@x.com|0|true|A",
                                "4|BEA|bea@x.com|2|true|B", "2|ZOE|zoe@x.com|1|false|Z"}));
    // The owner was read with the list: it stays protected whatever its id.
    c->deleteUser(1);
    QVERIFY(database_->db().findUserByEmail(ownerEmail)->active);
}

void TestUsers::failedLoadShowsFailure()
{
    // Dropped before the controller is made, so its very first load fails.
    database_->db().sql().execute("DROP TABLE users");
    auto c = makeController();
    QCOMPARE(c->status(), St::failure);
    QCOMPARE(rig_->feedback.shown, QStringList{"snackbar|Error|Unexpected error occurred"});
    // The failed load leaves an empty list, not a partial one.
    QCOMPARE(c->users().size(), size_t(0));
    // Unknown owner: nobody is deactivated.
    c->deleteUser(2);
    QCOMPARE(c->status(), St::failure);
}

// A screen closed while its list or a user's rights are read goes at once; their answers touch
// nothing.
void TestUsers::closedWhileLoading()
{
    const qint64 ana = addUser("ANA", "ana@x.com", 0, {"sales"});
    auto c = std::make_unique<UsersController>(rig_->with(database_->db(), *settings_));
    c->onInit();
    // Proves that the request is still under way; otherwise the reset below would test nothing.
    QCOMPARE(c->status(), St::loading);
    c.reset();
    c = makeController();
    c->editUserById(ana);
    // Same here for the rights of one user: they must still be on their way when the controller
    // goes.
    QVERIFY(c->permissionsLoading());
    c.reset();
    // First let the database finish, then deliver the answers waiting in the event queue. An
    // answer that still used the destroyed controller would show itself at this point.
    database_->db().waitForRequests();
    QCoreApplication::processEvents();
    QVERIFY(rig_->feedback.shown.isEmpty());
}

void TestUsers::roleBadges()
{
    auto c = makeController();
    QCOMPARE(c->roleBadge(2).value("text").toString(), QString("admin"));
    QCOMPARE(c->roleBadge(1).value("text").toString(), QString("manager"));
    QCOMPARE(c->roleBadge(0).value("text").toString(), QString("agent"));
    // A set drops equal entries, so a size of 3 means that the three colours differ.
    QCOMPARE(QSet<QString>({c->roleBadge(0).value("color").toString(), c->roleBadge(1).value("color").toString(),
                            c->roleBadge(2).value("color").toString()})
                 .size(),
             3);
    // An unknown code gives an empty badge, not the agent's.
    QVERIFY(c->roleBadge(9).isEmpty());
    // The position in this list is the stored code: agent 0, manager 1, admin 2.
    QCOMPARE(c->roles(), (QStringList{"agent", "manager", "admin"}));
    QCOMPARE(c->roleItems().size(), 3);
}

void TestUsers::secretsNeverShown()
{
    QStringList log;
    // Set before the handler is installed, so the first message already has somewhere to go.
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    addUser("BOB", "bob@x.com");
    // Refuses only the "all" row, so the second save below fails and the third, with no rights
    // chosen, succeeds.
    database_->db().sql().execute(
        "CREATE TRIGGER refuse_all BEFORE INSERT ON user_permissions WHEN NEW.screen = 'all' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto c = makeController();
    const QString password = QStringLiteral("s3cret-Pass");
    fill(*c, "Bob", "other@x.com", password, "agent");   // taken name
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    fill(*c, "Rita", "rita@x.com", password, "agent");
    c->selectAllScreens(true);
    c->syncAllPermission();
    QVERIFY(c->saveUser());                                // a right the database refuses
    QVERIFY(written(database_->db(), *c));
    // The failed save kept the form, so clearing the chips is enough to save Rita with the same
    // password.
    c->selectAllScreens(false);
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    // The handler goes back before the comparisons, so their own output is printed as usual, and
    // the pointer is cleared because the list is local to this function.
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    // Of the three saves two fail: one for the taken name, one for the refused right.
    QCOMPARE(rig_->feedback.shown.size(), 2);
    for (const QString &line : log + rig_->feedback.shown) {
        QVERIFY2(!line.contains(password), qPrintable(line));
        // The hash counts as a secret too, so neither form may appear in a log line or a message.
        QVERIFY2(!line.contains(hashPassword(password)), qPrintable(line));
    }
    // Stored only as its hash.
    QCOMPARE(database_->db().findUserByEmail("rita@x.com")->password, hashPassword(password));
}

// Starts a core application without a GUI. The macro needs only the class declaration, so test
// functions may still be defined after it.
QTEST_GUILESS_MAIN(TestUsers)
// A bundle without one of its services refuses to make a controller, naming what is missing,
// instead of a controller whose saves or messages silently go nowhere.
void TestUsers::missingServiceIsLoud_data()
{
    QTest::addColumn<QString>("missing");
    // The text is both the choice of what to leave out and the words that the error has to
    // contain.
    QTest::newRow("settings") << "settings";
    QTest::newRow("feedback") << "feedback";
    QTest::newRow("navigation") << "navigation";
    QTest::newRow("route arguments") << "route arguments";
}

void TestUsers::missingServiceIsLoud()
{
    QFETCH(QString, missing);
    // The router gives both the navigation and the route arguments.
    Services services;
    services.add<AppDatabase>(database_->db());
    if (missing != "settings")
        services.add<Settings>(*settings_);
    if (missing != "feedback")
        services.add<Notifier>(rig_->feedback);
    // One object serves both names, so these two rows build the same bundle and the error has to
    // name both.
    if (missing != "navigation" && missing != "route arguments")
        services.add<Router>(rig_->router);
    try {
        // The refusal comes from the constructor, before onInit() could start a load.
        UsersController controller(services);
        QFAIL("a controller was made without its services");
    } catch (const MissingServiceError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(missing), e.what());
    }
}

// The signed-in user's rights, changed on the users page: the gate reads them again after the
// write, as a request, and answers from memory (the database gone, it still answers).
void TestUsers::gateFollowsAPermissionChange()
{
    // As the features that own these routes register them.
    addRouteFamily("/saleview", "sales");
    addRouteFamily("/documents", "documents");
    addOpenRoute("/pos");
    const qint64 id = addUser("DANI", "dani@x.com", 1, {"sales"});
    // The signed-in user is found through "role_id", which holds the user's id here; this makes
    // Dani both the one signed in and the one being edited.
    settings_->values.insert("role_id", QString::number(id));
    auto c = makeController();
    UserPermissions &permissions = *rig_->permissions;
    permissions.read();
    // The rights are read as a request, so the gate can be asked only once they are in.
    QTRY_VERIFY(permissions.isRead());
    QVERIFY(permissions.mayOpen("/saleview"));
    QVERIFY(!permissions.mayOpen("/documents"));

    c->editUserById(id);
    QTRY_VERIFY(!c->permissionsLoading());
    c->passwordField()->setText("fresh");
    c->toggleScreen("sales", false);
    c->toggleScreen("documents", true);
    // Created after the first read, so what it counts comes from the save.
    QSignalSpy changed(&permissions, &UserPermissions::changed);
    QVERIFY(c->saveUser());
    QVERIFY(written(database_->db(), *c));
    // written() covers the write alone; the gate reads the rights again after it, and its signal
    // tells when the new ones are in.
    QTRY_VERIFY(!changed.isEmpty());
    QVERIFY(permissions.isRead());
    QVERIFY(permissions.mayOpen("/documents"));
    QVERIFY(!permissions.mayOpen("/saleview"));

    // The controller goes before the database it works on.
    c.reset();
    database_.reset();
    QVERIFY(permissions.mayOpen("/documents"));
    QVERIFY(!permissions.mayOpen("/saleview"));
    QVERIFY(permissions.mayOpen("/pos"));
}

#include "tst_users.moc"
