#pragma once

#include "app/controls/resettingmodel.h"
#include "app/controls/tablecells.h"
#include "database/records.h"
#include "app/core/pagecontroller.h"

#include <QAbstractTableModel>

#include <optional>
#include <functional>
#include <vector>

namespace tolvane {

// One sold or bought line of a party: its unit amount is the sale price or the purchase cost.
struct MovementRow
{
    QDateTime date;
    QString invoice;
    qint64 qty = 0;
    double amount = 0;
    qint64 paid = 0;
};

// The three figures over a party's rows: all of them, code 1 and code 0.
struct MovementTotals
{
    double total = 0;
    double paid = 0;
    double pending = 0;
};
MovementTotals movementTotals(const std::vector<MovementRow> &rows);

class MovementsController;
template<class Record>
struct PartyMovements;

// The movements table: date, invoice, quantity, unit amount, line total, payment state.
class MovementsTableSource : public ResettingModel<QAbstractTableModel>
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    MovementsTableSource(MovementsController &controller, bool sales);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    MovementsController &controller_;
    bool sales_;
};
using ClientMovementsTable = MovementsTableSource;
using ProviderMovementsTable = MovementsTableSource;
using ClientMovementsTableSource = MovementsTableSource;
using ProviderMovementsTableSource = MovementsTableSource;

// What the shop sold to one client or bought from one provider. Only active rows count: an
// edited sale leaves its old lines inactive, and they must not count twice.
class MovementsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString partyName READ partyName NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString paidText READ paidText NOTIFY changed)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *table READ table CONSTANT)

public:
    MovementsController(bool sales, const Services &services, QObject *parent = nullptr);
    ~MovementsController() override { releaseInBackground(rows_); }

    QString partyName() const { return partyName_.value_or(QString()); }
    std::optional<qint64> partyId() const { return partyId_; }
    QString totalText() const;
    QString paidText() const;
    QString pendingText() const;
    const MovementTotals &totals() const { return totals_; }
    int rowCount() const { return int(rows_.size()); }
    const std::vector<MovementRow> &rows() const { return rows_; }
    QAbstractItemModel *table() { return &source_; }

protected:
    void setParty(std::optional<qint64> id, std::optional<QString> name);
    void setRows(std::vector<MovementRow> rows);
    // A load's reply: the party when it was looked up, the rows and their records, the status.
    template<class Record>
    void showMovements(PartyMovements<Record> &read, std::vector<Record> &records, const char *lookupWarning,
                       const char *rowsWarning);
    void loadFailed(const std::exception &error);

private:
    std::optional<qint64> partyId_;
    std::optional<QString> partyName_;
    std::vector<MovementRow> rows_;
    MovementTotals totals_;
    MovementsTableSource source_;
};

// Route "/clientMovement" with {"client": a Client} or {"sale": a Sale}; the client wins.
class ClientMovementsController : public tolvane::MovementsController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit ClientMovementsController(const Services &services, QObject *parent = nullptr)
        : MovementsController(true, services, parent) {}
    ~ClientMovementsController() override { releaseInBackground(sales_); }
    void onInit() { initClientMovements(); }
    void initClientMovements();
    Q_INVOKABLE void loadClientMovements();
    std::optional<qint64> clientId() const { return partyId(); }
    QString clientName() const { return partyName(); }
    const std::vector<Sale> &sales() const { return sales_; }

private:
    // `lookupId`: the client whose name is read with the rows (a sale's); none keeps the party.
    void load(std::optional<qint64> lookupId);
    std::vector<Sale> sales_;
};

// Route "/providerMovement" with {"provider": a Provider} or {"purchase": a Purchase}; the
// provider wins.
class ProviderMovementsController : public tolvane::MovementsController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit ProviderMovementsController(const Services &services, QObject *parent = nullptr)
        : MovementsController(false, services, parent) {}
    ~ProviderMovementsController() override { releaseInBackground(purchases_); }
    void onInit() { initProviderMovements(); }
    void initProviderMovements();
    Q_INVOKABLE void loadProviderMovements();
    std::optional<qint64> providerId() const { return partyId(); }
    QString providerName() const { return partyName(); }
    const std::vector<Purchase> &purchases() const { return purchases_; }

private:
    // `lookupId`: the provider whose name is read with the rows (a purchase's); none keeps the party.
    void load(std::optional<qint64> lookupId);
    std::vector<Purchase> purchases_;
};

} // namespace tolvane
