// Clients and providers: their lists, forms and movements over a real database file.
#include "app/controls/pagedtablemodel.h"
#include "purchases/contactscontroller.h"
#include "purchases/movementscontroller.h"
#include "purchases/purchasescontroller.h"
#include "tests/purchases/purchasefixture.h"

#include <QtTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Builds the controller's name from the kind, for example "AddClientController" or
// "EditProviderController", and asks the router for it. This works without opening the form's
// route first, which several tests rely on. Null when the controller is of another type.
ContactFormController *form(PurchaseFixture &f, const QString &kind, bool editing)
{
    const QString name = QString(editing ? "Edit%1Controller" : "Add%1Controller").arg(kind);
    return qobject_cast<ContactFormController *>(f.router.controller(name));
}

// The form's own save operation, by the name its page calls (saveClient, saveClientChanges,
// saveProvider, saveProviderChanges), once its write is answered; false when the form has no
// such operation or wrote nothing.
bool submit(PurchaseFixture &f, ContactFormController *c, const QString &kind, bool editing)
{
    const QByteArray operation = QString(editing ? "save%1Changes" : "save%1").arg(kind).toLatin1();
    bool started = false;
    // The method is looked up by name at run time, so a missing or renamed operation shows up as
    // false here and not as a build error. Its return type must be bool to match Q_RETURN_ARG.
    if (!c || !QMetaObject::invokeMethod(c, operation.constData(), Q_RETURN_ARG(bool, started))) {
        qWarning("no operation %s", operation.constData());
        return false;
    }
    // When nothing was started the result is false without waiting for a write.
    return started && written(f.db(), *c);
}

// The list once its load is done.
ContactsController *list(PurchaseFixture &f, const QString &kind)
{
    // "Client" becomes "ClientsController". The same name gives the list a page is using, so a
    // test can hold the pointer across a visit to a form.
    auto *l = qobject_cast<ContactsController *>(f.router.controller(kind + "sController"));
    return PurchaseFixture::waitForLoad(l) ? l : nullptr;
}

// The contact as a route argument: the variant holds a Client or a Provider itself, not a common
// type. The id must exist, since front() is taken without a check.
QVariant rowArgument(PurchaseFixture &f, const QString &kind, qint64 id)
{
    if (kind == "Client")
        return QVariant::fromValue<Client>(f.db().select<Client>({{"id", id}}).front());
    return QVariant::fromValue<Provider>(f.db().select<Provider>({{"id", id}}).front());
}

// Reads the row from the database and not from a controller, whether it is active or not. That
// lets the tests tell a deactivated contact from one that was never written, which gives nullopt.
std::optional<ContactRow> stored(PurchaseFixture &f, const QString &kind, qint64 id)
{
    if (kind == "Client") {
        auto rows = f.db().select<Client>({{"id", id}});
        return rows.empty() ? std::nullopt : std::optional(ContactRow::of(rows.front()));
    }
    auto rows = f.db().select<Provider>({{"id", id}});
    return rows.empty() ? std::nullopt : std::optional(ContactRow::of(rows.front()));
}

// Writes straight to the database, past the form, so the name keeps its case, may be missing
// altogether and isn't checked for duplicates. Returns the new id; the first contact a test adds
// gets 2, as init() has used 1.
qint64 addContact(PurchaseFixture &f, const QString &kind, const std::optional<QString> &name,
                  bool active = true, const QString &contact = "#")
{
    if (kind == "Client") {
        ClientsCompanion s = clientSet("x");
        // Replaces the placeholder name; nullopt stores a contact without one.
        s.name = name;
        s.contact = contact;
        s.active = active;
        return f.db().insertClient(s);
    }
    ProvidersCompanion s = providerSet("x");
    s.name = name;
    s.contact = contact;
    s.active = active;
    return f.db().insertProvider(s);
}

QString listRoute(const QString &kind)
{
    return kind == "Client" ? "/clientview" : "/providerview";
}

} // namespace

