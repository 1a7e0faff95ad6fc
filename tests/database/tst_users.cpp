// Local users, the owner check and per-screen permissions.

#include "tests/support/dbfixture.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Keeps the names of the screens whose row has canAccess set and sorts them, so comparisons don't
// depend on row order. A user with denied rows and a user with no rows both give an empty list,
// which is why permissions() also looks at permissionsOfUser() directly.
QStringList screensOf(AppDatabase &db, qint64 userId)
{
    QStringList screens;
    for (const UserPermission &p : db.permissionsOfUser(userId)) {
        if (p.canAccess)
            screens << p.screen;
    }
    screens.sort();
    return screens;
}

} // namespace

// The test functions share no state: each declares its own TestDatabase, and ownerEmail() does so
// again for each data row. User ids and rows therefore never carry over, and a test inserts all
// the users it relies on.
class UsersTest : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths lookups to test locations, so nothing resolved through them touches the
    // real user's data. It has to run before the first path is looked up.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void emptyUntilAnyUserExists()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        QVERIFY(db.isDatabaseEmpty());
        auto s = userSet(QStringLiteral("OWNER"), QStringLiteral("o@shop.test"));
        // The single user is inactive, so the last check shows that the emptiness test counts rows
        // and not active users.
        s.active = false;
        db.insertUser(s);
        QVERIFY(!db.isDatabaseEmpty());
    }

    void ownerEmail_data()
    {
        QTest::addColumn<bool>("withUsers");
        QTest::addColumn<bool>("ownerActive");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("owner");
        // Without users even the owner's address is refused. ownerActive has no effect in this
        // row, because it is read only when users are inserted.
        QTest::newRow("empty table") << false << true << "o@shop.test" << false;
        QTest::newRow("owner") << true << true << "o@shop.test" << true;
        // This row and the next expect an exact match: neither letter case nor a leading blank is
        // evened out.
        QTest::newRow("other letter case") << true << true << "O@shop.test" << false;
        QTest::newRow("surrounding blank") << true << true << " o@shop.test" << false;
        QTest::newRow("later user") << true << true << "staff@shop.test" << false;
        // Deactivating the owner doesn't pass ownership on; the first user's address still counts.
        QTest::newRow("deactivated owner") << true << false << "o@shop.test" << true;
    }

    void ownerEmail()
    {
        QFETCH(bool, withUsers);
        QFETCH(bool, ownerActive);
        QFETCH(QString, email);
        QFETCH(bool, owner);
        TestDatabase t;
        AppDatabase &db = t.db();
        if (withUsers) {
            // Insertion order matters: the user inserted first is the one expected to be the
            // owner, and the "later user" row relies on STAFF coming second.
            const qint64 first = db.insertUser(userSet(QStringLiteral("OWNER"), QStringLiteral("o@shop.test")));
            db.insertUser(userSet(QStringLiteral("STAFF"), QStringLiteral("staff@shop.test")));
            if (!ownerActive)
                db.deactivateUser(first);
        }
        QCOMPARE(db.isOwnerEmail(email), owner);
    }

    void ownerWithoutEmail()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        auto s = userSet(QStringLiteral("OWNER"), QString());
        // An absent e-mail is not the same as an empty one. The owner has none at all, while STAFF
        // below has an empty string.
        s.email = std::nullopt;
        db.insertUser(s);
        db.insertUser(userSet(QStringLiteral("STAFF"), QStringLiteral("")));
        // QString() is null and "" is empty but not null. Qt compares them as equal, yet isNull()
        // tells them apart, so both forms are tried and neither may match a user without an
        // address.
        QVERIFY(!db.isOwnerEmail(QString()));
        QVERIFY(!db.isOwnerEmail(QStringLiteral("")));
    }

    void localLoginRefusesDeactivatedUsers()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 a = db.insertUser(userSet(QStringLiteral("ANA"), QStringLiteral("ana@shop.test"), QStringLiteral("h1")));
        const qint64 b = db.insertUser(userSet(QStringLiteral("BEA"), QStringLiteral("bea@shop.test"), QStringLiteral("h2")));
        db.deactivateUser(b);

        QCOMPARE(db.findUserByEmailAndPassword(QStringLiteral("ana@shop.test"), QStringLiteral("h1"))->id, a);
        // "h2" is a stored password, but Bea's. Address and password have to match in the same
        // row.
        QVERIFY(!db.findUserByEmailAndPassword(QStringLiteral("ana@shop.test"), QStringLiteral("h2")));
        // The pair is right here, so the deactivation alone causes the refusal.
        QVERIFY(!db.findUserByEmailAndPassword(QStringLiteral("bea@shop.test"), QStringLiteral("h2")));
        // Still found by e-mail, so first-run and the users screen see it.
        QCOMPARE(db.findUserByEmail(QStringLiteral("bea@shop.test"))->id, b);
        QVERIFY(!db.findUserByEmail(QStringLiteral("nobody@shop.test")));
    }

    void passwordChangeByEmail()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        // Both users start with "old", so an update that reached too many rows would show in Bea's
        // password at the end.
        const qint64 a = db.insertUser(userSet(QStringLiteral("ANA"), QStringLiteral("ana@shop.test"), QStringLiteral("old")));
        db.insertUser(userSet(QStringLiteral("BEA"), QStringLiteral("bea@shop.test"), QStringLiteral("old")));
        const User before = *db.findUserByEmail(QStringLiteral("ana@shop.test"));

        // An unknown address is expected to pass without an exception and to change nobody.
        db.updateUserPasswordByEmail(QStringLiteral("nobody@shop.test"), QStringLiteral("new"));
        db.updateUserPasswordByEmail(QStringLiteral("ana@shop.test"), QStringLiteral("new"));
        const User after = *db.findUserByEmail(QStringLiteral("ana@shop.test"));
        QCOMPARE(after.id, a);
        QCOMPARE(after.password, QStringLiteral("new"));
        // A password change leaves the user's timestamp as it was.
        QCOMPARE(after.timestamp, before.timestamp);
        QCOMPARE(db.findUserByEmail(QStringLiteral("bea@shop.test"))->password, QStringLiteral("old"));
    }

    void usersByState()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        db.insertUser(userSet(QStringLiteral("ANA"), QStringLiteral("a@shop.test")));
        const qint64 b = db.insertUser(userSet(QStringLiteral("BEA"), QStringLiteral("b@shop.test")));
        db.deactivateUser(b);
        const auto off = db.usersByActive(false);
        QCOMPARE(off.size(), size_t(1));
        QCOMPARE(off.front().id, b);
        QCOMPARE(db.usersByActive(true).size(), size_t(1));

        // Replacing with active absent brings the user back.
        auto edit = userSet(QStringLiteral("BEA"), QStringLiteral("b@shop.test"), QStringLiteral("h"));
        // The id selects the row to replace; without it the edit would not be tied to Bea.
        edit.id = b;
        QVERIFY(db.updateUser(edit));
        QCOMPARE(db.usersByActive(true).size(), size_t(2));
        // Ana holds this address, so the update must fail on the duplicate e-mail. In the insert
        // below the e-mail is new and the name ANA is the duplicate.
        edit.email = QStringLiteral("a@shop.test");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.updateUser(edit));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insertUser(userSet(QStringLiteral("ANA"), QStringLiteral("x@shop.test"))));
    }

    void permissions()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 a = db.insertUser(userSet(QStringLiteral("ANA"), QStringLiteral("a@shop.test")));
        const qint64 b = db.insertUser(userSet(QStringLiteral("BEA"), QStringLiteral("b@shop.test")));
        QVERIFY(db.permissionsOfUser(a).empty());

        UserPermissionsCompanion denied;
        denied.userId = a;
        denied.screen = QStringLiteral("cash");
        db.insertUserPermission(denied);   // can_access absent: false, still listed
        QCOMPARE(db.permissionsOfUser(a).size(), size_t(1));
        QVERIFY(!db.permissionsOfUser(a).front().canAccess);

        db.replacePermissionsOfUser(a, {QStringLiteral("pos"), QStringLiteral("sales")});
        db.replacePermissionsOfUser(b, {QStringLiteral("all")});
        QCOMPARE(screensOf(db, a), (QStringList{QStringLiteral("pos"), QStringLiteral("sales")}));
        // screensOf() hides denied rows, so the row count is what proves that the denied "cash"
        // row was replaced: 2 rows, not 3.
        QCOMPARE(db.permissionsOfUser(a).size(), size_t(2));
        QCOMPARE(screensOf(db, b), QStringList{QStringLiteral("all")});

        db.deletePermissionsOfUser(a);
        // Deleting for an id without rows is no error.
        db.deletePermissionsOfUser(999);
        QVERIFY(db.permissionsOfUser(a).empty());
        QCOMPARE(screensOf(db, b), QStringList{QStringLiteral("all")});
    }

    void permissionReplacementIsAllOrNothing()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 a = db.insertUser(userSet(QStringLiteral("ANA"), QStringLiteral("a@shop.test")));
        db.replacePermissionsOfUser(a, {QStringLiteral("pos"), QStringLiteral("sales")});
        // Make the second insert of the replacement fail inside SQLite.
        db.sql().execute(QStringLiteral(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON user_permissions WHEN NEW.screen = 'boom' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));

        // RAISE(ABORT) undoes the failing statement but leaves an open transaction open. Getting
        // "pos" and "sales" back, without "cash", therefore takes a rollback of the whole
        // replacement.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.replacePermissionsOfUser(a, {QStringLiteral("cash"), QStringLiteral("boom")}));
        QCOMPARE(screensOf(db, a), (QStringList{QStringLiteral("pos"), QStringLiteral("sales")}));
        QVERIFY(!db.sql().inTransaction());
        // The connection is usable afterwards.
        db.replacePermissionsOfUser(a, {QStringLiteral("cash")});
        // The trigger is still in place, but it refuses nothing except "boom".
        QCOMPARE(screensOf(db, a), QStringList{QStringLiteral("cash")});
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(UsersTest)
#include "tst_users.moc"
