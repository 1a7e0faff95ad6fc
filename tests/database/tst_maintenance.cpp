// First-run rows, reset, demo stores, and the import and backup of the database file, on real
// files in a temporary folder.

#include "database/appdatabase.h"
#include "database/backup.h"
#include "database/demostores.h"
#include "database/firstrun.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/recordingfeedback.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/testfolder.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString ownerEmail = QStringLiteral("owner@shop.example");
// Handed to the database as it is and expected back unchanged; the tests compare it as plain text
// and compute nothing from it.
const QString ownerHash = QStringLiteral("5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8");

// Gives one "table=rows" entry per table, in the order of schema::allTables(), so two lists taken
// before and after a step can be compared whole. firstRunFillsOnlyWhatIsMissing also relies on
// that order when it takes the first six entries.
QStringList counts(const QString &file)
{
    QStringList out;
    for (const TableDef *t : schema::allTables())
        out << t->tableName() + QLatin1Char('=') + queryRows(file, QStringLiteral("SELECT count(*) FROM \"%1\";").arg(t->tableName())).value(0);
    return out;
}

// A file that cannot be opened gives an empty array, which equals no real SHA-256 digest. A
// removed file therefore counts as changed, but two missing files would compare equal, so callers
// have to be sure that at least one side exists.
QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// A demo folder that already holds a file for every image, so loads copy nothing.
void fillDemoFolder(const QString &folder)
{
    // Creates the folder first, since opening a file for writing does not make missing parents.
    // Each file takes the part of the asset path after the last slash, so "a/b/c.png" becomes
    // "c.png" directly inside the folder.
    QDir().mkpath(folder);
    for (const QString &asset : demoImageAssets()) {
        QFile f(folder + QLatin1Char('/') + asset.section(QLatin1Char('/'), -1));
        // A failing QVERIFY returns from this helper only: the failure is recorded, but the
        // calling test carries on. The same holds for the other helpers here that use these
        // macros, and it is why they return void.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
}

// A file of ours with the owner's first-run rows and `sales` sales rows.
void makeOwnedFile(const QString &path, int sales)
{
    // The database object lives only as long as this function, so callers can hash, damage or edit
    // the file afterwards without this object still being around.
    AppDatabase db(openFileConnection(path));
    insertDefaultRows(db, ownerEmail, QStringLiteral("Ana"), ownerHash);
    // On a new file the sales get the ids 1 to `sales`, which later setups name directly. Client,
    // product and role 1 are the first-run rows; user 2 matches none of them, and the sales
    // definition quoted in importRefusals_data gives that column no REFERENCES clause.
    for (int i = 1; i <= sales; ++i)
        db.insertSale(SalesCompanion{.invoice = QStringLiteral("F-%1/2024").arg(i), .clientid = 1, .productid = 1, .roleid = 1,
                                     .qty = 1, .price = 2.5, .paid = 1, .user = 2, .date = QDateTime::currentDateTime(),
                                     .timestamp = QDateTime::currentDateTime()});
}

// Scribbles over the header of the root page of `table`'s b-tree, as a failing disk or a cut
// copy would; the users table stays readable.
void damagePageOf(const QString &path, const QString &table)
{
    // SQLite numbers pages from 1, and page 1 holds the file header and the schema table. An
    // unknown table gives no row and thus 0, so the check for root > 1 stops the write below from
    // landing on the file header.
    const qint64 root = queryRows(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1';").arg(table)).value(0).toLongLong();
    const qint64 pageSize = queryRows(path, QStringLiteral("PRAGMA page_size;")).value(0).toLongLong();
    QVERIFY(root > 1 && pageSize > 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Page n starts at (n - 1) * pageSize. The extra 1 skips the byte that tells the page's type,
    // so the page still passes for a b-tree page while the seven header bytes after it are
    // nonsense. With root 5 and pages of 4096 bytes the write starts at 16385.
    QVERIFY(f.seek((root - 1) * pageSize + 1));
    QCOMPARE(f.write(QByteArray(7, '\xff')), qint64(7));
}

// Makes `column` of `table` hold NULL in row `id` although the column is NOT NULL, as a file
// written by something that ignored the constraint would: the schema is loosened, the value
// written and the schema put back as it was.
void nullInNotNullColumn(const QString &path, const QString &table, const QString &column, qint64 id)
{
    const QString created = queryRows(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1';").arg(table)).value(0);
    // Must match the text of the CREATE statement to the letter, so this works only for INTEGER
    // columns declared in just this way. The check that follows matters because replace() would
    // otherwise change nothing without a word.
    const QString notNull = QStringLiteral("\"%1\" INTEGER NOT NULL").arg(column);
    QVERIFY(created.contains(notNull));
    // The CREATE statement travels inside an SQL string literal, so its single quotes are doubled.
    // The two-argument arg() fills both places in one pass, which keeps a "%2" within the
    // statement from being replaced. writable_schema applies to a connection, so it is switched on
    // in the same script as the UPDATE that needs it.
    const auto setSchema = [&](const QString &sql) {
        QString quotedSql = sql;
        quotedSql.replace(QLatin1Char('\''), QStringLiteral("''"));
        execSql(path, QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '%1' WHERE name = '%2';")
                          .arg(quotedSql, table));
    };
    // For sales.qty this turns "qty" INTEGER NOT NULL into "qty" INTEGER. The order of the three
    // steps is fixed: the NULL is refused until the constraint is gone, and the original text has
    // to come back last so that the value contradicts the declared schema.
    setSchema(QString(created).replace(notNull, QStringLiteral("\"%1\" INTEGER").arg(column)));
    execSql(path, QStringLiteral("UPDATE \"%1\" SET \"%2\" = NULL WHERE id = %3;").arg(table, column).arg(id));
    setSchema(created);
}

} // namespace

// QTest calls init() before each test function and each of its data rows, so every run starts on a
// database file of its own. Tests act through db_ and then look at the file by its path with
// queryRows() and counts(), which checks what was stored and not what the object remembers.
// Notices go through told() into feedback_, where their exact wording is compared.
class MaintenanceTest : public QObject
{
    Q_OBJECT

    TestFolder dir_;
    // The path runN/db/ is deliberate in shape: the import tests take the parent of its folder as
    // the support folder, so that imported copies land beside the database in use.
    QString file_;
    // Only a path: init() does not create the folder. Tests that load demo stores fill it first,
    // and demoImagesCopiedOnlyWhenMissing makes it itself.
    QString demo_;
    // Held by pointer so that init() can replace it for each run. Being declared after dir_, it is
    // destroyed before it, so the database object is gone by the time the temporary folder's
    // object is.
    std::unique_ptr<AppDatabase> db_;
    // Collects each notice as text such as "snackbar|Error|...". Since entries pile up within a
    // run, a test that compares the whole list does so before its next told(), or clears the list
    // in between.
    RecordingFeedback feedback_;
    // Shows the notice as the screens do, and answers whether the step succeeded.
    bool told(const Notice &notice)
    {
        feedback_.tell(notice);
        return notice.ok;
    }
    // Numbers the files of each run and is never reset, so data rows of one test function do not
    // meet each other's files. It is raised before use, which makes the first run 1.
    int run_ = 0;

    // Imports `picked`, which must be refused, and gives the one dialog shown: "db" is not
    // written, no file is added to the db folder and the picked file keeps its bytes.
    void importRefused(const QString &picked, const QString &support, QString &shown)
    {
        // Both states are recorded before the import, as there is nothing to compare with
        // afterwards. The caller gets the dialog text through `shown`, because the check macros
        // need a void function; if a check fails before that text is set, `shown` stays empty and
        // the caller's own comparison fails as well.
        const QByteArray pickedBefore = digest(picked);
        const QStringList folderBefore = QDir(support + "/db").entryList(QDir::Files);
        bool wrote = false;
        // The callback stands for writing the "db" setting. It reports success, so a refusal
        // cannot stem from the setting failing to save, and `wrote` tells whether the import got
        // that far.
        QVERIFY(!told(importDatabase(*db_, picked, [&](const QString &) { return wrote = true; }, support)));
        // Checked ahead of first(), which must not be called on an empty list.
        QCOMPARE(feedback_.shown.size(), 1);
        shown = feedback_.shown.first();
        QVERIFY(!wrote);
        QCOMPARE(digest(picked), pickedBefore);
        QCOMPARE(QDir(support + "/db").entryList(QDir::Files), folderBefore);
    }

private slots:
    void init()
    {
        ++run_;
        file_ = dir_.file(QStringLiteral("run%1/db/tolvane_db.tolvane").arg(run_));
        demo_ = dir_.file(QStringLiteral("run%1/demo").arg(run_));
        // The new database is constructed before the assignment destroys the one of the previous
        // run. The two have different paths, so the overlap does no harm.
        db_ = std::make_unique<AppDatabase>(openFileConnection(file_));
        feedback_.shown.clear();
    }

    void firstRunRows()
    {
        QVERIFY(told(populateDefaultData(*db_, ownerEmail, QStringLiteral("Ana López"), ownerHash)));
        // queryRows() gives one string per row with the columns joined by "|". The name is
        // expected in capitals, accented letters included: "Ana López" is stored as "ANA LÓPEZ",
        // so capitalising ASCII letters alone would not pass.
        QCOMPARE(queryRows(file_, "SELECT id, name, email, password, status, roleid, active FROM users;"),
                 QStringList{"1|ANA LÓPEZ|owner@shop.example|" + ownerHash + "|2|1|1"});
        QCOMPARE(queryRows(file_, "SELECT id, user_id, screen, can_access FROM user_permissions;"), QStringList{"1|1|all|1"});
        QCOMPARE(queryRows(file_, "SELECT id, name, image, roleid FROM categories;"), QStringList{"1|NO CATEGORY|assets/images/no-photos.png|1"});
        QCOMPARE(queryRows(file_, "SELECT id, name, contact FROM clients;"), QStringList{"1|CLIENT|#"});
        QCOMPARE(queryRows(file_, "SELECT id, name, contact FROM providers;"), QStringList{"1|PROVIDER|#"});
        QCOMPARE(queryRows(file_, "SELECT id, barcode, name, description, init_qty, cost, price, categoryid FROM products;"),
                 QStringList{"1|NO PRODUCT|NO PRODUCT|NO PRODUCT|0|0.0|0.0|1"});
        // A successful first run says nothing to the user; told() received a notice that is ok but
        // shows no text.
        QVERIFY(feedback_.shown.isEmpty());

        // Again: nothing is added.
        const QStringList before = counts(file_);
        QVERIFY(told(populateDefaultData(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash)));
        QCOMPARE(counts(file_), before);
    }

    void firstRunFillsOnlyWhatIsMissing()
    {
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        // An inactive client still counts as present, so the second fill must not add another. The
        // deleted provider, by contrast, is really missing and has to come back.
        db_->update(ClientsCompanion{.active = false}, {{"id", qint64(1)}});
        execSql(file_, "DELETE FROM providers;");
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Other"), ownerHash);
        QCOMPARE(counts(file_).mid(0, 6), (QStringList{"users=1", "user_permissions=1", "categories=1", "products=1", "clients=1", "providers=1"}));
        // The replacement provider gets id 2: the number of the deleted row is not used again.
        // Code that expects the default provider under id 1 cannot count on it after such a
        // repair.
        QCOMPARE(queryRows(file_, "SELECT id FROM providers;"), QStringList{"2"});
    }

    void populateFailureIsReportedAndUndone()
    {
        // The answer is dropped; the call is there so that the database has been used before the
        // raw SQL below, as CREATE TRIGGER needs the products table to exist.
        db_->isDatabaseEmpty();
        execSql(file_, "CREATE TRIGGER refuse BEFORE INSERT ON products BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
        QVERIFY(!told(populateDefaultData(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash)));
        // The wording is fixed: the trigger's own text, "disk says no", does not reach the user.
        // The count of users below shows that rows written before the refused product are undone
        // along with it.
        QCOMPARE(feedback_.shown, QStringList{"snackbar|Error|Failed to populate database. Please try again."});
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM users;"), QStringList{"0"});
    }

    void resetEmptiesAndRefills()
    {
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        db_->insert(CategoriesCompanion{.name = "DRINKS", .image = "i", .roleid = 1, .timestamp = QDateTime::currentDateTime()});
        db_->insert(UsersCompanion{.name = "STAFF", .email = "staff@shop.example", .password = "h", .status = 0, .roleid = 1,
                                    .timestamp = QDateTime::currentDateTime()});

        // The session's e-mail is the staff member's after a staff login: the owner row decides.
        QVERIFY(told(resetDatabase(*db_, QStringLiteral("staff@shop.example"), QString(), QString())));
        QCOMPARE(feedback_.shown, QStringList{"snackbar|Success|Database reset successfully."});
        // Ids 1 and 2 were taken before the reset. A refill that carried on with the old numbering
        // would give the owner id 3, so the 1 here, like the 1 of NO CATEGORY, shows that the
        // numbering starts afresh.
        QCOMPARE(queryRows(file_, "SELECT id, name, email, password FROM users;"),
                 QStringList{"1|ANA|owner@shop.example|" + ownerHash});
        QCOMPARE(queryRows(file_, "SELECT id, name FROM categories;"), QStringList{"1|NO CATEGORY"});

        // Ids start again at 1 in every table.
        const qint64 id = db_->insert(OutcomesCompanion{.description = "x", .amount = 1.0, .date = QDateTime::currentDateTime(),
                                                         .timestamp = QDateTime::currentDateTime(), .roleid = 1});
        QCOMPARE(id, 1);
    }

    void resetOfAnEmptyDatabaseUsesTheGivenOwner()
    {
        // No owner row exists to take over, so the arguments themselves are written. The expected
        // "1|||" is the id followed by three fields without content.
        QVERIFY(told(resetDatabase(*db_, QString(), QString(), QString())));
        QCOMPARE(queryRows(file_, "SELECT id, name, email, password FROM users;"), QStringList{"1|||"});
    }

    void failedRefillLeavesTheDataIntact()
    {
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        db_->insert(CategoriesCompanion{.name = "DRINKS", .image = "i", .roleid = 1, .timestamp = QDateTime::currentDateTime()});
        const QStringList before = counts(file_);
        // Created after the default rows, since it would refuse those too. It lets the reset get
        // as far as refilling clients and fail there, so the unchanged counts prove that emptying
        // and refilling stand or fall together.
        execSql(file_, "CREATE TRIGGER refuse BEFORE INSERT ON clients BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");

        QVERIFY(!told(resetDatabase(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash)));
        QCOMPARE(feedback_.shown, QStringList{"snackbar|Error|Failed to reset database."});
        QCOMPARE(counts(file_), before);
        QCOMPARE(queryRows(file_, "SELECT name FROM categories ORDER BY id;"), (QStringList{"NO CATEGORY", "DRINKS"}));
    }

    void demoStoreCounts_data()
    {
        // `store` is an index into demoStores(), and the row's name must equal that store's label,
        // so reordering the stores fails here at once. The counts hold for a database without
        // first-run rows; together they come to 26 categories and 77 products.
        QTest::addColumn<int>("store");
        QTest::addColumn<int>("categories");
        QTest::addColumn<int>("products");
        QTest::newRow("Electronics") << 0 << 5 << 15;
        QTest::newRow("Clothing") << 1 << 5 << 14;
        QTest::newRow("Grocery") << 2 << 6 << 18;
        QTest::newRow("Furniture") << 3 << 5 << 15;
        QTest::newRow("Toys") << 4 << 5 << 15;
    }

    void demoStoreCounts()
    {
        QFETCH(int, store);
        QFETCH(int, categories);
        QFETCH(int, products);
        fillDemoFolder(demo_);
        const DemoStore &s = demoStores()[store];
        QCOMPARE(s.label, QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(told(loadDemoStore(*db_, s, demo_)));
        // Has to stand before the second load, which adds another entry to the list.
        QCOMPARE(feedback_.shown, QStringList{"snackbar|Success|Demo data populated successfully."});
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM categories;"), QStringList{QString::number(categories)});
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM products;"), QStringList{QString::number(products)});

        // A second load adds nothing.
        QVERIFY(told(loadDemoStore(*db_, s, demo_)));
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM products;"), QStringList{QString::number(products)});
    }

    void demoProductRow()
    {
        fillDemoFolder(demo_);
        // With NO CATEGORY already at id 1, the store's categories begin at id 2, so "TV & Audio"
        // with id 4 is the third one created. Without this line the ids expected below would
        // shift.
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        loadDemoData(*db_, electronicsStore().categories, electronicsStore().products, demo_);
        // The pattern avoids the inch sign in the name. The expected row shows what the load
        // derives: the barcode repeats the name, the description is in capitals, and the image is
        // the file's path within the demo folder.
        QCOMPARE(queryRows(file_, "SELECT barcode, name, description, image, init_qty, cost, price, categoryid, roleid, active "
                                   "FROM products WHERE name LIKE 'SAMSUNG 55%';"),
                 QStringList{QStringLiteral("SAMSUNG 55\" QLED TV|SAMSUNG 55\" QLED TV|4K UHD SMART TV, HDR10+|%1/samsung_qled.webp|10|480.0|649.99|4|1|1").arg(demo_)});
        QCOMPARE(queryRows(file_, "SELECT name, image FROM categories WHERE id = 4;"),
                 QStringList{QStringLiteral("TV & Audio|%1/tv_audio.png").arg(demo_)});

        loadDemoData(*db_, clothingStore().categories, clothingStore().products, demo_);
        // The two spaces in "UNI  SEX" are part of the stored text and are compared exactly, so
        // tidying them here alone breaks the test.
        QCOMPARE(queryRows(file_, "SELECT description FROM products WHERE name = 'SNEAKERS';"), QStringList{"UNI  SEX SPORTS SNEAKERS"});
        // "Accessories" exists from the first store: its image stays and the wallet goes into it.
        QCOMPARE(queryRows(file_, "SELECT c.image FROM products p JOIN categories c ON c.id = p.categoryid WHERE p.name = 'MEN WALLET';"),
                 QStringList{demo_ + "/accessories.png"});
    }

    void allFiveStoresOnAFirstRunDatabase()
    {
        fillDemoFolder(demo_);
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        db_->insert(CategoriesCompanion{.name = "accessories", .image = "i", .roleid = 1, .timestamp = QDateTime::currentDateTime()});
        db_->insert(ProductsCompanion{.name = "Jeans", .description = "d", .image = "i", .initQty = 0, .cost = 1.0, .price = 1.0,
                                       .categoryid = 1, .roleid = 1, .timestamp = QDateTime::currentDateTime()});
        for (const DemoStore &s : demoStores())
            QVERIFY(told(loadDemoStore(*db_, s, demo_)));
        // Names compare exactly: "accessories" and "Jeans" do not match the stores' entries.
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM categories;"), QStringList{"27"});
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM products;"), QStringList{"79"});
        // Equals the 26 category entries plus the 77 product entries counted in
        // demoStoreCounts_data. demoImagesCopiedOnlyWhenMissing expects the same number of files,
        // so adding or removing an image changes both places.
        QCOMPARE(demoImageAssets().size(), 103);
    }

    void failedDemoLoadLeavesNothing()
    {
        fillDemoFolder(demo_);
        // The name differs from the store's "LG SOUNDBAR", so the load does not take the product
        // as present and tries to insert it. Its barcode, a repeat of the name, then collides with
        // this one. Category 1 and role 1 name no rows here, and the test relies on the insert
        // being accepted all the same.
        db_->insert(ProductsCompanion{.barcode = "LG SOUNDBAR", .name = "SOUNDBAR", .description = "d", .image = "i", .initQty = 0,
                                       .cost = 1.0, .price = 1.0, .categoryid = 1, .roleid = 1, .timestamp = QDateTime::currentDateTime()});
        QVERIFY(!told(loadDemoStore(*db_, electronicsStore(), demo_)));
        QCOMPARE(feedback_.shown.size(), 1);
        QVERIFY(feedback_.shown.first().startsWith("snackbar|Error|UNIQUE constraint failed: products.barcode"));
        // Categories must be gone as well, although it was a product that failed: the load is
        // undone as a whole, leaving just the product inserted above.
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM categories;"), QStringList{"0"});
        QCOMPARE(queryRows(file_, "SELECT count(*) FROM products;"), QStringList{"1"});
    }

    void demoImagesCopiedOnlyWhenMissing()
    {
        QVERIFY2(QFile::exists(QStringLiteral(":/assets/images/db/iphone14.webp")), "the demo images are built in");
        QDir().mkpath(demo_);
        QFile kept(demo_ + "/iphone14.webp");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("mine");
        // Closing writes the buffered bytes out, so the copy below meets a complete file. Its
        // content differs from the built-in image, which is how an overwrite would show.
        kept.close();
        copyDemoImages(demo_);
        QCOMPARE(QDir(demo_).entryList(QDir::Files).size(), 103);
        QFile again(demo_ + "/iphone14.webp");
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("mine"));
        // The second file was not there beforehand, so it must be a true copy. Comparing it with
        // the built-in bytes rules out empty or cut files, which the count of 103 would not
        // notice.
        QFile asset(":/assets/images/db/galaxy_s23.webp"), copy(demo_ + "/galaxy_s23.webp");
        QVERIFY(asset.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), asset.readAll());
    }

    // The import: picked files made with the application's own schema.
    void importRefusals_data()
    {
        // One value is not SQL: "garbage" makes the test write a file of 4096 letters g in place
        // of a database.
        QTest::addColumn<QString>("setup");        // SQL run on a fresh database of ours
        QTest::addColumn<QString>("message");
        // The fresh file has its tables but no users. The rows from "missing table" to "renamed
        // column" have no owner either, yet expect a message about the structure, so those checks
        // have to come before the one for the owner.
        QTest::newRow("no owner") << QString() << "dialog|Error|The imported database has no owner.";
        QTest::newRow("other owner") << "INSERT INTO users (name, email, password, status, roleid, timestamp) VALUES ('X', 'Owner@shop.example', 'h', 2, 1, 0);"
                                     << "dialog|Error|You are not authorized to import this database.";
        // The e-mail column accepts NULL. Such an owner counts as a different one and not as a
        // missing one, hence the same message as for another address.
        QTest::newRow("owner without e-mail") << "INSERT INTO users (name, email, password, status, roleid, timestamp) VALUES ('X', NULL, 'h', 2, 1, 0);"
                                              << "dialog|Error|You are not authorized to import this database.";
        QTest::newRow("missing table") << "DROP TABLE sales;" << "dialog|Error|Error importing database the file has no table sales";
        QTest::newRow("not a database") << "garbage" << "dialog|Error|Error importing database file is not a database";
        // The file claims schema version 2 while the application is at 1. The message is worded as
        // a step from 2 to 1, since the file's version comes first and the application's second.
        QTest::newRow("newer version") << "PRAGMA user_version = 2;" << "dialog|Error|Error importing database No upgrade step exists from schema version 2 to version 1";
        // What could run SQL of its own when the application writes the imported file.
        QTest::newRow("trigger") << "CREATE TRIGGER t AFTER INSERT ON sales BEGIN DELETE FROM products; END;"
                                 << "dialog|Error|Error importing database the file holds a trigger t that is not ours";
        QTest::newRow("view") << "CREATE VIEW v AS SELECT * FROM users;"
                              << "dialog|Error|Error importing database the file holds a view v that is not ours";
        QTest::newRow("extra index") << "CREATE INDEX i ON sales(productid);"
                                     << "dialog|Error|Error importing database the file holds a index i that is not ours";
        QTest::newRow("extra table") << "CREATE TABLE notes (x);"
                                     << "dialog|Error|Error importing database the file holds a table notes that is not ours";
        QTest::newRow("missing column") << "ALTER TABLE products DROP COLUMN description;"
                                        << "dialog|Error|Error importing database the table products has no column description";
        QTest::newRow("renamed column") << "ALTER TABLE clients RENAME COLUMN contact TO phone;"
                                        << "dialog|Error|Error importing database the table clients has no column contact";
        // The owner is right and every column of ours is there, but the table is not the one a
        // first start makes.
        const QString owned = QStringLiteral("INSERT INTO users (name, email, password, status, roleid, timestamp) "
                                             "VALUES ('ANA', 'owner@shop.example', 'h', 2, 1, 0); ");
        // These last rows insert the right owner first. Without that they would stop at "has no
        // owner", because the exact comparison of table definitions comes after the owner check.
        QTest::newRow("extra column") << owned + "ALTER TABLE sales ADD COLUMN note TEXT;"
                                      << "dialog|Error|Error importing database the table sales is not as this application makes it";
        QTest::newRow("generated column") << owned + "ALTER TABLE products ADD COLUMN margin REAL GENERATED ALWAYS AS (price - cost) VIRTUAL;"
                                          << "dialog|Error|Error importing database the table products is not as this application makes it";
        // The one difference meant here is the final CHECK (qty < 0), which would refuse any
        // ordinary sale. The rest has to follow the application's own definition closely;
        // otherwise the row would be refused for some other difference and prove nothing about the
        // CHECK.
        QTest::newRow("CHECK refusing every sale")
            << owned + R"(DROP TABLE sales; CREATE TABLE "sales" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "invoice" TEXT NOT NULL, "clientid" INTEGER NOT NULL REFERENCES clients (id) ON UPDATE CASCADE ON DELETE RESTRICT, "productid" INTEGER NOT NULL REFERENCES products (id) ON UPDATE CASCADE ON DELETE RESTRICT, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "qty" INTEGER NOT NULL, "price" REAL NOT NULL, "paid" INTEGER NOT NULL, "user" INTEGER NOT NULL, "date" INTEGER NOT NULL, "timestamp" INTEGER NOT NULL, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1)), CHECK (qty < 0));)"
            << "dialog|Error|Error importing database the table sales is not as this application makes it";
        QTest::newRow("changed type")
            << owned + R"(DROP TABLE outcomes; CREATE TABLE "outcomes" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "description" TEXT NOT NULL, "amount" TEXT NOT NULL, "date" INTEGER NOT NULL, "timestamp" INTEGER NOT NULL, "roleid" INTEGER NOT NULL REFERENCES users (id) ON UPDATE CASCADE ON DELETE RESTRICT, "active" INTEGER NOT NULL DEFAULT 1 CHECK ("active" IN (0, 1)));)"
            << "dialog|Error|Error importing database the table outcomes is not as this application makes it";
    }

    void importRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        // The owner of the database in use is the one the picked file is measured against, so it
        // has to exist before the import.
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        // Resolves to the runN folder, whose "db" subfolder holds the database in use.
        // importRefused() lists that same subfolder to see whether a copy was left behind.
        const QString support = QFileInfo(file_).absolutePath() + "/..";
        const QString picked = dir_.file(QStringLiteral("picked%1.tolvane").arg(run_));
        if (setup == "garbage") {
            QFile f(picked);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'g'));
        } else {
            { AppDatabase other(openFileConnection(picked)); other.isDatabaseEmpty(); }
            if (!setup.isEmpty())
                execSql(picked, setup);
        }
        QString shown;
        importRefused(picked, support, shown);
        QCOMPARE(shown, message);
    }

    void importRefusesADamagedFile()
    {
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        const QString support = QFileInfo(file_).absolutePath() + "/..";
        const QString picked = dir_.file(QStringLiteral("damaged%1.tolvane").arg(run_));
        makeOwnedFile(picked, 40);
        damagePageOf(picked, "sales");
        // The owner still reads; only SQLite's own check sees the damage.
        QCOMPARE(queryRows(picked, "SELECT email FROM users ORDER BY id LIMIT 1;"), QStringList{ownerEmail});

        QString shown;
        importRefused(picked, support, shown);
        // Only the start is compared, as the remainder is SQLite's own description of the damage
        // and depends on page numbers.
        QVERIFY2(shown.startsWith("dialog|Error|Error importing database the file is damaged: Page "), qPrintable(shown));
    }

    // Files this application made itself pass every check, and are installed byte for byte: the
    // checks only read. A file at version 0 that holds our tables stays at version 0 (the next
    // start's open sequence moves it on).
    void importOwnFiles_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("versionZero");
        QTest::newRow("first start") << false << false;
        QTest::newRow("after a demo load") << true << false;
        QTest::newRow("at version 0") << false << true;
    }

    void importOwnFiles()
    {
        QFETCH(bool, demo);
        QFETCH(bool, versionZero);
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        const QString support = QFileInfo(file_).absolutePath() + "/..";
        MemorySettings settings;
        // This is a support folder and not a file: with no "db" setting stored, the connection
        // puts its file at db/tolvane_db.tolvane inside it, which is the path picked below. The
        // file is thus made by the same route as on a real start.
        const QString other = dir_.file(QStringLiteral("own%1").arg(run_));
        {
            AppDatabase made(openAppDatabaseConnection(settings, other));
            // The notices of these preparing steps are checked by their `ok` alone and not passed
            // to told(), so feedback_ ends up with nothing but the import's own dialog.
            QVERIFY(populateDefaultData(made, ownerEmail, QStringLiteral("Ana"), ownerHash).ok);
            if (demo) {
                fillDemoFolder(demo_);
                QVERIFY(loadDemoStore(made, groceryStore(), demo_).ok);
            }
        }
        const QString picked = other + "/db/tolvane_db.tolvane";
        if (versionZero)
            execSql(picked, "PRAGMA user_version = 0;");
        // Taken after the version was set back to 0, so it describes the file exactly as the
        // import receives it.
        const QByteArray before = digest(picked);
        QString written;
        QVERIFY(told(importDatabase(*db_, picked, [&](const QString &path) { written = path; return true; }, support)));
        QCOMPARE(feedback_.shown, QStringList{"dialog|Success|Database imported successfully, restart the app to apply changes"});
        QCOMPARE(digest(picked), before);
        QCOMPARE(digest(written), before);
        QCOMPARE(userVersion(written), versionZero ? 0 : 1);
    }

    // A file that is intact and has our tables, but holds a value the screens cannot read (the
    // lists, the pickers, the export) or whose stock figures cannot be summed, is refused with
    // the table and the row; nothing is installed and the picked file is left as it was.
    void importRefusesUnreadableValues_data()
    {
        QTest::addColumn<QString>("setup");   // SQL run on an owned file with three sales lines
        QTest::addColumn<QString>("message");
        const QString error = QStringLiteral("dialog|Error|Error importing database ");
        // SQLite column types are not strict: text that does not look like a number stays text
        // even in an INTEGER column. A file can therefore be intact and still hold such a value,
        // which shows only when the row is read.
        QTest::newRow("text in a whole-number column") << "UPDATE products SET init_qty = 'x' WHERE id = 1;"
            << error + "the products row 1 cannot be read: Invalid radix-10 number: x";
        QTest::newRow("text in a decimal column") << "UPDATE sales SET price = 'cheap' WHERE id = 3;"
            << error + "the sales row 3 cannot be read: A text value cannot be read as a number: cheap";
        QTest::newRow("null in a field that may not be null") << "UPDATE categories SET name = NULL WHERE id = 1;"
            << error + "the categories row 1 cannot be read: Null value in the non-nullable field categories.name";
        // Not SQL but an instruction to the test: table, column and row id for
        // nullInNotNullColumn(). As the column is declared NOT NULL, SQLite's own check reports it
        // as damage, whereas categories.name above accepts NULL and is refused only on reading.
        QTest::newRow("null in a NOT NULL column") << "null sales.qty 2" << error + "the file is damaged: NULL value in sales.qty";
        QTest::newRow("REAL beyond whole numbers") << "UPDATE sales SET qty = 1e300 WHERE id = 2;"
            << error + "the sales row 2 cannot be read: The number 1e+300 lies outside the range of whole numbers";
        // The largest 64-bit whole number is 2^63 - 1 = 9223372036854775807, which a double cannot
        // hold and rounds up to 2^63. A range check that compares with that rounded limit by
        // "greater than" would let this value through.
        QTest::newRow("REAL of 2^63") << "UPDATE users SET status = 9223372036854775808.0 WHERE id = 1;"
            << error + "the users row 1 cannot be read: The number 9223372036854775808.0 lies outside the range of whole numbers";
        QTest::newRow("timestamp of the largest whole number") << "UPDATE clients SET timestamp = 9223372036854775807 WHERE id = 1;"
            << error + "the clients row 1 cannot be read: The date-time of 9223372036854775807 seconds lies outside the years 1 to 9999";
        // Year 1 begins at -62135596800 seconds, so this is the last second before it and tests
        // the lower limit exactly.
        QTest::newRow("date before year 1") << "UPDATE sales SET date = -62135596801 WHERE id = 3;"
            << error + "the sales row 3 cannot be read: The date-time of -62135596801 seconds lies outside the years 1 to 9999";
        // Each purchase can be read on its own; only the sum fails. 9223372036854775807 + 1 is
        // 2^63, one more than a 64-bit whole number can hold, so the message names the product and
        // not a row.
        QTest::newRow("stock beyond whole numbers")
            << "INSERT INTO purchases (invoice, providerid, productid, roleid, qty, cost, price, paid, date, timestamp) VALUES "
               "('C-1', 1, 1, 1, 9223372036854775807, 1, 2, 1, 0, 0), ('C-2', 1, 1, 1, 1, 1, 2, 1, 0, 0);"
            << error + "The stock of product 1 lies outside the range of whole numbers";
    }

    void importRefusesUnreadableValues()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        const QString support = QFileInfo(file_).absolutePath() + "/..";
        const QString picked = dir_.file(QStringLiteral("unreadable%1.tolvane").arg(run_));
        // Three sales give the ids 1 to 3 that the setups refer to.
        makeOwnedFile(picked, 3);
        // "null sales.qty 2" splits into three words; the middle one is cut at the dot into table
        // "sales" and column "qty", and the last is the row id. A plain UPDATE could not do this,
        // because the NOT NULL constraint would refuse it.
        if (setup.startsWith("null ")) {
            const QStringList where = setup.split(QLatin1Char(' '));
            nullInNotNullColumn(picked, where[1].section('.', 0, 0), where[1].section('.', 1), where[2].toLongLong());
        } else {
            execSql(picked, setup);
        }
        QString shown;
        importRefused(picked, support, shown);
        QCOMPARE(shown, message);
    }

    // What is installed is the copy that was checked, whatever happens to the picked file after.
    void importInstallsTheCheckedCopy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("replaced by another owner's file") << "other owner";
        QTest::newRow("overwritten with garbage") << "garbage";
        QTest::newRow("removed") << "removed";
    }

    void importInstallsTheCheckedCopy()
    {
        QFETCH(QString, change);
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        const QString support = QFileInfo(file_).absolutePath() + "/..";
        const QString picked = dir_.file(QStringLiteral("changing%1.tolvane").arg(run_));
        makeOwnedFile(picked, 3);
        const QByteArray checked = digest(picked);
        // A well-formed database whose only fault is its owner, so if it were the file being
        // checked, the import would end in the "not authorized" dialog.
        const QString stranger = dir_.file(QStringLiteral("stranger%1.tolvane").arg(run_));
        {
            AppDatabase db(openFileConnection(stranger));
            insertDefaultRows(db, QStringLiteral("someone@else.example"), QStringLiteral("Eve"), ownerHash);
        }

        // Passed to importDatabase() as its last argument. The expected success depends on it
        // running after the copy is taken: run earlier, the import would meet a stranger's file,
        // garbage or no file at all and refuse. The file is removed before the stranger's is
        // copied in, since QFile::copy() does not overwrite.
        const auto changePicked = [&] {
            if (change == "other owner") {
                QFile::remove(picked);
                QVERIFY(QFile::copy(stranger, picked));
            } else if (change == "garbage") {
                QFile f(picked);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(QByteArray(8192, 'g'));
            } else {
                QVERIFY(QFile::remove(picked));
            }
        };
        QString written;
        QVERIFY(told(importDatabase(*db_, picked, [&](const QString &path) { written = path; return true; }, support, changePicked)));
        QCOMPARE(feedback_.shown, QStringList{"dialog|Success|Database imported successfully, restart the app to apply changes"});
        // Proves that the change really took place, without which the comparisons below would say
        // nothing. For the removed file the digest is empty and so differs too.
        QVERIFY(digest(picked) != checked);
        QCOMPARE(digest(written), checked);
        QCOMPARE(queryRows(written, "SELECT email FROM users ORDER BY id LIMIT 1;"), QStringList{ownerEmail});
        QCOMPARE(queryRows(written, "SELECT count(*) FROM sales;"), QStringList{"3"});
    }

    void importCopiesTheFileAndSetsTheKey()
    {
        insertDefaultRows(*db_, ownerEmail, QStringLiteral("Ana"), ownerHash);
        const QString support = QFileInfo(file_).absolutePath() + "/..";
        const QString picked = dir_.file(QStringLiteral("good%1.tolvane").arg(run_));
        {
            AppDatabase other(openFileConnection(picked));
            insertDefaultRows(other, ownerEmail, QStringLiteral("Ana"), ownerHash);
            // A second user with another address must not matter: the file belongs to its first
            // user, as the other tests also read it with ORDER BY id LIMIT 1.
            other.insert(UsersCompanion{.name = "B", .email = "b@x", .password = "h", .status = 0, .roleid = 1, .timestamp = QDateTime::currentDateTime()});
        }
        const QByteArray before = digest(picked);
        QString written;
        QVERIFY(told(importDatabase(*db_, picked, [&](const QString &path) { written = path; return true; }, support)));
        QCOMPARE(feedback_.shown, QStringList{"dialog|Success|Database imported successfully, restart the app to apply changes"});
        QVERIFY(QFileInfo(written).fileName().startsWith("tolvane_db_backup_"));
        QVERIFY(written.endsWith(".tolvane"));
        QCOMPARE(digest(written), before);
        QCOMPARE(digest(picked), before);

        // When "db" cannot be written the import is a failure and leaves no copy behind.
        feedback_.shown.clear();
        // Listed after the successful import, so that import's copy is already included. The
        // failing one must leave the folder with exactly these files.
        const QStringList folder = QDir(support + "/db").entryList(QDir::Files);
        QVERIFY(!told(importDatabase(*db_, picked, [](const QString &) { return false; }, support)));
        QCOMPARE(feedback_.shown, QStringList{"dialog|Error|Error importing database the settings could not be saved"});
        QCOMPARE(QDir(support + "/db").entryList(QDir::Files), folder);
    }

    void backupSharesTheFileInUse()
    {
        MemorySettings settings;
        const QString support = dir_.file(QStringLiteral("share%1").arg(run_));
        // Before any database has been opened there is no file at the default path, and the answer
        // is nothing at all, not a path that leads nowhere.
        QCOMPARE(databaseFileToShare(settings, support), std::nullopt);
        { AppDatabase db(openAppDatabaseConnection(settings, support)); db.isDatabaseEmpty(); }
        QCOMPARE(databaseFileToShare(settings, support), std::optional<QString>(support + "/db/tolvane_db.tolvane"));
        // A stored "db" path takes precedence over the default one, although the default file
        // still exists. This is the same setting the import writes, so after an import the backup
        // shares the imported file.
        settings.values.insert("db", file_);
        db_->isDatabaseEmpty();
        QCOMPARE(databaseFileToShare(settings, support), std::optional<QString>(file_));
    }

    // The backup holds the users' password hashes: the copy the user keeps is theirs alone, like
    // the database file, also where it replaces a file that was open to others.
    void backupCopyIsOwnerOnly_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("new file") << false;
        QTest::newRow("replaces a file open to all") << true;
    }

    void backupCopyIsOwnerOnly()
    {
        QFETCH(bool, targetExists);
        MemorySettings settings;
        const QString support = dir_.file(QStringLiteral("backup%1").arg(run_));
        {
            AppDatabase db(openAppDatabaseConnection(settings, support));
            insertDefaultRows(db, ownerEmail, QStringLiteral("Ana"), ownerHash);
        }
        const std::optional<QString> file = databaseFileToShare(settings, support);
        QVERIFY(file);
        const QString target = dir_.file(QStringLiteral("kept%1/tolvane_db.tolvane").arg(run_));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (targetExists) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            // Read and write for owner, group and others. If the backup merely wrote into the
            // existing file, these permissions would survive, which is what the last comparison
            // would catch.
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                      | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
        }

        FakeFileDialogs dialogs;
        // The fake dialog answers with this path, as if the user had chosen it as the place to
        // save.
        dialogs.answers.push_back(target);
        auto share = makeSystemShare(dialogs);
        // Stays empty unless the callback runs. The comparison follows directly after shareFile(),
        // so the callback has to be called before that returns.
        std::optional<Share::Outcome> outcome;
        share->shareFile(*file, QStringLiteral("Tolvane database backup"), [&](Share::Outcome o, const QString &) { outcome = o; });
        QCOMPARE(outcome, std::optional<Share::Outcome>(Share::Outcome::Shared));
        QCOMPARE(digest(target), digest(*file));
        // On Unix, permissions() also sets separate flags for the current user, which repeat what
        // the owner may do. The mask drops them, so the comparison sees owner, group and others
        // alone and expects read and write for the owner and nothing else.
        const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(target) & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file included below
// belongs to this arrangement: a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same source file.
QTEST_GUILESS_MAIN(MaintenanceTest)
#include "tst_maintenance.moc"
