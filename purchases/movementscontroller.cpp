/*
 * Loads the sales of one client or the purchases of one provider and shows them as a table with
 * totals. An init method takes the party from the route arguments, or just an id to look up, and
 * load() clears the old rows and starts a read. That read collects the party's name, the active
 * records and their table rows into one PartyMovements, touching no controller state. The reply
 * goes through showMovements(), which stores the party, then the records, then the rows, and sets
 * the status last. The table source keeps no data of its own: it reads the controller's rows, so
 * these are replaced only inside a model reset.
 */
#include "purchases/movementscontroller.h"

#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "database/appdatabase.h"
#include "database/listitems.h"
#include "purchases/editpurchasecontroller.h"
#include "purchases/purchasescontroller.h"
#include "purchases/purchaserows.h"

#include <QDebug>

namespace tolvane {

// Sums quantity times unit amount over the rows. A payment code that is neither Cash nor Pending
// counts in the total alone, so paid and pending need not add up to it. Example: 3 at 2.50 in cash
// and 2 at 4.00 pending give paid 7.50, pending 8.00 and total 15.50; a further 1 at 10.00 under
// another code raises just the total, to 25.50.
MovementTotals movementTotals(const std::vector<MovementRow> &rows)
{
    MovementTotals t;
    for (const MovementRow &r : rows) {
        const double line = double(r.qty) * r.amount;
        t.total += line;
        if (r.paid == PaymentCode::Cash)
            t.paid += line;
        else if (r.paid == PaymentCode::Pending)
            t.pending += line;
    }
    return t;
}

// --- table -----------------------------------------------------------------------------------

MovementsTableSource::MovementsTableSource(MovementsController &controller, bool sales)
    : controller_(controller)
    , sales_(sales)
{
}

int MovementsTableSource::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt's models require of flat data.
    return parent.isValid() ? 0 : controller_.rowCount();
}

int MovementsTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant MovementsTableSource::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current count because the vector access below does no bounds
    // check of its own.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MovementRow &r = controller_.rows()[size_t(index.row())];
    const int column = index.column();
    // Columns 0 to 4 carry text. Column 5 falls through to the empty string, since the payment
    // state is shown as a coloured icon through the roles further down.
    if (role == Qt::DisplayRole || role == cell::Text) {
        switch (column) {
        case 0: return formatDate(r.date, QStringLiteral("dd-MM-yy"));
        case 1: return r.invoice;
        case 2: return QString::number(r.qty);
        case 3: return fixed2(r.amount);
        // The same product that movementTotals() sums, but rounded for display here, so the
        // printed lines can differ from the printed total in the last digit.
        case 4: return fixed2(double(r.qty) * r.amount);
        }
        return QString();
    }
    // Sales and purchases map the same stored code to a state through separate functions, so the
    // flag decides which colour and tooltip a code gets.
    const PaymentState state = sales_ ? salePaymentState(r.paid) : purchasePaymentState(r.paid);
    switch (role) {
    case cell::Kind: return column == 5 ? "icon" : "text";
    case cell::Align:
        if (column == 5)
            return "center";
        if (column >= 2)
            return "end";
        return sales_ ? "start" : "center";
    case cell::Glyph: return column == 5 ? QStringLiteral("\ue86c") : QString();   // check circle
    case cell::Color: return column == 5 ? state.color : QString();
    case cell::Tooltip: return column == 5 ? translated(state.key) : QString();
    }
    return {};
}

QVariant MovementsTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 5)
        return {};
    // These are translation keys rather than finished titles, which is why the Translate role
    // answers true. The blank entries are the quantity and payment columns, whose headers show a
    // glyph instead.
    static const char *saleTitles[] = {"date", "invoice", "", "amount", "total", ""};
    static const char *purchaseTitles[] = {"date", "invoice", "", "cost", "total", ""};
    switch (role) {
    case Qt::DisplayRole:
    case cell::Text: return QString::fromLatin1((sales_ ? saleTitles : purchaseTitles)[section]);
    case cell::Translate: return true;
    case cell::Glyph:
        if (section == 2)
            return QStringLiteral("\ue242");   // numbered list: quantity
        if (section == 5)
            return QStringLiteral("\ue8a1");   // payment
        return QString();
    case cell::Tooltip: return section == 2 ? translated(QStringLiteral("quantity")) : QString();
    case cell::Align:
        if (!sales_)
            return "center";
        return section >= 2 && section <= 4 ? "end" : "start";
    case cell::Share: return section == 5 ? 0.7 : 1.0;
    case cell::Sortable: return false;
    }
    return {};
}