// Each test starts from a fresh fixture holding one client and one provider, both with id 1.
// Controllers come from the router by name, and what they did is checked in the database, in the
// list's rows, on the current route and in the last snackbar. Loads and writes are answered
// through the event loop, so a test must wait for waitForLoad() or written() before it looks at a
// result.
class TestContacts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addStoresUpperCase_data();
    void addStoresUpperCase();
    void takenNameWritesNothing_data();
    void takenNameWritesNothing();
    void editReplacesTheRow_data();
    void editReplacesTheRow();
    void editToATakenName_data();
    void editToATakenName();
    void refusedInsertLeavesTheFormUsable();
    void validatorBounds_data();
    void validatorBounds();
    void defaultPartyIsLocked_data();
    void defaultPartyIsLocked();
    void softDelete_data();
    void softDelete();
    void providerContactIsCut_data();
    void providerContactIsCut();
    void nameSortAlternates_data();
    void nameSortAlternates();
    void rowsPerPage();
    void clientTotals_data();
    void clientTotals();
    void editedSaleCountsOnce();
    void providerTotals();
    void sevenRowsMakeTwoPages();
    void argumentPrecedence_data();
    void argumentPrecedence();
    void missingParty_data();
    void missingParty();
    void namelessPartyOpensAnEmptyForm();

private:
    std::unique_ptr<PurchaseFixture> f;
};

// Runs before each data row as well, so ids always start over. The contacts made here take id 1,
// which the lists treat as the default party that can't be deleted; contacts added by a test
// follow from 2.
void TestContacts::init()
{
    f = std::make_unique<PurchaseFixture>();
    f->db().insertClient(clientSet("CLIENT"));
    f->db().insertProvider(providerSet("PROVIDER"));
    // The sales and purchases written by the tests refer to products by id, so these rows have to
    // exist first.
    f->productsUpTo(3);
}

void TestContacts::cleanup()
{
    f.reset();
}

void TestContacts::addStoresUpperCase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("client") << "Client";
    QTest::newRow("provider") << "Provider";
}

// The full round trip: from the list to the form, through the write, and back to a list that shows
// the new contact.
void TestContacts::addStoresUpperCase()
{
    QFETCH(QString, kind);
    // The role of the current user is read from this setting and ends up in the new row, as
    // checked below.
    f->settings.values.insert("roleid", "4");
    f->router.open(listRoute(kind));
    auto *l = list(*f, kind);
    QVERIFY(l);
    QCOMPARE(l->rowCount(), 1);
    f->router.open(kind == "Client" ? "/clientadd" : "/provideradd");
    auto *c = form(*f, kind, false);
    QVERIFY(c);
    c->nameField()->setText("ana lópez");
    c->contactField()->setText("tel 55");
    // The form closes on its write's answer: its last status is kept here.
    St last = c->status();
    // The lambda writes to a local variable, so the final status can be read without touching a
    // form that may have closed.
    connect(c, &PageController::statusChanged, this, [&last, c] { last = c->status(); });
    QVERIFY(submit(*f, c, kind, false));
    // The row of init() has id 1, so the new one is 2.
    const auto row = stored(*f, kind, 2);
    QVERIFY(row);
    // The accented letter is raised too, from ó to Ó. SQLite's built-in upper() changes ASCII
    // letters only and wouldn't pass this.
    QCOMPARE(row->name, std::optional<QString>("ANA LÓPEZ"));
    QCOMPARE(row->contact, QString("TEL 55"));
    QCOMPARE(row->roleid, qint64(4));
    QVERIFY(row->active);
    QCOMPARE(last, St::success);
    // Back on the list, which was reloaded.
    QCOMPARE(f->router.currentRoute(), listRoute(kind));
    // Returning to the list starts a new load; without this wait the count could still be the old
    // 1.
    QVERIFY(PurchaseFixture::waitForLoad(l));
    QCOMPARE(l->rowCount(), 2);
    // The newest contact comes first. Other tests depend on this order when they use row 0 for the
    // contact they have just added.
    QCOMPARE(l->rows().front().name, std::optional<QString>("ANA LÓPEZ"));
}

void TestContacts::takenNameWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("active");
    QTest::newRow("client, active") << "Client" << true;
    QTest::newRow("client, deleted") << "Client" << false;
    QTest::newRow("provider, active") << "Provider" << true;
    QTest::newRow("provider, deleted") << "Provider" << false;
}

