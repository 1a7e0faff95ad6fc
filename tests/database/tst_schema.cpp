// The database file: creation statements, the open sequence over user_version, the lazy
// connection and the choice of file.

#include "database/appdatabase.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/testfolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Checks how a database file is created, versioned and chosen. The tests build a connection from
// settings and a folder, or straight from a file path, and nothing is opened until a first query
// such as isDatabaseEmpty. They then look at the file itself through separate helpers, so the
// result doesn't rest on the class under test. This list is the shared reference: it holds the
// statements exactly as SQLite stores them, in creation order, and both text and order are
// compared. A change to the schema must be repeated here character for character.
const QStringList expectedStatements = {
    R"(CREATE TABLE "users" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT UNIQUE, "email" TEXT UNIQUE, "password" TEXT NOT NULL, "status" INTEGER NOT NULL, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "user_permissions" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "user_id" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE CASCADE, "screen" TEXT NOT NULL, "can_access" INTEGER NOT NULL DEFAULT 0 CHECK ("can_access" IN (0, 1))))",
    R"(CREATE TABLE "categories" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT UNIQUE, "image" TEXT NOT NULL, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "products" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "barcode" TEXT UNIQUE, "name" TEXT UNIQUE, "description" TEXT NOT NULL, "image" TEXT NOT NULL, "init_qty" INTEGER NOT NULL, "cost" REAL NOT NULL, "price" REAL NOT NULL, "categoryid" INTEGER NOT NULL REFERENCES categories (id) ON UPDATE CASCADE ON DELETE RESTRICT, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "clients" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT UNIQUE, "contact" TEXT NOT NULL, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "providers" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT UNIQUE, "contact" TEXT NOT NULL, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "purchases" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "invoice" TEXT NOT NULL, "providerid" INTEGER NOT NULL REFERENCES providers (id) ON UPDATE CASCADE ON DELETE RESTRICT, "productid" INTEGER NOT NULL REFERENCES products (id) ON UPDATE CASCADE ON DELETE RESTRICT, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "qty" INTEGER NOT NULL, "cost" REAL NOT NULL, "price" REAL NOT NULL, "paid" INTEGER NOT NULL, "date" INTEGER NOT NULL, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "sales" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "invoice" TEXT NOT NULL, "clientid" INTEGER NOT NULL REFERENCES clients (id) ON UPDATE CASCADE ON DELETE RESTRICT, "productid" INTEGER NOT NULL REFERENCES products (id) ON UPDATE CASCADE ON DELETE RESTRICT, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "qty" INTEGER NOT NULL, "price" REAL NOT NULL, "paid" INTEGER NOT NULL, "user" INTEGER NOT NULL, "date" INTEGER NOT NULL, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "incomes" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "description" TEXT NOT NULL, "amount" REAL NOT NULL, "date" INTEGER NOT NULL, "timestamp" INTEGER NOT NULL, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "saleid" TEXT NULL REFERENCES sales (invoice) ON UPDATE CASCADE ON DELETE RESTRICT, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
    R"(CREATE TABLE "outcomes" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "description" TEXT NOT NULL, "amount" REAL NOT NULL, "date" INTEGER NOT NULL, "timestamp" INTEGER NOT NULL, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1))))",
};

// Hashes every byte of the file, so even a change in SQLite's header, where user_version is kept,
// is noticed. A file that can't be opened gives an empty array.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Gives the stored CREATE statements, not just the names, so columns and constraints are compared
// too. Rows of sqlite_master are added as tables are made, and ordering by rowid therefore gives
// the creation order.
QStringList tablesInFile(const QString &path)
{
    // sqlite_sequence is SQLite's own, made for the AUTOINCREMENT columns.
    return queryRows(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid;"));
}

} // namespace

