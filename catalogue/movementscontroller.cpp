#include "catalogue/movementscontroller.h"

#include "app/core/moneytext.h"
#include "app/core/router.h"
#include "catalogue/imagefiles.h"
#include "database/appdatabase.h"

#include <QDebug>

namespace tolvane {

QVariant MovementListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const Movement &m = rows_[size_t(index.row())];
    const QString dash = QStringLiteral("-");
    switch (role) {
    case DateRole: return formatDate(m.date, QStringLiteral("dd-MM-yy"));
    case InvoiceRole: return m.invoice;
    case PaidRole: return QString::number(m.paid);
    case PurchaseRole: return m.isPurchase ? QString::number(m.qty) : dash;
    case SaleRole: return m.isPurchase ? dash : QString::number(m.qty);
    case KindRole: return m.isPurchase ? QStringLiteral("purchase") : QStringLiteral("sale");
    default: return {};
    }
}

QHash<int, QByteArray> MovementListModel::roleNames() const
{
    return {{DateRole, "dateText"}, {InvoiceRole, "invoice"}, {PaidRole, "paidCode"},
            {PurchaseRole, "purchaseText"}, {SaleRole, "saleText"}, {KindRole, "kind"}};
}

ProductMovementsController::ProductMovementsController(const Services &services, QObject *parent)
    : PageController(services, parent), model_(rows_)
{
}

void ProductMovementsController::onInit()
{
    const QVariantMap args = router_.arguments();
    const auto take = [&](const char *key, auto type) -> std::optional<decltype(type)> {
        const QVariant v = args.value(QLatin1String(key));
        if (v.isValid() && v.canConvert<decltype(type)>())
            return v.value<decltype(type)>();
        return std::nullopt;
    };
    initWith(take("product", Product{}), take("purchase", Purchase{}), take("sale", Sale{}));
}

void ProductMovementsController::initWith(const std::optional<Product> &product,
                                          const std::optional<Purchase> &purchase, const std::optional<Sale> &sale)
{
    try {
        if (product) {
            productId_ = product->id;
            productName_ = product->name;
            productImage_ = product->image;
            initQty_ = product->initQty;
        } else {
            if (purchase)
                productId_ = purchase->productid;
            else if (sale)
                productId_ = sale->productid;
            else
                return;
            // The row may be gone: the page then shows "Product", the placeholder and the rows.
            if (const auto row = db_.findProductById(*productId_)) {
                productName_ = row->name;
                productImage_ = row->image;
                initQty_ = row->initQty;
            }
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error reading the product of the movements:" << error.what();
    }
    emit changed();
    loadProductMovements();
}

QString ProductMovementsController::imageSource() const
{
    return images::displaySource(productImage_.value_or(QString()));
}

void ProductMovementsController::loadProductMovements()
{
    if (!productId_)
        return;
    std::vector<Movement> rows;
    qint64 purchased = 0, sold = 0;
    try {
        const std::vector<Sale> sales = db_.salesOfProduct(*productId_);
        const std::vector<Purchase> purchases = db_.purchasesOfProduct(*productId_);
        for (const Purchase &p : purchases) {
            if (!p.active)
                continue;
            rows.push_back({true, p.date, p.invoice, p.paid, p.qty});
            purchased += p.qty;
        }
        for (const Sale &s : sales) {
            if (!s.active)
                continue;
            rows.push_back({false, s.date, s.invoice, s.paid, s.qty});
            sold += s.qty;
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error loading product movements:" << error.what();
    }
    rows_ = std::move(rows);
    purchased_ = purchased;
    sold_ = sold;
    stock_ = initQty_ + purchased_ - sold_;
    model_.reset();
    emit changed();
}

QString ProductMovementsController::paymentChip(const QString &code)
{
    const auto is = [&code](PaymentCode known) { return code == QString::number(codeOf(known)); };
    if (is(PaymentCode::Cash))
        return QStringLiteral("paid_cash");
    if (is(PaymentCode::Card))
        return QStringLiteral("paid_card");
    if (is(PaymentCode::Return))
        return QStringLiteral("other");
    return QStringLiteral("pending");
}

bool ProductMovementsController::paymentChipIsPending(const QString &code)
{
    return paymentChip(code) == QLatin1String("pending");
}

QString ProductMovementsController::movementKindChip(const QString &kind)
{
    if (kind == QLatin1String("sale") || kind == QLatin1String("purchase"))
        return kind;
    return QStringLiteral("unknown");
}

QString ProductMovementsController::movementDetailsTitle(const QString &kindText)
{
    return QStringLiteral("Detalles de ") + kindText;
}

QString ProductMovementsController::movementDetailsText(const QString &invoice)
{
    return QStringLiteral("Más información sobre la factura: ") + invoice;
}

} // namespace tolvane