// A name stays taken after its contact is deleted, since deleting only deactivates the row. "Ana"
// clashes with the stored "ANA" because the form raises the case before it compares.
void TestContacts::takenNameWritesNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, active);
    addContact(*f, kind, QString("ANA"), active);
    auto *c = form(*f, kind, false);
    c->nameField()->setText("Ana");
    c->contactField()->setText("x");
    // True although nothing will be stored: the fields are valid and the operation has started.
    // The clash is reported later, as a snackbar, so the result has to be waited for.
    QVERIFY(c->save());
    QVERIFY(written(f->db(), *c));
    QCOMPARE(f->lastSnackbar(), QString("Atencion!!!|Este elemento ya existe"));
    // The existing ANA has id 2, so a second one would be 3.
    QVERIFY(!stored(*f, kind, 3));
    QCOMPARE(c->status(), St::none);
    // The field keeps what the user typed, not the upper-case form, so it can be corrected.
    QCOMPARE(c->nameField()->text(), QString("Ana"));
}

void TestContacts::editReplacesTheRow_data()
{
    addStoresUpperCase_data();
}

void TestContacts::editReplacesTheRow()
{
    QFETCH(QString, kind);
    const qint64 id = addContact(*f, kind, QString("OLD"), true, "OLD CONTACT");
    f->router.open(listRoute(kind));
    auto *l = list(*f, kind);
    QVERIFY(l);
    // Row 0 is the contact just added, as the newest comes first. openEdit() passes that row on to
    // the form, which fills its fields from it.
    l->openEdit(0);
    auto *c = form(*f, kind, true);
    QCOMPARE(c->contactId(), std::optional<qint64>(id));
    QCOMPARE(c->nameField()->text(), QString("OLD"));
    QCOMPARE(c->contactField()->text(), QString("OLD CONTACT"));
    c->nameField()->setText("new name");
    c->contactField()->setText("new contact");
    // Keeping one's own name is no clash.
    QVERIFY(submit(*f, c, kind, true));
    QCOMPARE(stored(*f, kind, id)->name, std::optional<QString>("NEW NAME"));
    QCOMPARE(stored(*f, kind, id)->contact, QString("NEW CONTACT"));
    QCOMPARE(f->router.currentRoute(), listRoute(kind));
    QVERIFY(PurchaseFixture::waitForLoad(l));
    QCOMPARE(l->rows().front().name, std::optional<QString>("NEW NAME"));
}

void TestContacts::editToATakenName_data()
{
    takenNameWritesNothing_data();
}

// Editing follows the same rule as adding: another contact's name is refused, even a deleted
// one's. The form must stay open and must be able to save afterwards.
void TestContacts::editToATakenName()
{
    QFETCH(QString, kind);
    QFETCH(bool, active);
    addContact(*f, kind, QString("ANA"), active);
    const qint64 id = addContact(*f, kind, QString("BEA"), true, "B");
    // Opens the form without going through the list. The argument's key is the kind in lower case,
    // "client" or "provider".
    f->router.open(kind == "Client" ? "/clientedit" : "/provideredit",
                   {{kind.toLower(), rowArgument(*f, kind, id)}});
    auto *c = form(*f, kind, true);
    c->nameField()->setText("ana");
    QVERIFY(c->save());
    QVERIFY(written(f->db(), *c));
    QCOMPARE(f->lastSnackbar(), QString("Atencion!!!|Este elemento ya existe"));
    QCOMPARE(stored(*f, kind, id)->name, std::optional<QString>("BEA"));
    // A form left busy after the refusal couldn't be used for the second try below.
    QVERIFY(!c->busy());
    QCOMPARE(f->router.currentRoute(), kind == "Client" ? QString("/clientedit") : QString("/provideredit"));
    // Still usable.
    c->nameField()->setText("carla");
    QVERIFY(c->save());
    QVERIFY(written(f->db(), *c));
    QCOMPARE(stored(*f, kind, id)->name, std::optional<QString>("CARLA"));
}

