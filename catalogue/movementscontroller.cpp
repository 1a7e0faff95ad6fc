/*
 * Loads one product's purchases and sales, adds them up and shows them as table rows with the
 * resulting stock. The page's arguments settle the product id, a background read gathers rows and
 * totals into one struct, and the finished callback moves them into the controller. The list model
 * keeps no rows of its own: it reads the controller's vector by reference, so each replacement of
 * that vector is followed by a model reset. The static functions at the end turn codes and kinds
 * into texts for the page.
 */
#include "catalogue/movementscontroller.h"

#include "app/core/moneytext.h"
#include "app/core/router.h"
#include "catalogue/imagefiles.h"
#include "database/appdatabase.h"

#include <QDebug>

namespace tolvane {

// A quantity fills one of two columns and the other gets a dash: a sale of 3 gives "-" for the
// purchase and "3" for the sale. An invalid index or unknown role gives an empty variant.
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

// model_ keeps a reference to rows_, so rows_ must stay declared before it and live at least as
// long.
ProductMovementsController::ProductMovementsController(const Services &services, QObject *parent)
    : PageController(services, parent), model_(rows_)
{
}

void ProductMovementsController::onInit()
{
    const QVariantMap args = router_.arguments();
    // The second parameter serves only for its type; its value is never used. A key that is
    // absent, or holds something that cannot be converted, gives nothing.
    const auto take = [&](const char *key, auto type) -> std::optional<decltype(type)> {
        const QVariant v = args.value(QLatin1String(key));
        if (v.isValid() && v.canConvert<decltype(type)>())
            return v.value<decltype(type)>();
        return std::nullopt;
    };
    initWith(take("product", Product{}), take("purchase", Purchase{}), take("sale", Sale{}));
}

namespace {

// The load's work: the product when only its id was given (it may be gone), then its active
// purchases and sales.
struct MovementsRead
{
    bool productRead = false;
    std::optional<Product> product;
    std::vector<Movement> rows;
    qint64 purchased = 0;
    qint64 sold = 0;
};

// Purchases come first, then sales, each in the order the database gave them; the two are not
// merged by date.
MovementsRead readMovements(AppDatabase &db, qint64 productId, bool readProduct)
{
    MovementsRead out;
    if (readProduct) {
        // A failed product read is only logged, so the movements can still be shown. An error from
        // the sales or purchases reads below is not caught here and ends the load as a failure.
        try {
            out.product = db.findProductById(productId);
        } catch (const std::exception &error) {
            qWarning().noquote() << "Error reading the product of the movements:" << error.what();
        }
        out.productRead = true;
    }
    const std::vector<Sale> sales = db.salesOfProduct(productId);
    const std::vector<Purchase> purchases = db.purchasesOfProduct(productId);
    for (const Purchase &p : purchases) {
        // Skipping here keeps an inactive row out of both the list and the total, so the two
        // agree.
        if (!p.active)
            continue;
        out.rows.push_back({true, p.date, p.invoice, p.paid, p.qty});
        out.purchased += p.qty;
    }
    for (const Sale &s : sales) {
        if (!s.active)
            continue;
        out.rows.push_back({false, s.date, s.invoice, s.paid, s.qty});
        out.sold += s.qty;
    }
    return out;
}

} // namespace

// A whole product already brings its name, picture and first quantity, so only the movements are
// read. A purchase or sale brings just the product id, and the rest is read with them. With none
// of the three, productId_ stays empty and nothing loads.
void ProductMovementsController::initWith(const std::optional<Product> &product,
                                          const std::optional<Purchase> &purchase, const std::optional<Sale> &sale)
{
    if (product) {
        productId_ = product->id;
        productName_ = product->name;
        productImage_ = product->image;
        initQty_ = product->initQty;
        emit changed();
        load(false);
        return;
    }
    if (purchase)
        productId_ = purchase->productid;
    else if (sale)
        productId_ = sale->productid;
    else
        return;
    emit changed();
    load(true);
}

QString ProductMovementsController::imageSource() const
{
    return images::displaySource(productImage_.value_or(QString()));
}

void ProductMovementsController::loadProductMovements()
{
    load(false);
}

void ProductMovementsController::load(bool readProduct)
{
    if (!productId_)
        return;
    const qint64 id = *productId_;
    // Shared by success and failure, so rows, totals and stock change together before the page is
    // told.
    const auto show = [this](std::vector<Movement> rows, qint64 purchased, qint64 sold) {
        rows_ = std::move(rows);
        purchased_ = purchased;
        sold_ = sold;
        // With a first quantity of 10, 5 purchased and 3 sold, the stock is 12.
        stock_ = initQty_ + purchased_ - sold_;
        model_.reset();
        emit changed();
    };
    startLoad<MovementsRead>(
        [id, readProduct](AppDatabase &db) { return readMovements(db, id, readProduct); },
        [this, show](MovementsRead &read) {
            // The row may be gone: the page then shows "Product", the placeholder and the rows.
            if (read.product) {
                // These are set before show runs, because the stock it works out starts from
                // initQty_.
                productName_ = read.product->name;
                productImage_ = read.product->image;
                initQty_ = read.product->initQty;
            }
            setStatus(St::success);
            show(std::move(read.rows), read.purchased, read.sold);
        },
        [this, show](const std::exception &error) {
            qWarning().noquote() << "Error loading product movements:" << error.what();
            setStatus(St::failure);
            // A failed load empties the table and both totals, which leaves the stock equal to the
            // first quantity.
            show({}, 0, 0);
        });
}

// The code comes as the decimal text that PaidRole gives, so it is compared as text: "1" matches a
// code of 1, "01" matches none and falls through to pending.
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

// The accepted words are the ones KindRole hands out, and they serve unchanged as translation
// keys.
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