// Each test works in its own TestFolder, with its own settings where it needs them, and shares
// only the expected statements.
class SchemaTest : public QObject
{
    Q_OBJECT

private slots:
    void newFileHoldsTheTenTablesInOrder()
    {
        TestFolder dir;
        MemorySettings settings;
        AppDatabase db(openAppDatabaseConnection(settings, dir.path()));
        // The first query is what opens the connection; the file, its tables and its version come
        // into being here.
        QVERIFY(db.isDatabaseEmpty());

        const QString file = dir.file(QStringLiteral("db/tolvane_db.tolvane"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(tablesInFile(file), expectedStatements);
        QCOMPARE(userVersion(file), 1);
        // The UNIQUE columns get automatic indexes, which SQLite lists with a null sql. Leaving
        // those out means the count covers only indexes, triggers and views made by a statement.
        QCOMPARE(queryRows(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('index','trigger','view') AND sql IS NOT NULL;")),
                 QStringList{QStringLiteral("0")});
    }

    void creationStatementsAreBuiltFromTheSchema()
    {
        // What runs is "CREATE TABLE IF NOT EXISTS"; SQLite stores it without the IF NOT EXISTS.
        QStringList built;
        for (const TableDef *t : schema::allTables())
            built << t->createStatement();
        // Checked before the loop, which reads ten entries by index.
        QCOMPARE(built.size(), 10);
        for (int i = 0; i < 10; ++i) {
            QString expected = expectedStatements[i];
            // The 13 characters replaced are "CREATE TABLE " with its trailing blank; the rest of
            // the statement must match as it stands.
            expected.replace(0, 13, QStringLiteral("CREATE TABLE IF NOT EXISTS "));
            QCOMPARE(built[i], expected + QLatin1Char(';'));
        }
    }

    void constructingTouchesNoDisk()
    {
        TestFolder dir;
        MemorySettings settings;
        AppDatabase db(openAppDatabaseConnection(settings, dir.path()));
        QCOMPARE(db.connection().state(), DatabaseConnection::State::Created);
        // Choosing the file is put off along with opening it, so the "db" setting has not been
        // asked for yet.
        QCOMPARE(settings.reads, 0);
        QVERIFY(!QDir(dir.file(QStringLiteral("db"))).exists());
        // The table objects describe the schema and can be used without a connection being opened.
        QVERIFY(db.users() == UsersTable());
    }

    void unknownVersionFailsAndLeavesTheFileUnchanged()
    {
        TestFolder dir;
        const QString file = dir.file(QStringLiteral("other.tolvane"));
        // This also creates the file. Version 2 is one the open sequence doesn't know; it handles
        // 0 and 1.
        execSql(file, QStringLiteral("PRAGMA user_version = 2;"));
        // Taken before the open, so that anything written on the way to the failure shows up in
        // the comparison.
        const QByteArray before = digest(file);

        MemorySettings settings;
        settings.values.insert(QStringLiteral("db"), file);
        AppDatabase db(openAppDatabaseConnection(settings, dir.path()));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.isDatabaseEmpty());
        QCOMPARE(db.connection().state(), DatabaseConnection::State::Failed);
        QCOMPARE(digest(file), before);

        // The failure is sticky: the same error, and the file is not chosen or opened again.
        QString first, second;
        try { db.isDatabaseEmpty(); } catch (const DatabaseError &e) { first = e.message(); }
        // The file now has a version that would be accepted. If the connection tried again, it
        // would get past the version check and fail with another message, or not at all.
        execSql(file, QStringLiteral("PRAGMA user_version = 1;"));
        try { db.isDatabaseEmpty(); } catch (const DatabaseError &e) { second = e.message(); }
        // The message has to name the version that was found.
        QVERIFY(first.contains(QLatin1String("2")));
        QCOMPARE(second, first);
        // Three queries have run by now, but the setting was read only by the first.
        QCOMPARE(settings.reads, 1);
    }

    // Version 0 means the tables may be missing: each is created only if its name is not there,
    // and then the version becomes 1. Existing tables are neither altered nor compared with the
    // schema.
    void versionZeroWithTablesOnlyGetsTheVersion()
    {
        TestFolder dir;
        const QString file = dir.file(QStringLiteral("v0.tolvane"));
        // A users table of other columns stays as it is; the other tables are created.
        execSql(file, QStringLiteral("CREATE TABLE \"users\" (\"id\" INTEGER PRIMARY KEY, \"legacy\" TEXT);"));
        AppDatabase db(openFileConnection(file));
        // The open itself succeeds and the query that follows fails, which is why the version is
        // already 1 and the other tables exist below.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.isDatabaseEmpty());   // no such column: name
        QCOMPARE(userVersion(file), 1);
        const QStringList tables = tablesInFile(file);
        QCOMPARE(tables.size(), 10);
        QCOMPARE(tables.first(), QStringLiteral("CREATE TABLE \"users\" (\"id\" INTEGER PRIMARY KEY, \"legacy\" TEXT)"));
        // Nine new tables follow the old users table, in the usual order.
        QCOMPARE(tables.mid(1), expectedStatements.mid(1));

        const QString full = dir.file(QStringLiteral("full.tolvane"));
        // Builds a complete file by hand. No statement sets user_version, so it stays 0 as in any
        // new SQLite file.
        for (const QString &statement : expectedStatements)
            execSql(full, statement + QLatin1Char(';'));
        const QStringList before = tablesInFile(full);
        AppDatabase again(openFileConnection(full));
        QVERIFY(again.isDatabaseEmpty());
        // With all ten tables in place, the open changes only the version.
        QCOMPARE(tablesInFile(full), before);
        QCOMPARE(userVersion(full), 1);
    }

    // Version 1 is taken to mean that the tables exist. A missing one shows up as an error of the
    // first query that needs it and is not quietly replaced by an empty table.
    void versionOneMissingATableCreatesNothing()
    {
        TestFolder dir;
        const QString file = dir.file(QStringLiteral("v1.tolvane"));
        execSql(file, QStringLiteral("PRAGMA user_version = 1;"));
        AppDatabase db(openFileConnection(file));
        try {
            db.isDatabaseEmpty();
            QFAIL("expected the missing table to fail");
        } catch (const DatabaseError &e) {
            // The message is SQLite's own text with nothing added.
            QCOMPARE(e.message(), QStringLiteral("no such table: users"));
        }
        QVERIFY(tablesInFile(file).isEmpty());
    }

    // An absent key leads to the default file inside the db folder; a key that is set is used as
    // the full path.
    void chosenFile_data()
    {
        QTest::addColumn<QString>("dbKey");      // relative to the test folder; "" = key absent
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << QString() << QStringLiteral("db/tolvane_db.tolvane");
        QTest::newRow("elsewhere") << QStringLiteral("elsewhere.tolvane") << QStringLiteral("elsewhere.tolvane");
    }

    void chosenFile()
    {
        QFETCH(QString, dbKey);
        QFETCH(QString, expected);
        TestFolder dir;
        MemorySettings settings;
        if (!dbKey.isEmpty()) {
            settings.values.insert(QStringLiteral("db"), dir.file(dbKey));
            // A file named in the settings must already exist, so it is made here through a direct
            // connection. The temporary is destroyed at the end of this statement, before the
            // database under test opens the same file.
            AppDatabase(openFileConnection(dir.file(dbKey))).isDatabaseEmpty();   // an imported file
        }
        AppDatabase db(openAppDatabaseConnection(settings, dir.path()));
        QVERIFY(db.isDatabaseEmpty());
        QVERIFY(QFile::exists(dir.file(expected)));
        QCOMPARE(userVersion(dir.file(expected)), 1);
        QVERIFY(QDir(dir.file(QStringLiteral("db"))).exists());   // made even when not used
    }

    // The file "db" names is the user's data: when it is gone the open fails and says so,
    // and no empty file takes its place.
    void namedFileThatIsGoneIsNotMadeAgain()
    {
        TestFolder dir;
        MemorySettings settings;
        // The folders of this path don't exist either, so the open must not create them on the
        // way.
        const QString gone = dir.file(QStringLiteral("gone/away/x.tolvane"));
        settings.values.insert(QStringLiteral("db"), gone);
        AppDatabase db(openAppDatabaseConnection(settings, dir.path()));
        try {
            db.isDatabaseEmpty();
            QFAIL("opened a file that is gone");
        } catch (const DatabaseError &error) {
            // The message carries the full path, so the user can tell which file is gone.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("The database file %1 no longer exists").arg(gone));
        }
        QVERIFY(!QFile::exists(gone));
    }

    void databaseFileAndFoldersAreOwnerOnly()
    {
        TestFolder dir;
        MemorySettings settings;
        AppDatabase db(openAppDatabaseConnection(settings, dir.path()));
        QVERIFY(db.isDatabaseEmpty());
        // QFile's flags use one hexadecimal digit each for owner, user, group and others. 0x0077
        // keeps the last two: a file of mode 0644 gives 0x0044 and fails, one of mode 0600 gives
        // 0.
        QCOMPARE(QFile::permissions(dir.file(QStringLiteral("db/tolvane_db.tolvane"))) & 0x0077, 0);
        QCOMPARE(QFile::permissions(dir.file(QStringLiteral("db"))) & 0x0077, 0);
        // The folder that holds db is held to the same rule.
        QCOMPARE(QFile::permissions(dir.path()) & 0x0077, 0);
    }

    // An imported database is opened by its path alone, with no settings involved. As with the
    // main one, constructing it leaves the disk alone, and the first select creates the file and
    // brings it to version 1.
    void importedDatabaseOpensLazilyAndCloses()
    {
        TestFolder dir;
        const QString file = dir.file(QStringLiteral("picked.tolvane"));
        ImportedDatabase db(openFileConnection(file));
        QVERIFY(!QFile::exists(file));
        QVERIFY(db.select<User>().empty());
        QCOMPARE(userVersion(file), 1);
        db.close();
        // Closing is final: a later select fails and doesn't open the file again.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.select<User>());
    }

    // No query runs here, so these checks need no open file. The names must come in the same order
    // as the creation statements.
    void tableObjects()
    {
        TestFolder dir;
        MemorySettings settings;
        AppDatabase db(openAppDatabaseConnection(settings, dir.path()));
        const auto tables = db.allTables();
        QStringList names;
        for (const TableObject *t : tables)
            names << t->actualTableName();
        QCOMPARE(names, (QStringList{"users", "user_permissions", "categories", "products", "clients",
                                     "providers", "purchases", "sales", "incomes", "outcomes"}));
        QVERIFY(db.products() == ProductsTable());
        // The casts compare both as plain TableObject references, where different tables must
        // still be unequal.
        QVERIFY(!(static_cast<const TableObject &>(db.products()) == static_cast<const TableObject &>(db.sales())));
        // Equal table objects must have equal hashes, or they could not serve as keys of a QHash.
        QCOMPARE(qHash(db.products()), qHash(ProductsTable()));
        // The accessor hands out the same object on each call, so its address can be kept while
        // the database lives.
        QCOMPARE(&db.products(), &db.products());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