// A failure inside the database, unlike a clash of names, which the application finds itself. The
// form must show the error, stay open and accept the same input again.
void TestContacts::refusedInsertLeavesTheFormUsable()
{
    // The trigger aborts every insert into clients, and its text comes back as the error message.
    // It is created after init() has written its own client, which it would have stopped as well.
    f->db().sql().execute("CREATE TRIGGER refuse BEFORE INSERT ON clients BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    f->router.open("/clientadd");
    auto *c = form(*f, "Client", false);
    c->nameField()->setText("dora");
    c->contactField()->setText("x");
    QVERIFY(c->save());
    QVERIFY(written(f->db(), *c));
    QCOMPARE(f->lastSnackbar(), QString("Error|disk full"));
    QCOMPARE(c->status(), St::none);   // not left on the loading animation
    QCOMPARE(f->router.currentRoute(), QString("/clientadd"));
    f->db().sql().execute("DROP TRIGGER refuse;");
    // Nothing is typed again: the fields still hold the values of the refused attempt.
    QVERIFY(c->save());
    QVERIFY(written(f->db(), *c));
    // The list wasn't opened before the form in this test, yet a successful save leads to it.
    QCOMPARE(f->router.currentRoute(), listRoute("Client"));
}

// Lengths at a limit and one past it: a client's name may have 50 characters and the contact 100,
// while a provider's are limited to 30. The expected message is the translation key, followed by a
// space and the limit when the text is too long.
void TestContacts::validatorBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    const QString tooLong = "value_cannot_be_greater_than ";
    QTest::newRow("client name 50") << "Client" << "name" << 50 << "";
    QTest::newRow("client name 51") << "Client" << "name" << 51 << tooLong + "50";
    QTest::newRow("client contact 100") << "Client" << "contact" << 100 << "";
    QTest::newRow("client contact 101") << "Client" << "contact" << 101 << tooLong + "100";
    QTest::newRow("client empty name") << "Client" << "name" << 0 << "this_field_cannot_be_empty";
    QTest::newRow("provider name 30") << "Provider" << "name" << 30 << "";
    QTest::newRow("provider name 31") << "Provider" << "name" << 31 << tooLong + "30";
    QTest::newRow("provider contact 31") << "Provider" << "contact" << 31 << tooLong + "30";
}

void TestContacts::validatorBounds()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(int, length);
    QFETCH(QString, message);
    auto *c = form(*f, kind, false);
    // A length of 0 gives an empty string, which is the case of the empty name.
    const QString text(length, QChar('a'));
    // Checks the validator alone first, on a text passed to it. Then the same text goes into the
    // field and has to lead to the same verdict through save(). The other field gets "ok", so only
    // the tested one can be refused.
    QCOMPARE(field == "name" ? c->nameError(text) : c->contactError(text), message);
    (field == "name" ? c->nameField() : c->contactField())->setText(text);
    (field == "name" ? c->contactField() : c->nameField())->setText("ok");
    QSignalSpy marked(c, &ContactFormController::validationFailed);
    // False when a field is refused: nothing is started then, and validationFailed is sent once.
    QCOMPARE(c->save(), message.isEmpty());
    QVERIFY(written(f->db(), *c));
    QCOMPARE(marked.size(), message.isEmpty() ? 0 : 1);
    // Id 2 is the next free one, so it exists exactly when the text was accepted.
    QCOMPARE(stored(*f, kind, 2).has_value(), message.isEmpty());
}

void TestContacts::defaultPartyIsLocked_data()
{
    addStoresUpperCase_data();
}

// Id 1 is protected in two ways: its row shows a lock with an explanation in place of the delete
// question, and removeAt() leaves it alone even when called directly.
void TestContacts::defaultPartyIsLocked()
{
    QFETCH(QString, kind);
    addContact(*f, kind, QString("OTHER"));
    auto *l = list(*f, kind);
    QVERIFY(l);
    QCOMPARE(l->rowCount(), 2);
    // Newest first: row 0 is OTHER with id 2, row 1 the default party with id 1.
    QVERIFY(!l->buildRow(0).value("locked").toBool());
    QVERIFY(l->buildRow(1).value("locked").toBool());
    // The fourth cell holds the delete button or the lock, together with the text of its dialog.
    const QVariantMap lock = l->buildRow(1).value("cells").toList()[3].toMap();
    QCOMPARE(lock.value("kind").toString(), QString("lock"));
    QCOMPARE(lock.value("dialogText").toString(),
             kind == "Client" ? QString("Este cliente es imborrable") : QString("Este proveedor es imborrable"));
    QCOMPARE(l->buildRow(0).value("cells").toList()[3].toMap().value("dialogText").toString(),
             kind == "Client" ? QString("Seguro que quiere borrar este cliente, es irreversible")
                              : QString("Seguro que quiere borrar este proveedor, es irreversible"));
    l->removeAt(1);
    QVERIFY(written(f->db(), *l));
    QVERIFY(stored(*f, kind, 1)->active);
    QCOMPARE(l->rowCount(), 2);
}

