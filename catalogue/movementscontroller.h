#pragma once

#include "app/core/pagecontroller.h"
#include "database/records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tolvane {

// One line of the movements table: a purchases or a sales row of the product.
struct Movement
{
    bool isPurchase = false;
    QDateTime date;
    QString invoice;
    qint64 paid = 0;
    qint64 qty = 0;
};

class MovementListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProductMovementsController")

public:
    enum Roles { DateRole = Qt::UserRole + 1, InvoiceRole, PaidRole, PurchaseRole, SaleRole, KindRole };

    explicit MovementListModel(const std::vector<Movement> &rows, QObject *parent = nullptr)
        : QAbstractListModel(parent), rows_(rows)
    {
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const std::vector<Movement> &rows_;
};

// "/itemmovement" with {"product"}, {"purchase"} or {"sale"}: the product's purchases and
// sales and the stock that follows from them. Only active rows count, as on the products list,
// so an edited sale (its old rows deactivated) is not counted twice.
class ProductMovementsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QString productName READ productName NOTIFY changed)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY changed)
    // Whole numbers reach QML as texts: a number there may hold only 32 bits.
    Q_PROPERTY(QString initQtyText READ initQtyText NOTIFY changed)
    Q_PROPERTY(QString purchasedText READ purchasedText NOTIFY changed)
    Q_PROPERTY(QString soldText READ soldText NOTIFY changed)
    Q_PROPERTY(QString stockText READ stockText NOTIFY changed)
    Q_PROPERTY(tolvane::MovementListModel *movements READ movements CONSTANT)

public:
    explicit ProductMovementsController(const Services &services, QObject *parent = nullptr);
    ~ProductMovementsController() override { releaseInBackground(rows_); }

    void onInit();
    // The arguments given directly: the product wins, then the purchase, then the sale.
    void initWith(const std::optional<Product> &product, const std::optional<Purchase> &purchase,
                  const std::optional<Sale> &sale);

    std::optional<qint64> productId() const { return productId_; }
    // "Product" when the name is unknown.
    QString productName() const { return productName_.value_or(QStringLiteral("Product")); }
    QString imageSource() const;
    qint64 initQty() const { return initQty_; }
    qint64 purchased() const { return purchased_; }
    qint64 sold() const { return sold_; }
    qint64 stock() const { return stock_; }
    QString initQtyText() const { return QString::number(initQty_); }
    QString purchasedText() const { return QString::number(purchased_); }
    QString soldText() const { return QString::number(sold_); }
    QString stockText() const { return QString::number(stock_); }
    MovementListModel *movements() { return &model_; }
    const std::vector<Movement> &rows() const { return rows_; }

    // The product's purchases and sales, read on the database's thread.
    void loadProductMovements();

    // Chip texts: the translation key of a payment code ("1" cash, "2" card, "3" other, any other
    // pending), and of a kind ("sale", "purchase", else "unknown").
    Q_INVOKABLE static QString paymentChip(const QString &code);
    Q_INVOKABLE static bool paymentChipIsPending(const QString &code);
    Q_INVOKABLE static QString movementKindChip(const QString &kind);
    // The details dialog's title and text.
    Q_INVOKABLE static QString movementDetailsTitle(const QString &kindText);
    Q_INVOKABLE static QString movementDetailsText(const QString &invoice);

private:
    // With `readProduct` the product's name, picture and first quantity are read first.
    void load(bool readProduct);

    std::optional<qint64> productId_;
    std::optional<QString> productName_;
    std::optional<QString> productImage_;
    qint64 initQty_ = 0, purchased_ = 0, sold_ = 0, stock_ = 0;
    std::vector<Movement> rows_;
    MovementListModel model_;
};

} // namespace tolvane
