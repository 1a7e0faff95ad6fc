// Records and insert sets: row mapping, columns, text forms, equality, and the integrity check
// that guards every write.

#include "database/appdatabase.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/testfolder.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Built on a whole second, so it comes back equal from a column that stores seconds only.
// textForms also spells out its digits, so changing the value means changing the texts expected
// there.
const QDateTime someTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));

// Fills exactly the eight fields that the "products" row of requiredFieldsOfEveryTable_data lists
// as required. The fields id, barcode, name and active stay absent, which lets callers test
// defaults and nulls or set one of them on their own copy.
ProductsCompanion minimalProduct()
{
    return ProductsCompanion{.description = "d", .image = "noimage", .initQty = 3, .cost = 1.5,
                             .price = 2.0, .categoryid = 1, .roleid = 1, .timestamp = someTime};
}

// Turns a refusal by the integrity check into its text. An exception that is not an
// InvalidDataError passes through to the caller, and a write that goes through yields a marker, so
// a comparison then fails with readable output.
QString integrityMessageOf(auto &&write)
{
    try {
        write();
    } catch (const InvalidDataError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

const QString requiredMessage = QStringLiteral("This value was required, but isn't present");
const QString notNullMessage = QStringLiteral("This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");

} // namespace

// Drives AppDatabase through its typed calls and, where the stored form matters, reads or writes
// the same file with raw SQL. Qt Test calls init before each test function and each data row, so a
// test starts on a new database whose file is not yet opened. Some tests rely on that and use the
// Created state as proof that no statement ran. Row structs such as Product come out of selects,
// while the companion sets go into writes and tell an absent field from a present null.
class RecordsTest : public QObject
{
    Q_OBJECT

private:
    // Declared before db_, so it is destroyed after it: the database goes first, then the folder
    // that holds its file.
    TestFolder dir_;
    std::unique_ptr<AppDatabase> db_;
    // Kept so that execSql and queryRows can reach the file without going through the typed calls
    // of db_.
    QString file_;

private slots:
    void init()
    {
        file_ = dir_.file(QStringLiteral("r%1.tolvane").arg(QDateTime::currentMSecsSinceEpoch()));
        // The new database is built before the assignment releases the one of the previous test,
        // so for a moment both exist.
        db_ = std::make_unique<AppDatabase>(openFileConnection(file_));
    }

    // The row tag is the table name and picks the branch in the test. Fields are listed in column
    // order because the whole message is compared, and by member name: initQty here is init_qty in
    // SQL.
    void requiredFieldsOfEveryTable_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("setName");
        QTest::newRow("users") << QStringList{"password", "status", "roleid", "timestamp"} << "UsersCompanion";
        QTest::newRow("user_permissions") << QStringList{"userId", "screen"} << "UserPermissionsCompanion";
        QTest::newRow("categories") << QStringList{"name", "image", "roleid", "timestamp"} << "CategoriesCompanion";
        QTest::newRow("products") << QStringList{"description", "image", "initQty", "cost", "price", "categoryid", "roleid", "timestamp"} << "ProductsCompanion";
        QTest::newRow("clients") << QStringList{"contact", "roleid", "timestamp"} << "ClientsCompanion";
        QTest::newRow("providers") << QStringList{"contact", "roleid", "timestamp"} << "ProvidersCompanion";
        QTest::newRow("purchases") << QStringList{"invoice", "providerid", "productid", "roleid", "qty", "cost", "price", "paid", "date", "timestamp"} << "PurchasesCompanion";
        QTest::newRow("sales") << QStringList{"invoice", "clientid", "productid", "roleid", "qty", "price", "paid", "user", "date", "timestamp"} << "SalesCompanion";
        QTest::newRow("incomes") << QStringList{"description", "amount", "date", "timestamp", "roleid"} << "IncomesCompanion";
        QTest::newRow("outcomes") << QStringList{"description", "amount", "date", "timestamp", "roleid"} << "OutcomesCompanion";
    }

    void requiredFieldsOfEveryTable()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, setName);
        const QString table = QString::fromLatin1(QTest::currentDataTag());
        // An empty insert set of the table: every required field is reported, in column order.
        QString message;
        // Generic because each table has its own set type. The message lands in the captured
        // variable, and the returned text form is needed to build the expected message, which
        // quotes the whole set.
        auto tryInsert = [&](auto set) { message = integrityMessageOf([&] { db_->insert(set); }); return set.toString(); };
        QString setText;
        // A new table needs both a data row and a branch here. A tag without a branch falls to
        // OutcomesCompanion and is caught by the setName check below.
        if (table == "users") setText = tryInsert(UsersCompanion{});
        else if (table == "user_permissions") setText = tryInsert(UserPermissionsCompanion{});
        else if (table == "categories") setText = tryInsert(CategoriesCompanion{});
        else if (table == "products") setText = tryInsert(ProductsCompanion{});
        else if (table == "clients") setText = tryInsert(ClientsCompanion{});
        else if (table == "providers") setText = tryInsert(ProvidersCompanion{});
        else if (table == "purchases") setText = tryInsert(PurchasesCompanion{});
        else if (table == "sales") setText = tryInsert(SalesCompanion{});
        else if (table == "incomes") setText = tryInsert(IncomesCompanion{});
        else setText = tryInsert(OutcomesCompanion{});

        // For user_permissions this gives the opening line with the set's text, then one bullet
        // for userId and one for screen, each ending in a newline.
        QString expected = QStringLiteral("Sorry, ") + setText + QStringLiteral(" cannot be used for that because: \n");
        for (const QString &field : missing)
            expected += QStringLiteral("• ") + field + QStringLiteral(": ") + requiredMessage + QLatin1Char('\n');
        QVERIFY(setText.startsWith(setName + QLatin1Char('(')));
        QCOMPARE(message, expected);
        QCOMPARE(db_->connection().state(), DatabaseConnection::State::Created);   // no SQL ran
    }

    void nullInANonNullField()
    {
        // A present null is refused even where the column has a default, and in a partial update.
        CategoriesCompanion nullName{.name = std::nullopt, .image = "x", .roleid = 1, .timestamp = someTime, .active = std::nullopt};
        // The argument true asks for the check of a full insert, false for that of a partial
        // update. Both nulls are reported in column order, with the not-null text rather than the
        // one for a missing value.
        QCOMPARE(nullName.checkIntegrity(true),
                 (std::vector<IntegrityError>{{"name", notNullMessage}, {"active", notNullMessage}}));

        // The refused update needs a real row as its target, so that the price read afterwards can
        // show that 2.0 was left alone.
        const qint64 id = db_->insert(minimalProduct());
        const QString message = integrityMessageOf([&] { db_->update(ProductsCompanion{.price = std::nullopt}, {{"id", id}}); });
        // Matching the end also shows that the absent fields are not reported: categoryid, roleid
        // and timestamp come after price and would follow it if a partial update required them.
        QVERIFY(message.endsWith(QStringLiteral("• price: ") + notNullMessage + QLatin1Char('\n')));
        QCOMPARE(db_->selectSingle<Product>({{"id", id}}).price, 2.0);

        // Optional columns take a null.
        QVERIFY(db_->update(ProductsCompanion{.barcode = std::nullopt}, {{"id", id}}) == 1);
    }

    void partialUpdateWithNoFieldRunsNothing()
    {
        QVERIFY(ProductsCompanion{}.checkIntegrity(false).empty());
        // A result of 0 alone could also mean that no row has id 1; the state check below tells
        // the two apart.
        QCOMPARE(db_->update(ProductsCompanion{}, {{"id", qint64(1)}}), 0);
        // Nothing ran: not even the file was opened.
        QCOMPARE(db_->connection().state(), DatabaseConnection::State::Created);
    }

    void minimalInsertUsesDefaults()
    {
        const qint64 first = db_->insert(minimalProduct());
        ProductsCompanion second = minimalProduct();
        const qint64 next = db_->insert(second);   // two null barcodes and names are both stored
        QCOMPARE(next, first + 1);
        const Product p = db_->selectSingle<Product>({{"id", first}});
        QVERIFY(!p.barcode && !p.name);
        QVERIFY(p.active);
        // Reads the column itself, so the default is shown to be in the file and not filled in
        // while the row is mapped. The value comes back as text.
        QCOMPARE(queryRows(file_, QStringLiteral("SELECT active FROM products WHERE id = %1;").arg(first)), QStringList{"1"});

        ProductsCompanion withCode = minimalProduct();
        withCode.barcode = QStringLiteral("abc");
        db_->insert(withCode);
        withCode.barcode = QStringLiteral("ABC");
        db_->insert(withCode);   // texts compare exactly
        // The third insert repeats the barcode of the first one, "abc". Which handler is reached
        // tells whether the integrity check or SQLite refused it, and SQLite's message must arrive
        // unchanged.
        try {
            withCode.barcode = QStringLiteral("abc");
            db_->insert(withCode);
            QFAIL("a taken barcode must be refused");
        } catch (const InvalidDataError &) {
            QFAIL("SQLite refuses it, not the integrity check");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("UNIQUE constraint failed: products.barcode"));
        }
    }

    void storedValuesAreConverted()
    {
        // The answer is dropped on purpose. The call makes the database open its file, so the
        // products table exists for the raw insert that follows.
        db_->isDatabaseEmpty();
        execSql(file_, QStringLiteral(
            "INSERT INTO products (id, barcode, name, description, image, init_qty, cost, price, categoryid, roleid, timestamp, active) "
            "VALUES (7, 123, NULL, 'd', 'i', 4.9, 2, 3, '5', 1, 0, 1);"));
        const Product p = db_->selectSingle<Product>({{"id", qint64(7)}});
        QCOMPARE(*p.barcode, QStringLiteral("123"));     // a stored number read as text
        QCOMPARE(p.initQty, 4);                          // a real cut to its integer part
        QCOMPARE(p.categoryid, 5);                       // a text parsed
        QCOMPARE(p.cost, 2.0);
        QVERIFY(p.active);
        QCOMPARE(p.timestamp, QDateTime::fromSecsSinceEpoch(0).toLocalTime());
        // QDateTime compares instants, so the line above would also pass for a UTC value; the kind
        // of zone needs its own check.
        QCOMPARE(p.timestamp.timeSpec(), Qt::LocalTime);

        // Seconds only: milliseconds of the clock are dropped.
        const QDateTime withMs(QDate(2024, 1, 2), QTime(10, 15, 30, 750));
        ProductsCompanion set = minimalProduct();
        set.timestamp = withMs;
        const qint64 id = db_->insert(set);
        // The 750 milliseconds show that the time is cut and not rounded: 10:15:30.750 comes back
        // as 10:15:30, not 10:15:31.
        QCOMPARE(db_->selectSingle<Product>({{"id", id}}).timestamp, QDateTime(QDate(2024, 1, 2), QTime(10, 15, 30)));

        // SQLite keeps a text it cannot turn into a number. Row 7 was readable before, so the
        // failure comes from this value: the mapping throws instead of passing off a 0.
        execSql(file_, QStringLiteral("UPDATE products SET init_qty = 'many' WHERE id = 7;"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db_->selectSingle<Product>({{"id", qint64(7)}}));
    }

    void nullInARequiredStoredFieldFailsTheSelect()
    {
        // Opens the file first, as in storedValuesAreConverted, so that the raw insert finds its
        // table.
        db_->isDatabaseEmpty();
        // Only a file from elsewhere can hold this: categories.name admits NULL in SQL.
        execSql(file_, QStringLiteral("INSERT INTO categories (name, image, roleid, timestamp) VALUES (NULL, 'i', 1, 0);"));
        // The typed select throws instead of skipping the row or giving it an empty name.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db_->select<Category>());
    }

    void mapRowWithPrefix()
    {
        RowMap plain{{"id", qint64(5)}, {"user_id", qint64(2)}, {"screen", QStringLiteral("all")}, {"can_access", qint64(1)}};
        const UserPermission p = UserPermission::mapRow(plain);
        QCOMPARE(p.toString(), QStringLiteral("UserPermission(id: 5, userId: 2, screen: all, canAccess: true)"));
        // With the prefix "p" the mapping looks for keys such as "p.id". It does not fall back to
        // the plain "id", so the required fields are missing and it throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, UserPermission::mapRow(plain, QStringLiteral("p")));

        // The same row under prefixed keys: "user_id" becomes "p.user_id", with a dot that the
        // caller of mapRow does not pass.
        RowMap prefixed;
        for (auto it = plain.cbegin(); it != plain.cend(); ++it)
            prefixed.insert(QStringLiteral("p.") + it.key(), it.value());
        QCOMPARE(UserPermission::mapRow(prefixed, QStringLiteral("p")), p);

        // A missing optional key reads as null.
        RowMap income{{"id", qint64(1)}, {"description", QStringLiteral("x")}, {"amount", 2.5}, {"date", qint64(0)},
                      {"timestamp", qint64(0)}, {"roleid", qint64(1)}, {"active", qint64(0)}};
        const Income i = Income::mapRow(income);
        QVERIFY(!i.saleid);
        QVERIFY(!i.active);
        // The insert replaces the 0 stored under the same key, so the only difference from the
        // mapping above is the value of active.
        income.insert(QStringLiteral("active"), qint64(2));   // any value but 0 reads as true
        QVERIFY(Income::mapRow(income).active);
    }

    void textForms()
    {
        Category c{.id = 3, .name = "DRINKS", .image = "assets/images/no-photos.png", .roleid = 1, .timestamp = someTime, .active = true};
        // Milliseconds are written with three digits even when they are zero.
        QCOMPARE(c.toString(), QStringLiteral("Category(id: 3, name: DRINKS, image: assets/images/no-photos.png, roleid: 1, timestamp: 2024-03-05 14:07:09.000, active: true)"));

        ClientsCompanion client{.name = "CLIENT", .contact = "#", .roleid = 1, .timestamp = someTime.addMSecs(123), .active = true};
        QCOMPARE(client.toString(), QStringLiteral("ClientsCompanion(id: Value.absent(), name: Value(CLIENT), contact: Value(#), roleid: Value(1), timestamp: Value(2024-03-05 14:07:09.123), active: Value(true))"));
        // An empty set still lists its fields in column order, each as absent, so the text form
        // shows what a refused write lacked.
        QCOMPARE(OutcomesCompanion{}.toString(), QStringLiteral("OutcomesCompanion(id: Value.absent(), description: Value.absent(), amount: Value.absent(), date: Value.absent(), timestamp: Value.absent(), roleid: Value.absent(), active: Value.absent())"));

        // A null optional prints as null, and a whole number in a real column keeps its decimal,
        // 0.0 and not 0.
        Product p{.id = 1, .barcode = std::nullopt, .name = "X", .cost = 0.0, .price = 12.5};
        QVERIFY(p.toString().contains(QStringLiteral("barcode: null, name: X")));
        QVERIFY(p.toString().contains(QStringLiteral("cost: 0.0, price: 12.5")));
    }

    void passwordNeverShown()
    {
        // Leaves out roleid and timestamp, both required, so the insert is refused and the error
        // message quotes the set with its password field.
        UsersCompanion user{.name = "ANA", .password = "5e8d4429dcf0d91fefd5339ec971b1781d339b12122d5eebe1fdfa6b2e1a61e7", .status = 2};
        const QString message = integrityMessageOf([&] { db_->insert(user); });
        QVERIFY(message.startsWith(QStringLiteral("Sorry, UsersCompanion(")));
        QVERIFY(message.contains(QStringLiteral("password: Value(<redacted>)")));
        QVERIFY(!message.contains(QStringLiteral("5e8848")));
        // Only a present value is masked. An absent password still reads as absent, so the message
        // can be used to see what was missing.
        QVERIFY(UsersCompanion{}.toString().contains(QStringLiteral("password: Value.absent()")));
    }

    void columnsOfASet()
    {
        ClientsCompanion client{.name = "CLIENT", .contact = "#", .roleid = 1, .timestamp = someTime};
        Columns cols = client.toColumns();
        QStringList names;
        for (const auto &c : cols)
            names << c.first;
        // The absent id and active leave no entry. This check also guards the next line: QCOMPARE
        // leaves the test on a mismatch, so cols[3] is read only when it is the timestamp.
        QCOMPARE(names, (QStringList{"name", "contact", "roleid", "timestamp"}));
        QCOMPARE(std::get<qint64>(cols[3].second), someTime.toSecsSinceEpoch());

        // A false is a present value and must be written, as the integer 0; only absent fields are
        // left out.
        const Columns active = ProductsCompanion{.active = false}.toColumns();
        QCOMPARE(active.size(), size_t(1));
        QCOMPARE(std::get<qint64>(active[0].second), 0);
        QVERIFY(ProductsCompanion{}.toColumns().empty());

        IncomesCompanion income{.description = "x", .timestamp = someTime};
        // Gives back a set with the new timestamp. Fields that are not passed, such as
        // description, carry over.
        const IncomesCompanion restamped = income.copyWith(someTime.addDays(1));
        QCOMPARE(*restamped.timestamp.value(), someTime.addDays(1));
        QCOMPARE(restamped.description, income.description);
    }

    void equalityAndHash()
    {
        const qint64 id = db_->insert(minimalProduct());
        const Product a = db_->selectSingle<Product>({{"id", id}});
        const Product b = db_->selectSingle<Product>({{"id", id}});
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));

        // The comparison takes the Product base of the list item, so fields added by a derived
        // struct do not count. The base is the first element of the brace list.
        struct ListItem : Product { QString categoryName; };
        ListItem item{a, QStringLiteral("whatever")};
        QVERIFY(item == a);

        // NaN is not equal to itself, so comparing field by field would make this row differ from
        // itself. An object compared with itself is equal all the same, while a copy with the same
        // NaN is not.
        Product nan = a;
        nan.cost = std::numeric_limits<double>::quiet_NaN();
        const Product nanCopy = nan;
        QVERIFY(nan == nan);
        QVERIFY(!(nan == nanCopy));

        Product utc = a;
        utc.timestamp = a.timestamp.toUTC();
        QVERIFY(!(utc == a));   // same instant, other kind of zone
    }

    void replaceAndPartialUpdate()
    {
        const qint64 id = db_->insert(minimalProduct());
        // Moves barcode and active away from what an insert would give, so the replace below can
        // show which of the two it keeps and which it resets.
        db_->update(ProductsCompanion{.barcode = "B1", .active = false}, {{"id", id}});

        // A replace: absent optional columns keep their values, an absent active turns true.
        ProductsCompanion full = minimalProduct();
        // The id in the set names the row to replace; replace takes no separate condition.
        full.id = id;
        full.name = QStringLiteral("NEW");
        QVERIFY(db_->replace(full));
        const Product p = db_->selectSingle<Product>({{"id", id}});
        QCOMPARE(*p.barcode, QStringLiteral("B1"));
        QCOMPARE(*p.name, QStringLiteral("NEW"));
        QVERIFY(p.active);

        // No row has this id, so replace reports false and does not insert one.
        full.id = qint64(999);
        QVERIFY(!db_->replace(full));
        ProductsCompanion noDescription = full;
        // The copy carries the id 999 from above and is pointed back at the existing row. The
        // refusal then comes from the missing description: a replace requires the same field that
        // an insert does.
        noDescription.id = id;
        noDescription.description = FieldValue<QString>::absent();
        QVERIFY(integrityMessageOf([&] { db_->replace(noDescription); }).contains(QStringLiteral("• description: ")));

        // Updates and removals return the number of rows they touched, and finding none is no
        // error.
        QCOMPARE(db_->update(ProductsCompanion{.price = 9.0}, {{"id", qint64(12345)}}), 0);
        QCOMPARE(db_->remove<Product>({{"id", id}}), 1);
        QCOMPARE(db_->remove<Product>({{"id", id}}), 0);
    }

    void insertOrIgnoreAndBatches()
    {
        CategoriesCompanion cat{.name = "DRINKS", .image = "i", .roleid = 1, .timestamp = someTime};
        // The table starts empty, so the first row gets id 1. The repeat is skipped and yields no
        // id instead of an exception.
        QCOMPARE(db_->insertOrIgnore(cat), std::optional<qint64>(1));
        QCOMPARE(db_->insertOrIgnore(cat), std::nullopt);

        // The batch becomes FOOD and DRINKS, and DRINKS is already stored. FOOD goes in first, so
        // a count of 1 afterwards shows that it was undone; the second try can then insert FOOD
        // again along with TOOLS.
        std::vector<CategoriesCompanion> batch{cat, cat};
        batch[0].name = QStringLiteral("FOOD");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db_->insertAll(batch));   // second is a duplicate
        QCOMPARE(db_->select<Category>().size(), size_t(1));               // all or nothing
        batch[1].name = QStringLiteral("TOOLS");
        db_->insertAll(batch);
        // The flag true sorts descending, so the row inserted last comes first.
        QCOMPARE(db_->select<Category>({}, {{"id", true}}).front().name, QStringLiteral("TOOLS"));
    }

    void transactionsNest()
    {
        CategoriesCompanion cat{.name = "A", .image = "i", .roleid = 1, .timestamp = someTime};
        db_->transaction([&] {
            db_->insert(cat);
            // The inner failure has to be caught inside the outer transaction. If it escaped, the
            // outer one would be undone as well and row A would be lost with row B.
            try {
                db_->transaction([&] {
                    CategoriesCompanion b = cat;
                    b.name = QStringLiteral("B");
                    db_->insert(b);
                    throw std::runtime_error("inner fails");
                });
            } catch (const std::runtime_error &) {
            }
        });
        const auto rows = db_->select<Category>();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().name, QStringLiteral("A"));

        // The outer failure undoes its insert and comes out with its own type. The connection must
        // not be left inside a transaction, or later writes would join it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, db_->transaction([&] {
            CategoriesCompanion c = cat;
            c.name = QStringLiteral("C");
            db_->insert(c);
            throw std::runtime_error("outer fails");
        }));
        QCOMPARE(db_->select<Category>().size(), size_t(1));
        QVERIFY(!db_->sql().inTransaction());
    }

    void foreignKeysAreNotEnforced()
    {
        // Stored data relies on it: rows name users and sales invoices that need not exist.
        IncomesCompanion income{.description = "F-1/2024", .amount = 3.0, .date = someTime, .timestamp = someTime,
                                .roleid = 42, .saleid = "F-1/2024"};
        QVERIFY(db_->insert(income) > 0);
        // This product does exist, unlike client 9 and user 2, so that removing it can leave a
        // sale pointing at a row that is gone.
        const qint64 product = db_->insert(minimalProduct());
        SalesCompanion sale{.invoice = "F-1/2024", .clientid = 9, .productid = product, .roleid = 9, .qty = 1,
                            .price = 2.0, .paid = 1, .user = 2, .date = someTime, .timestamp = someTime};
        db_->insert(sale);
        QCOMPARE(db_->remove<Product>({{"id", product}}), 1);
        QCOMPARE(db_->select<Sale>().size(), size_t(1));
    }

    // Cards in the order their keys first appear, each with its rows in their order, whether the
    // rows of one card come together or not; the same month is one card whatever the day.
    void invoiceCardsGatherTheirRowsWhereverTheyStand()
    {
        // Sets the id and the four fields that decide the card: invoice, month of the date, client
        // and payment. The id only identifies the row in the expected result.
        const auto sale = [](qint64 id, const char *invoice, QDate day, qint64 client, qint64 paid) {
            Sale row;
            row.id = id;
            row.invoice = QString::fromLatin1(invoice);
            row.date = QDateTime(day, QTime(10, 0));
            row.clientid = client;
            row.paid = paid;
            return row;
        };
        const QDate march(2024, 3, 5);
        const std::vector<Sale> rows{
            sale(1, "F-1", march, 7, 1),
            sale(2, "F-1", march, 7, 1),             // with the one before
            sale(3, "F-2", march, 7, 1),
            sale(4, "F-1", march.addDays(3), 7, 1),  // F-1 again, later in March
            sale(5, "F-1", march, 8, 1),             // another client
            sale(6, "F-1", march.addMonths(1), 7, 1),
            sale(7, "F-2", march, 7, 1),
            sale(8, "F-1", march, 7, 2),             // another payment
            sale(9, "F-1", QDate(), 7, 1),           // no date
            sale(10, "F-1", QDate(), 7, 1),
        };
        // Row 4 joins card 1 although row 3 stands between, since March 8 is the same month as
        // March 5. Rows 5, 6 and 8 each differ from row 1 in one field and open their own cards,
        // while 9 and 10 share one for having no date.
        const InvoiceGroups<Sale> groups = groupByInvoice(rows);
        QList<QList<qint64>> cards;
        for (const auto &card : groups.cards) {
            // Cards hold pointers to rows, so the ids are collected to compare the grouping by
            // value.
            QList<qint64> ids;
            for (const Sale *row : card)
                ids << row->id;
            cards << ids;
        }
        QCOMPARE(cards, (QList<QList<qint64>>{{1, 2, 4}, {3, 7}, {5}, {6}, {8}, {9, 10}}));
        QCOMPARE(groups.rows.size(), rows.size());
        QCOMPARE(groupByInvoice(std::vector<Sale>{}).cards.size(), size_t(0));
    }
};

// Starts a core application without a GUI, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