QHash<int, QByteArray> MovementsTableSource::roleNames() const
{
    return cell::roleNames();
}

// --- controllers -----------------------------------------------------------------------------

MovementsController::MovementsController(bool sales, const Services &services, QObject *parent)
    : PageController(services, parent)
    , source_(*this, sales)
{
}

QString MovementsController::totalText() const { return fixed2(totals_.total); }
QString MovementsController::paidText() const { return fixed2(totals_.paid); }
QString MovementsController::pendingText() const { return fixed2(totals_.pending); }

void MovementsController::setParty(std::optional<qint64> id, std::optional<QString> name)
{
    partyId_ = id;
    partyName_ = name;
    emit changed();
}

void MovementsController::setRows(std::vector<MovementRow> rows)
{
    // The swap happens inside the reset so that views drop their old indexes around it. The totals
    // are then computed from rows_, as the parameter has been moved from, and changed() comes last
    // so that listeners read rows and totals that match.
    source_.reset([&] { rows_ = std::move(rows); });
    totals_ = movementTotals(rows_);
    emit changed();
}

// What a movements load reads: the party's name when it had to be looked up, then its active
// rows. A failed lookup shows no party; a failed read of the rows shows none.
template<class Record>
struct PartyMovements
{
    bool lookedUp = false;
    std::optional<qint64> id;
    std::optional<QString> name;
    QString lookupError;
    std::vector<Record> records;
    std::vector<MovementRow> rows;
    QString rowsError;
};

namespace {

// `lookupId`: the party whose name is read first (the record argument's); else `partyId` is the
// party. `nameOf(db, id)` and `recordsOf(db, id)` read on the database's thread.
template<class Record, class NameOf, class RecordsOf, class AmountOf>
PartyMovements<Record> readPartyMovements(AppDatabase &db, std::optional<qint64> lookupId,
                                          std::optional<qint64> partyId, NameOf nameOf,
                                          RecordsOf recordsOf, AmountOf amountOf)
{
    PartyMovements<Record> read;
    if (lookupId) {
        read.lookedUp = true;
        // The id is set only after the name was read without an exception. If the lookup throws,
        // read.id stays empty, partyId below becomes empty too, and no rows are read for a party
        // that could not be confirmed.
        try {
            read.name = nameOf(db, *lookupId);
            read.id = lookupId;
        } catch (const std::exception &error) {
            read.lookupError = QString::fromUtf8(error.what());
        }
        partyId = read.id;
    }
    // Having no party is not an error here: the result is empty, with no rowsError.
    if (!partyId)
        return read;
    try {
        for (Record &r : recordsOf(db, *partyId)) {
            if (!r.active)
                continue;
            // The row is built before the record is moved away, since it copies fields from it.
            // Both vectors grow together, so index i in one describes the same line as index i in
            // the other.
            read.rows.push_back({r.date, r.invoice, r.qty, amountOf(r), r.paid});
            read.records.push_back(std::move(r));
        }
    } catch (const std::exception &error) {
        // An exception can come after some lines were added, so both vectors are emptied: a
        // partial list would show totals that are too low.
        read.records.clear();
        read.rows.clear();
        read.rowsError = QString::fromUtf8(error.what());
    }
    return read;
}

} // namespace

// Can be a template defined in this source file because its callers, the two load() methods, are
// here too, as is the full PartyMovements type that the header only declares.
template<class Record>
void MovementsController::showMovements(PartyMovements<Record> &read, std::vector<Record> &records,
                                        const char *lookupWarning, const char *rowsWarning)
{
    if (!read.lookupError.isEmpty())
        qWarning().noquote() << lookupWarning << read.lookupError;
    if (!read.rowsError.isEmpty())
        qWarning().noquote() << rowsWarning << read.rowsError;
    // Without a lookup the party was set before the load and must stay, so read.id, which is empty
    // in that case, is not applied. After a failed lookup the empty id and name do replace it.
    if (read.lookedUp)
        setParty(read.id, read.name);
    // The records go in before setRows(), because that emits changed() and a listener may then
    // read both.
    records = std::move(read.records);
    setRows(std::move(read.rows));
    setStatus(read.lookupError.isEmpty() && read.rowsError.isEmpty() ? St::success : St::failure);
}

