// Records and insert sets: row mapping, columns, text forms, equality, and the integrity check
// that guards every write.

#include "database/appdatabase.h"
#include "tests/support/sqlitefile.h"
#include "tests/support/testfolder.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QDateTime someTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));

ProductsCompanion minimalProduct()
{
    return ProductsCompanion{.description = "d", .image = "noimage", .initQty = 3, .cost = 1.5,
                             .price = 2.0, .categoryid = 1, .roleid = 1, .timestamp = someTime};
}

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

class RecordsTest : public QObject
{
    Q_OBJECT

private:
    TestFolder m_dir;
    std::unique_ptr<AppDatabase> m_db;
    QString m_file;

private slots:
    void init()
    {
        m_file = m_dir.file(QStringLiteral("r%1.tolvane").arg(QDateTime::currentMSecsSinceEpoch()));
        m_db = std::make_unique<AppDatabase>(openFileConnection(m_file));
    }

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
        auto tryInsert = [&](auto set) { message = integrityMessageOf([&] { m_db->insert(set); }); return set.toString(); };
        QString setText;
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

        QString expected = QStringLiteral("Sorry, ") + setText + QStringLiteral(" cannot be used for that because: \n");
        for (const QString &field : missing)
            expected += QStringLiteral("• ") + field + QStringLiteral(": ") + requiredMessage + QLatin1Char('\n');
        QVERIFY(setText.startsWith(setName + QLatin1Char('(')));
        QCOMPARE(message, expected);
        QCOMPARE(m_db->connection().state(), DatabaseConnection::State::Created);   // no SQL ran
    }

    void nullInANonNullField()
    {
        // A present null is refused even where the column has a default, and in a partial update.
        CategoriesCompanion nullName{.name = std::nullopt, .image = "x", .roleid = 1, .timestamp = someTime, .active = std::nullopt};
        QCOMPARE(nullName.checkIntegrity(true),
                 (std::vector<IntegrityError>{{"name", notNullMessage}, {"active", notNullMessage}}));

        const qint64 id = m_db->insert(minimalProduct());
        const QString message = integrityMessageOf([&] { m_db->update(ProductsCompanion{.price = std::nullopt}, {{"id", id}}); });
        QVERIFY(message.endsWith(QStringLiteral("• price: ") + notNullMessage + QLatin1Char('\n')));
        QCOMPARE(m_db->selectSingle<Product>({{"id", id}}).price, 2.0);

        // Optional columns take a null.
        QVERIFY(m_db->update(ProductsCompanion{.barcode = std::nullopt}, {{"id", id}}) == 1);
    }

    void partialUpdateWithNoFieldRunsNothing()
    {
        QVERIFY(ProductsCompanion{}.checkIntegrity(false).empty());
        QCOMPARE(m_db->update(ProductsCompanion{}, {{"id", qint64(1)}}), 0);
        // Nothing ran: not even the file was opened.
        QCOMPARE(m_db->connection().state(), DatabaseConnection::State::Created);
    }

    void minimalInsertUsesDefaults()
    {
        const qint64 first = m_db->insert(minimalProduct());
        ProductsCompanion second = minimalProduct();
        const qint64 next = m_db->insert(second);   // two null barcodes and names are both stored
        QCOMPARE(next, first + 1);
        const Product p = m_db->selectSingle<Product>({{"id", first}});
        QVERIFY(!p.barcode && !p.name);
        QVERIFY(p.active);
        QCOMPARE(queryRows(m_file, QStringLiteral("SELECT active FROM products WHERE id = %1;").arg(first)), QStringList{"1"});

        ProductsCompanion withCode = minimalProduct();
        withCode.barcode = QStringLiteral("abc");
        m_db->insert(withCode);
        withCode.barcode = QStringLiteral("ABC");
        m_db->insert(withCode);   // texts compare exactly
        try {
            withCode.barcode = QStringLiteral("abc");
            m_db->insert(withCode);
            QFAIL("a taken barcode must be refused");
        } catch (const InvalidDataError &) {
            QFAIL("SQLite refuses it, not the integrity check");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("UNIQUE constraint failed: products.barcode"));
        }
    }

    void storedValuesAreConverted()
    {
        m_db->isDatabaseEmpty();
        execSql(m_file, QStringLiteral(
            "INSERT INTO products (id, barcode, name, description, image, init_qty, cost, price, categoryid, roleid, timestamp, active) "
            "VALUES (7, 123, NULL, 'd', 'i', 4.9, 2, 3, '5', 1, 0, 1);"));
        const Product p = m_db->selectSingle<Product>({{"id", qint64(7)}});
        QCOMPARE(*p.barcode, QStringLiteral("123"));     // a stored number read as text
        QCOMPARE(p.initQty, 4);                          // a real cut to its integer part
        QCOMPARE(p.categoryid, 5);                       // a text parsed
        QCOMPARE(p.cost, 2.0);
        QVERIFY(p.active);
        QCOMPARE(p.timestamp, QDateTime::fromSecsSinceEpoch(0).toLocalTime());
        QCOMPARE(p.timestamp.timeSpec(), Qt::LocalTime);

        // Seconds only: milliseconds of the clock are dropped.
        const QDateTime withMs(QDate(2024, 1, 2), QTime(10, 15, 30, 750));
        ProductsCompanion set = minimalProduct();
        set.timestamp = withMs;
        const qint64 id = m_db->insert(set);
        QCOMPARE(m_db->selectSingle<Product>({{"id", id}}).timestamp, QDateTime(QDate(2024, 1, 2), QTime(10, 15, 30)));

        execSql(m_file, QStringLiteral("UPDATE products SET init_qty = 'many' WHERE id = 7;"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->selectSingle<Product>({{"id", qint64(7)}}));
    }

    void nullInARequiredStoredFieldFailsTheSelect()
    {
        m_db->isDatabaseEmpty();
        // Only a file from elsewhere can hold this: categories.name admits NULL in SQL.
        execSql(m_file, QStringLiteral("INSERT INTO categories (name, image, roleid, timestamp) VALUES (NULL, 'i', 1, 0);"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->select<Category>());
    }

    void mapRowWithPrefix()
    {
        RowMap plain{{"id", qint64(5)}, {"user_id", qint64(2)}, {"screen", QStringLiteral("all")}, {"can_access", qint64(1)}};
        const UserPermission p = UserPermission::mapRow(plain);
        QCOMPARE(p.toString(), QStringLiteral("UserPermission(id: 5, userId: 2, screen: all, canAccess: true)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, UserPermission::mapRow(plain, QStringLiteral("p")));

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
        income.insert(QStringLiteral("active"), qint64(2));   // any value but 0 reads as true
        QVERIFY(Income::mapRow(income).active);
    }

    void textForms()
    {
        Category c{.id = 3, .name = "DRINKS", .image = "assets/images/no-photos.png", .roleid = 1, .timestamp = someTime, .active = true};
        QCOMPARE(c.toString(), QStringLiteral("Category(id: 3, name: DRINKS, image: assets/images/no-photos.png, roleid: 1, timestamp: 2024-03-05 14:07:09.000, active: true)"));

        ClientsCompanion client{.name = "CLIENT", .contact = "#", .roleid = 1, .timestamp = someTime.addMSecs(123), .active = true};
        QCOMPARE(client.toString(), QStringLiteral("ClientsCompanion(id: Value.absent(), name: Value(CLIENT), contact: Value(#), roleid: Value(1), timestamp: Value(2024-03-05 14:07:09.123), active: Value(true))"));
        QCOMPARE(OutcomesCompanion{}.toString(), QStringLiteral("OutcomesCompanion(id: Value.absent(), description: Value.absent(), amount: Value.absent(), date: Value.absent(), timestamp: Value.absent(), roleid: Value.absent(), active: Value.absent())"));

        Product p{.id = 1, .barcode = std::nullopt, .name = "X", .cost = 0.0, .price = 12.5};
        QVERIFY(p.toString().contains(QStringLiteral("barcode: null, name: X")));
        QVERIFY(p.toString().contains(QStringLiteral("cost: 0.0, price: 12.5")));
    }

    void passwordNeverShown()
    {
        UsersCompanion user{.name = "ANA", .password = "5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8", .status = 2};
        const QString message = integrityMessageOf([&] { m_db->insert(user); });
        QVERIFY(message.startsWith(QStringLiteral("Sorry, UsersCompanion(")));
        QVERIFY(message.contains(QStringLiteral("password: Value(<redacted>)")));
        QVERIFY(!message.contains(QStringLiteral("5e8848")));
        QVERIFY(UsersCompanion{}.toString().contains(QStringLiteral("password: Value.absent()")));
    }

    void columnsOfASet()
    {
        ClientsCompanion client{.name = "CLIENT", .contact = "#", .roleid = 1, .timestamp = someTime};
        Columns cols = client.toColumns();
        QStringList names;
        for (const auto &c : cols)
            names << c.first;
        QCOMPARE(names, (QStringList{"name", "contact", "roleid", "timestamp"}));
        QCOMPARE(std::get<qint64>(cols[3].second), someTime.toSecsSinceEpoch());

        const Columns active = ProductsCompanion{.active = false}.toColumns();
        QCOMPARE(active.size(), size_t(1));
        QCOMPARE(std::get<qint64>(active[0].second), 0);
        QVERIFY(ProductsCompanion{}.toColumns().empty());

        IncomesCompanion income{.description = "x", .timestamp = someTime};
        const IncomesCompanion restamped = income.copyWith(someTime.addDays(1));
        QCOMPARE(*restamped.timestamp.value(), someTime.addDays(1));
        QCOMPARE(restamped.description, income.description);
    }

    void equalityAndHash()
    {
        const qint64 id = m_db->insert(minimalProduct());
        const Product a = m_db->selectSingle<Product>({{"id", id}});
        const Product b = m_db->selectSingle<Product>({{"id", id}});
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));

        struct ListItem : Product { QString categoryName; };
        ListItem item{a, QStringLiteral("whatever")};
        QVERIFY(item == a);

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
        const qint64 id = m_db->insert(minimalProduct());
        m_db->update(ProductsCompanion{.barcode = "B1", .active = false}, {{"id", id}});

        // A replace: absent optional columns keep their values, an absent active turns true.
        ProductsCompanion full = minimalProduct();
        full.id = id;
        full.name = QStringLiteral("NEW");
        QVERIFY(m_db->replace(full));
        const Product p = m_db->selectSingle<Product>({{"id", id}});
        QCOMPARE(*p.barcode, QStringLiteral("B1"));
        QCOMPARE(*p.name, QStringLiteral("NEW"));
        QVERIFY(p.active);

        full.id = qint64(999);
        QVERIFY(!m_db->replace(full));
        ProductsCompanion noDescription = full;
        noDescription.id = id;
        noDescription.description = FieldValue<QString>::absent();
        QVERIFY(integrityMessageOf([&] { m_db->replace(noDescription); }).contains(QStringLiteral("• description: ")));

        QCOMPARE(m_db->update(ProductsCompanion{.price = 9.0}, {{"id", qint64(12345)}}), 0);
        QCOMPARE(m_db->remove<Product>({{"id", id}}), 1);
        QCOMPARE(m_db->remove<Product>({{"id", id}}), 0);
    }

    void insertOrIgnoreAndBatches()
    {
        CategoriesCompanion cat{.name = "DRINKS", .image = "i", .roleid = 1, .timestamp = someTime};
        QCOMPARE(m_db->insertOrIgnore(cat), std::optional<qint64>(1));
        QCOMPARE(m_db->insertOrIgnore(cat), std::nullopt);

        std::vector<CategoriesCompanion> batch{cat, cat};
        batch[0].name = QStringLiteral("FOOD");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_db->insertAll(batch));   // second is a duplicate
        QCOMPARE(m_db->select<Category>().size(), size_t(1));               // all or nothing
        batch[1].name = QStringLiteral("TOOLS");
        m_db->insertAll(batch);
        QCOMPARE(m_db->select<Category>({}, {{"id", true}}).front().name, QStringLiteral("TOOLS"));
    }

    void transactionsNest()
    {
        CategoriesCompanion cat{.name = "A", .image = "i", .roleid = 1, .timestamp = someTime};
        m_db->transaction([&] {
            m_db->insert(cat);
            try {
                m_db->transaction([&] {
                    CategoriesCompanion b = cat;
                    b.name = QStringLiteral("B");
                    m_db->insert(b);
                    throw std::runtime_error("inner fails");
                });
            } catch (const std::runtime_error &) {
            }
        });
        const auto rows = m_db->select<Category>();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().name, QStringLiteral("A"));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_db->transaction([&] {
            CategoriesCompanion c = cat;
            c.name = QStringLiteral("C");
            m_db->insert(c);
            throw std::runtime_error("outer fails");
        }));
        QCOMPARE(m_db->select<Category>().size(), size_t(1));
        QVERIFY(!m_db->sql().inTransaction());
    }

    void foreignKeysAreNotEnforced()
    {
        // Stored data relies on it: rows name users and sales invoices that need not exist.
        IncomesCompanion income{.description = "F-1/2024", .amount = 3.0, .date = someTime, .timestamp = someTime,
                                .roleid = 42, .saleid = "F-1/2024"};
        QVERIFY(m_db->insert(income) > 0);
        const qint64 product = m_db->insert(minimalProduct());
        SalesCompanion sale{.invoice = "F-1/2024", .clientid = 9, .productid = product, .roleid = 9, .qty = 1,
                            .price = 2.0, .paid = 1, .user = 2, .date = someTime, .timestamp = someTime};
        m_db->insert(sale);
        QCOMPARE(m_db->remove<Product>({{"id", product}}), 1);
        QCOMPARE(m_db->select<Sale>().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