void TestContacts::softDelete_data()
{
    addStoresUpperCase_data();
}

// Deleting sets the row inactive and keeps its data, so old sales and purchases can still refer to
// it. The list shows active contacts only and goes from two rows to one.
void TestContacts::softDelete()
{
    QFETCH(QString, kind);
    const qint64 id = addContact(*f, kind, QString("GONE"));
    auto *l = list(*f, kind);
    QVERIFY(l);
    QCOMPARE(l->idAt(0), id);
    l->removeAt(0);
    QVERIFY(written(f->db(), *l));
    QVERIFY(PurchaseFixture::waitForLoad(l));
    QCOMPARE(l->rowCount(), 1);
    QVERIFY(!stored(*f, kind, id)->active);   // still there, deactivated
    QCOMPARE(stored(*f, kind, id)->name, std::optional<QString>("GONE"));
}

void TestContacts::providerContactIsCut_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("shown");
    QTest::newRow("provider, 10") << "Provider" << "0123456789" << "0123456789";
    QTest::newRow("provider, 11") << "Provider" << "0123456789A" << "0123456789...";
    QTest::newRow("client, 11 whole") << "Client" << "0123456789A" << "0123456789A";
}

// Long provider contacts are shortened for display only: up to 10 characters are shown whole, and
// from 11 on the first 10 are followed by "...". The tooltip keeps the full text. Client contacts
// aren't shortened.
void TestContacts::providerContactIsCut()
{
    QFETCH(QString, kind);
    QFETCH(QString, contact);
    QFETCH(QString, shown);
    addContact(*f, kind, QString("WITH CONTACT"), true, contact);
    auto *l = list(*f, kind);
    QVERIFY(l);
    const QModelIndex cell0 = l->table()->index(0, 1);
    QCOMPARE(l->table()->data(cell0, Qt::DisplayRole).toString(), shown);
    if (kind == "Provider")
        QCOMPARE(l->table()->data(cell0, cell::Tooltip).toString(), contact);
}

void TestContacts::nameSortAlternates_data()
{
    addStoresUpperCase_data();
}

// The names go into the database directly, so "beta" stays in lower case and shows that the sort
// is case-sensitive: capitals come before small letters, giving ALFA, CLIENT, beta. A missing name
// sorts before all others. Each tap on the header reverses the direction.
void TestContacts::nameSortAlternates()
{
    QFETCH(QString, kind);
    addContact(*f, kind, QString("beta"));
    addContact(*f, kind, std::nullopt);
    addContact(*f, kind, QString("ALFA"));
    auto *l = list(*f, kind);
    QVERIFY(l);
    // Marks a missing name visibly, so the expected lists can tell it from an empty one.
    auto names = [l] {
        QStringList out;
        for (const auto &r : l->rows())
            out << r.name.value_or("<none>");
        return out;
    };
    // Before the first tap the list isn't sorted by name; the first tap therefore selects column 0
    // in ascending order.
    QCOMPARE(l->sortColumnIndex(), 1);
    QVERIFY(!l->sortAscending());
    l->nameHeaderTapped();
    QCOMPARE(names(), (QStringList{"<none>", "ALFA", (kind == "Client" ? "CLIENT" : "PROVIDER"), "beta"}));
    QCOMPARE(l->sortColumnIndex(), 0);
    QVERIFY(l->sortAscending());
    QCOMPARE(l->table()->headerData(0, Qt::Horizontal, cell::SortIndicator).toString(), QString("up"));
    l->nameHeaderTapped();
    QCOMPARE(names(), (QStringList{"beta", (kind == "Client" ? "CLIENT" : "PROVIDER"), "ALFA", "<none>"}));
    QVERIFY(!l->sortAscending());
    l->nameHeaderTapped();
    QCOMPARE(names().first(), QString("<none>"));
    // A row without a name shows an empty cell.
    QCOMPARE(l->table()->data(l->table()->index(0, 0), Qt::DisplayRole).toString(), QString());
}