void MovementsController::loadFailed(const std::exception &error)
{
    qWarning().noquote() << "Error loading movements:" << error.what();
    // Clears the rows and with them the totals, but leaves the party, so its name stays on the
    // screen.
    setRows({});
    setStatus(St::failure);
}

void ClientMovementsController::initClientMovements()
{
    const QVariantMap args = router_.arguments();
    const auto sale = recordArgument<Sale, SaleListItem>(args.value(QStringLiteral("sale")));
    const auto client = recordArgument<Client, Client>(args.value(QStringLiteral("client")));
    // Clears any earlier party first, so a sale's client shows no name until the lookup has
    // answered.
    setParty(std::nullopt, std::nullopt);
    // The client wins; a sale's client (when its row is gone: no party) is read with the rows.
    if (client)
        setParty(client->id, client->name);
    // A lookup is asked for only when there is a sale and no client. With a client, load() gets no
    // lookup id and uses the party just set.
    load(client || !sale ? std::nullopt : std::optional<qint64>(sale->clientid));
}

void ClientMovementsController::loadClientMovements()
{
    // Reloads for the party already held, including one that an earlier lookup found, so the name
    // is not read again.
    load(std::nullopt);
}

void ClientMovementsController::load(std::optional<qint64> lookupId)
{
    // Old records and rows are cleared together before the read starts, so one party's lines never
    // stand under another's name while it runs.
    sales_.clear();
    setRows({});
    using Read = PartyMovements<Sale>;
    startLoad<Read>(
        [lookupId, partyId = clientId()](AppDatabase &db) {
            return readPartyMovements<Sale>(
                db, lookupId, partyId, [](AppDatabase &d, qint64 id) { return d.clientNameById(id); },
                [](AppDatabase &d, qint64 id) { return d.salesOfClient(id); }, [](const Sale &s) { return s.price; });
        },
        [this](Read &read) {
            showMovements(read, sales_, "Error reading the sale's client:", "Error loading client movements:");
        },
        [this](const std::exception &error) { loadFailed(error); });
}

void ProviderMovementsController::initProviderMovements()
{
    const QVariantMap args = router_.arguments();
    const auto purchase = recordArgument<Purchase, PurchaseListItem>(args.value(QStringLiteral("purchase")));
    const auto provider = recordArgument<Provider, Provider>(args.value(QStringLiteral("provider")));
    setParty(std::nullopt, std::nullopt);
    // The provider wins; a purchase's provider is read with the rows.
    if (provider)
        setParty(provider->id, provider->name);
    // The same choice as for clients: only a purchase without a provider needs the lookup.
    load(provider || !purchase ? std::nullopt : std::optional<qint64>(purchase->providerid));
}

void ProviderMovementsController::loadProviderMovements()
{
    load(std::nullopt);
}

void ProviderMovementsController::load(std::optional<qint64> lookupId)
{
    purchases_.clear();
    setRows({});
    using Read = PartyMovements<Purchase>;
    // Works like the client load, except that the unit amount of a row is the purchase's cost
    // instead of a sale price.
    startLoad<Read>(
        [lookupId, partyId = providerId()](AppDatabase &db) {
            return readPartyMovements<Purchase>(
                db, lookupId, partyId, [](AppDatabase &d, qint64 id) { return d.providerNameById(id); },
                [](AppDatabase &d, qint64 id) { return d.purchasesOfProvider(id); },
                [](const Purchase &p) { return p.cost; });
        },
        [this](Read &read) {
            showMovements(read, purchases_, "Error reading the purchase's provider:",
                          "Error loading provider movements:");
        },
        [this](const std::exception &error) { loadFailed(error); });
}

} // namespace tolvane
