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

void MovementsTableSource::reset(const std::function<void()> &change)
{
    beginResetModel();
    if (change)
        change();
    endResetModel();
}

int MovementsTableSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : controller_.rowCount();
}

int MovementsTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant MovementsTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MovementRow &r = controller_.rows()[size_t(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole || role == cell::Text) {
        switch (column) {
        case 0: return formatDate(r.date, QStringLiteral("dd-MM-yy"));
        case 1: return r.invoice;
        case 2: return QString::number(r.qty);
        case 3: return fixed2(r.amount);
        case 4: return fixed2(double(r.qty) * r.amount);
        }
        return QString();
    }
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
    source_.reset([&] { rows_ = std::move(rows); });
    totals_ = movementTotals(rows_);
    emit changed();
}

void ClientMovementsController::initClientMovements()
{
    const QVariantMap args = router_.arguments();
    const auto sale = recordArgument<Sale, SaleListItem>(args.value(QStringLiteral("sale")));
    const auto client = recordArgument<Client, Client>(args.value(QStringLiteral("client")));
    std::optional<qint64> id;
    std::optional<QString> name;
    if (sale) {
        // A sale whose client row is gone shows no party.
        try {
            name = db_.clientNameById(sale->clientid);
            id = sale->clientid;
        } catch (const std::exception &error) {
            qWarning().noquote() << "Error reading the sale's client:" << error.what();
        }
    }
    if (client) {
        id = client->id;
        name = client->name;
    }
    setParty(id, name);
    loadClientMovements();
}

void ClientMovementsController::loadClientMovements()
{
    sales_.clear();
    std::vector<MovementRow> rows;
    if (clientId()) {
        try {
            for (const Sale &s : db_.salesOfClient(*clientId())) {
                if (!s.active)
                    continue;
                sales_.push_back(s);
                rows.push_back({s.date, s.invoice, s.qty, s.price, s.paid});
            }
        } catch (const std::exception &error) {
            qWarning().noquote() << "Error loading client movements:" << error.what();
            sales_.clear();
            rows.clear();
        }
    }
    setRows(std::move(rows));
}

void ProviderMovementsController::initProviderMovements()
{
    const QVariantMap args = router_.arguments();
    const auto purchase = recordArgument<Purchase, PurchaseListItem>(args.value(QStringLiteral("purchase")));
    const auto provider = recordArgument<Provider, Provider>(args.value(QStringLiteral("provider")));
    std::optional<qint64> id;
    std::optional<QString> name;
    if (purchase) {
        try {
            name = db_.providerNameById(purchase->providerid);
            id = purchase->providerid;
        } catch (const std::exception &error) {
            qWarning().noquote() << "Error reading the purchase's provider:" << error.what();
        }
    }
    if (provider) {
        id = provider->id;
        name = provider->name;
    }
    setParty(id, name);
    loadProviderMovements();
}

void ProviderMovementsController::loadProviderMovements()
{
    purchases_.clear();
    std::vector<MovementRow> rows;
    if (providerId()) {
        try {
            for (const Purchase &p : db_.purchasesOfProvider(*providerId())) {
                if (!p.active)
                    continue;
                purchases_.push_back(p);
                rows.push_back({p.date, p.invoice, p.qty, p.cost, p.paid});
            }
        } catch (const std::exception &error) {
            qWarning().noquote() << "Error loading provider movements:" << error.what();
            purchases_.clear();
            rows.clear();
        }
    }
    setRows(std::move(rows));
}

} // namespace tolvane