// The provider list still starts at 10 after the client list has been set to 50, so the choice
// belongs to one controller and isn't shared.
void TestContacts::rowsPerPage()
{
    for (const QString kind : {"Client", "Provider"}) {
        auto *l = list(*f, kind);
        QCOMPARE(l->rowsPerPage(), 10);
        l->setRowsPerPage(25);
        QCOMPARE(l->rowsPerPage(), 25);
        l->setRowsPerPage(50);
        QCOMPARE(l->rowsPerPage(), 50);
        // Zero is ignored and the previous value stays.
        l->setRowsPerPage(0);
        QCOMPARE(l->rowsPerPage(), 50);
    }
    // A new visit starts again at 10.
    f->registry.remove<ProvidersController>();
    QCOMPARE(list(*f, "Provider")->rowsPerPage(), 10);
    QCOMPARE(newRowsPerPage()->value(), 10);
}

void TestContacts::clientTotals_data()
{
    QTest::addColumn<bool>("cashLineActive");
    QTest::addColumn<QStringList>("figures");
    QTest::newRow("all active") << true << QStringList{"17.00", "10.00", "3.00"};
    QTest::newRow("cash line inactive") << false << QStringList{"7.00", "0.00", "3.00"};
}

// The sales are 2 × 5.00 in cash (paid 1), 1 × 3.00 unpaid (paid 0) and 1 × 4.00 by card (paid 2).
// That makes 17.00 in total, with 10.00 in the paid figure and 3.00 pending; the card sale counts
// in the total only. With the cash line inactive, 7.00, 0.00 and 3.00 remain.
void TestContacts::clientTotals()
{
    QFETCH(bool, cashLineActive);
    QFETCH(QStringList, figures);
    const qint64 client = addContact(*f, "Client", QString("ANA"));
    // All three lines share one invoice number and still count as separate rows.
    auto sale = [&](qint64 qty, double price, qint64 paid, bool active) {
        SalesCompanion s = saleSet(1, qty, "F-1/2025");
        s.clientid = client;
        s.price = price;
        s.paid = paid;
        s.active = active;
        f->db().insertSale(s);
    };
    sale(2, 5.0, 1, cashLineActive);
    sale(1, 3.0, 0, true);
    sale(1, 4.0, 2, true);
    SalesCompanion other = saleSet(1, 9, "F-2/2025");   // another client's
    f->db().insertSale(other);

    auto *clients = list(*f, "Client");
    QVERIFY(clients);
    // ANA was added last and is therefore row 0.
    clients->openMovements(0);
    auto *c = f->loaded<ClientMovementsController>("ClientMovementsController");
    QVERIFY(c);
    QCOMPARE(c->clientName(), QString("ANA"));
    QCOMPARE((QStringList{c->totalText(), c->paidText(), c->pendingText()}), figures);
    // An inactive line leaves the table as well as the totals.
    QCOMPARE(c->rowCount(), cashLineActive ? 3 : 2);
    QCOMPARE(int(c->sales().size()), c->rowCount());
    // Payment states of the rows' last cell.
    const auto *table = c->table();
    // The last row is the card sale, the last one inserted for this client, with and without the
    // cash line.
    const int last = c->rowCount() - 1;
    QCOMPARE(table->data(table->index(last, 5), cell::Tooltip).toString(), QString("paid_card"));
    QCOMPARE(table->data(table->index(last, 4), Qt::DisplayRole).toString(), QString("4.00"));
}

