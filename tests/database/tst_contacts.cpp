// Clients and providers.

#include "tests/support/dbfixture.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

class ContactsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The default contacts are found by their exact names, CLIENT and PROVIDER. The lower-case
    // client and the plural provider stored first must not match.
    void defaultContacts()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        db.insertClient(clientSet(QStringLiteral("client")));
        db.insertProvider(providerSet(QStringLiteral("PROVIDERS")));
        QVERIFY(!db.findDefaultClient());
        QVERIFY(!db.findDefaultProvider());

        const qint64 c = db.insertClient(clientSet(QStringLiteral("CLIENT")));
        const qint64 p = db.insertProvider(providerSet(QStringLiteral("PROVIDER")));
        // The default client is still found once deactivated, so callers can't take the result to
        // be active.
        db.deactivateClient(c);
        QCOMPARE(db.findDefaultClient()->id, c);
        QCOMPARE(db.findDefaultProvider()->id, p);
    }

    void lookupsByIdSeeDeactivatedRows()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        auto set = clientSet(QStringLiteral("ANA"));
        set.contact = QStringLiteral("555-1234");
        const qint64 c = db.insertClient(set);
        // The empty name is only there to build the set. The next line replaces it with null, so
        // the row is stored without a name.
        auto nameless = clientSet(QString());
        nameless.name = std::nullopt;
        const qint64 n = db.insertClient(nameless);
        const qint64 p = db.insertProvider(providerSet(QStringLiteral("ACME")));
        db.deactivateClient(c);
        db.deactivateProvider(p);

        QCOMPARE(db.clientNameById(c), std::optional<QString>(QStringLiteral("ANA")));
        // A client without a name gives no value, while an unknown id throws, as the checks with
        // 99 show. Only three rows were inserted, so 99 is free.
        QCOMPARE(db.clientNameById(n), std::optional<QString>{});
        QCOMPARE(db.findClientContactById(c), QStringLiteral("555-1234"));
        QCOMPARE(db.providerNameById(p), std::optional<QString>(QStringLiteral("ACME")));

        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.clientNameById(99));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.findClientContactById(99));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.providerNameById(99));
    }

    void takenNamesAreRefused()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        db.insertClient(clientSet(QStringLiteral("ANA")));
        db.insertProvider(providerSet(QStringLiteral("ACME")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insertClient(clientSet(QStringLiteral("ANA"))));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insertProvider(providerSet(QStringLiteral("ACME"))));
        // Client and provider names must be unique, but this name is free. The insert is refused
        // only because the contact is absent, and with a different error.
        auto incomplete = clientSet(QStringLiteral("BEA"));
        incomplete.contact = FieldValue<QString>::absent();
        QVERIFY_THROWS_EXCEPTION(InvalidDataError, db.insertClient(incomplete));
        // One row of each shows that the refused inserts left nothing behind.
        QCOMPARE(db.activeClients().size(), size_t(1));
        QCOMPARE(db.activeProviders().size(), size_t(1));
        QVERIFY(db.findClientByName(QStringLiteral("ANA")));
        QVERIFY(!db.findClientByName(QStringLiteral("Ana")));
        QVERIFY(db.findProviderByName(QStringLiteral("ACME")));
        QVERIFY(!db.findProviderByName(QStringLiteral("BEA")));
    }

    // A replace writes the new name and makes the row active again in one call, so editing a
    // deactivated contact also brings it back to the lists.
    void replaceReactivatesAndReportsMissingRows()
    {
        TestDatabase t;
        AppDatabase &db = t.db();
        const qint64 c = db.insertClient(clientSet(QStringLiteral("ANA")));
        const qint64 p = db.insertProvider(providerSet(QStringLiteral("ACME")));
        db.deactivateClient(c);
        db.deactivateProvider(p);
        QVERIFY(db.activeClients().empty());
        QVERIFY(db.activeProviders().empty());

        auto client = clientSet(QStringLiteral("ANA MARIA"));
        client.id = c;
        QVERIFY(db.updateClient(client));
        auto provider = providerSet(QStringLiteral("ACME SA"));
        provider.id = p;
        QVERIFY(db.updateProvider(provider));
        // The lists were empty before the edits, so the first entry can only be the contact just
        // replaced.
        QCOMPARE(db.activeClients().front().name, std::optional<QString>(QStringLiteral("ANA MARIA")));
        QCOMPARE(db.activeProviders().front().name, std::optional<QString>(QStringLiteral("ACME SA")));

        // With an id that has no row the replace returns false, so the caller learns that nothing
        // was saved. Deactivating such an id passes without notice.
        client.id = c + 10;
        provider.id = p + 10;
        QVERIFY(!db.updateClient(client));
        QVERIFY(!db.updateProvider(provider));
        db.deactivateClient(c + 10);   // no row: no error
    }
};

QTEST_GUILESS_MAIN(ContactsTest)
#include "tst_contacts.moc"