// Only the new line may count: 3 × 5.00 is 15.00. If the deactivated line of 2 × 5.00 were added,
// the total would be 25.00 and there would be two rows.
void TestContacts::editedSaleCountsOnce()
{
    const qint64 client = addContact(*f, "Client", QString("ANA"));
    // An edited sale: its old line deactivated, the new one written.
    SalesCompanion old = saleSet(1, 2, "F-3/2025");
    old.clientid = client;
    old.price = 5.0;
    const qint64 oldId = f->db().insertSale(old);
    f->db().deactivateSale(oldId);
    // Copies the client and the price of the old line, so the two differ in quantity only.
    SalesCompanion edited = old;
    edited.qty = qint64(3);
    f->db().insertSale(edited);
    f->router.open("/clientMovement", {{"client", rowArgument(*f, "Client", client)}});
    auto *c = f->loaded<ClientMovementsController>("ClientMovementsController");
    QVERIFY(c);
    QCOMPARE(c->totalText(), QString("15.00"));
    QCOMPARE(c->paidText(), QString("15.00"));
    QCOMPARE(c->rowCount(), 1);
}

// A provider's totals use the cost and not the selling price: 4 × 2.50 is 10.00, where the price
// of 4.00 would give 16.00. The purchase is paid, so nothing is pending, and the price column is
// headed "cost".
void TestContacts::providerTotals()
{
    PurchasesCompanion p = purchaseSet(2, 4, "C-9");
    p.cost = 2.5;
    p.price = 4.0;
    p.paid = qint64(1);
    f->db().insert(p);
    auto *providers = list(*f, "Provider");
    QVERIFY(providers);
    providers->openMovements(0);
    auto *c = f->loaded<ProviderMovementsController>("ProviderMovementsController");
    QVERIFY(c);
    QCOMPARE(c->providerName(), QString("PROVIDER"));
    QCOMPARE((QStringList{c->totalText(), c->paidText(), c->pendingText()}),
             (QStringList{"10.00", "10.00", "0.00"}));
    const auto *table = c->table();
    QCOMPARE(table->data(table->index(0, 3), Qt::DisplayRole).toString(), QString("2.50"));
    QCOMPARE(table->data(table->index(0, 5), cell::Tooltip).toString(), QString("paid_cash"));
    QCOMPARE(table->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QString("cost"));
}

// The controller holds all seven rows; splitting them into pages is left to PagedTableModel. With
// 6 rows to a page that makes two pages, the second with a single row.
void TestContacts::sevenRowsMakeTwoPages()
{
    for (int i = 0; i < 7; ++i)
        f->db().insert(purchaseSet(1, 1, QString("P-%1").arg(i)));
    f->router.open("/providerMovement", {{"provider", rowArgument(*f, "Provider", 1)}});
    auto *c = f->loaded<ProviderMovementsController>("ProviderMovementsController");
    QVERIFY(c);
    QCOMPARE(c->rowCount(), 7);
    PagedTableModel paged;
    paged.setRowsPerPage(6);
    paged.setSourceModel(c->table());
    QCOMPARE(paged.pageCount(), 2);
    paged.nextPage();
    QCOMPARE(paged.rowCount(), 1);
}

void TestContacts::argumentPrecedence_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("client over sale") << "Client";
    QTest::newRow("provider over purchase") << "Provider";
}

// The movements screen accepts the party itself or a sale or purchase that names it. When both are
// given the party wins: the document belongs to id 1, the party passed is SECOND, and SECOND must
// be shown.
void TestContacts::argumentPrecedence()
{
    QFETCH(QString, kind);
    const qint64 second = addContact(*f, kind, QString("SECOND"));
    QVariantMap args;
    if (kind == "Client") {
        SalesCompanion s = saleSet(1, 1);
        s.clientid = qint64(1);
        const qint64 saleId = f->db().insertSale(s);
        SaleListItem row;
        // Only the Sale part of the list item is filled, and fromValue<Sale> below takes only that
        // part, so the route receives a plain Sale.
        static_cast<Sale &>(row) = f->db().select<Sale>({{"id", saleId}}).front();
        args = {{"sale", QVariant::fromValue<Sale>(row)}, {"client", rowArgument(*f, kind, second)}};
        // First with the sale alone, to show that this argument works by itself. Otherwise the
        // second visit would also pass if sales were simply ignored.
        f->router.open("/clientMovement", {{"sale", args.value("sale")}});
        QVERIFY(f->loaded<ClientMovementsController>("ClientMovementsController"));
        QCOMPARE(f->controller<ClientMovementsController>("ClientMovementsController")->clientName(), QString("CLIENT"));
        f->router.clearAndOpen("/clientMovement", args);
        // Fetched again after the new visit; the controller of the first one must not be relied on
        // here.
        auto *c = f->loaded<ClientMovementsController>("ClientMovementsController");
        QVERIFY(c);
        QCOMPARE(c->clientName(), QString("SECOND"));
        QCOMPARE(c->clientId(), std::optional<qint64>(second));
    } else {
        const qint64 purchaseId = f->db().insert(purchaseSet(1, 1));
        const Purchase purchase = f->db().select<Purchase>({{"id", purchaseId}}).front();
        args = {{"purchase", QVariant::fromValue<Purchase>(purchase)}, {"provider", rowArgument(*f, kind, second)}};
        // The same two steps for a purchase and its provider.
        f->router.open("/providerMovement", {{"purchase", args.value("purchase")}});
        QVERIFY(f->loaded<ProviderMovementsController>("ProviderMovementsController"));
        QCOMPARE(f->controller<ProviderMovementsController>("ProviderMovementsController")->providerName(), QString("PROVIDER"));
        f->router.clearAndOpen("/providerMovement", args);
        auto *c = f->loaded<ProviderMovementsController>("ProviderMovementsController");
        QVERIFY(c);
        QCOMPARE(c->providerName(), QString("SECOND"));
        QCOMPARE(c->providerId(), std::optional<qint64>(second));
    }
}

void TestContacts::missingParty_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("argument");   // "" none
    QTest::newRow("client, no argument") << "/clientMovement" << "";
    QTest::newRow("sale of a missing client") << "/clientMovement" << "sale";
    QTest::newRow("provider, no argument") << "/providerMovement" << "";
    QTest::newRow("purchase of a missing provider") << "/providerMovement" << "purchase";
}

// No party can be found, either because there is no argument or because the document names id 404,
// which doesn't exist. The screen must still finish loading and show an empty name, zero totals
// and no rows, even though a line with that id is in the database.
void TestContacts::missingParty()
{
    QFETCH(QString, route);
    QFETCH(QString, argument);
    QVariantMap args;
    if (argument == "sale") {
        SalesCompanion s = saleSet(1, 2);
        s.clientid = qint64(404);
        const qint64 id = f->db().insertSale(s);
        args.insert("sale", QVariant::fromValue<Sale>(f->db().select<Sale>({{"id", id}}).front()));
    } else if (argument == "purchase") {
        PurchasesCompanion p = purchaseSet(1, 2);
        p.providerid = qint64(404);
        const qint64 id = f->db().insert(p);
        args.insert("purchase", QVariant::fromValue<Purchase>(f->db().select<Purchase>({{"id", id}}).front()));
    }
    f->router.open(route, args);
    // Both branches are cast to the common base, since the conditional operator needs one type and
    // the checks below are the same for both.
    MovementsController *c = route == "/clientMovement"
        ? static_cast<MovementsController *>(f->controller<ClientMovementsController>("ClientMovementsController"))
        : static_cast<MovementsController *>(f->controller<ProviderMovementsController>("ProviderMovementsController"));
    // False for a missing controller too, so c isn't used when it is null.
    QVERIFY(PurchaseFixture::waitForLoad(c));
    QCOMPARE(c->partyName(), QString());
    QCOMPARE((QStringList{c->totalText(), c->paidText(), c->pendingText()}), (QStringList{"0.00", "0.00", "0.00"}));
    QCOMPARE(c->rowCount(), 0);
}

// A missing name becomes an empty text in the list and in the form, while the id and the contact
// are still carried over to the form.
void TestContacts::namelessPartyOpensAnEmptyForm()
{
    const qint64 id = addContact(*f, "Provider", std::nullopt, true, "C");
    auto *l = list(*f, "Provider");
    QVERIFY(l);
    QCOMPARE(l->table()->data(l->table()->index(0, 0), Qt::DisplayRole).toString(), QString());
    l->openEdit(0);
    auto *c = form(*f, "Provider", true);
    QCOMPARE(c->contactId(), std::optional<qint64>(id));
    QCOMPARE(c->nameField()->text(), QString());
    QCOMPARE(c->contactField()->text(), QString("C"));
}

// As the class is declared in this .cpp, its moc code is included below.
QTEST_MAIN(TestContacts)
#include "tst_contacts.moc"
