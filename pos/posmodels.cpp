/*
 * Exposes product and cart vectors held elsewhere to QML as flat lists, formatting texts and
 * picture URLs when a view asks for a role. Neither model copies the rows: the product model keeps
 * a pointer and a row count, the cart model a reference and the ids it last announced. The vectors
 * must therefore outlive the models' use of them, and a change to one has to be followed by
 * setProducts or refresh, since views learn of it from the signals sent there.
 */
#include "pos/posmodels.h"

#include "app/core/imagesource.h"
#include "app/core/moneytext.h"

#include <algorithm>

namespace tolvane {

QUrl productImageUrl(const QString &image)
{
    return QUrl(images::displaySource(image));
}

QUrl productImageFileUrl(const QString &image)
{
    // A row stored without a picture has no file to show.
    if (image.isEmpty() || image == images::noImage)
        return {};
    return productImageUrl(image);
}

// A 20-character name stays whole, while one of 21 becomes 15 plus three dots, 18 in all.
QString tileName(const std::optional<QString> &name)
{
    const QString shown = name.value_or(QString());
    return shown.size() > 20 ? shown.left(15) + QStringLiteral("...") : shown;
}

PosProductModel::PosProductModel(int limit, QObject *parent)
    : QAbstractListModel(parent), limit_(limit)
{
}

// Call this again after the list's contents change, even with the same pointer: the row count is
// taken here and kept, and the reset makes views read their rows anew. Null gives zero rows.
void PosProductModel::setProducts(const std::vector<ProductListItem> *products)
{
    beginResetModel();
    products_ = products;
    const int all = products_ ? int(products_->size()) : 0;
    const int before = rows_;
    rows_ = limit_ < 0 ? all : std::min(all, limit_);
    endResetModel();
    if (rows_ != before)
        emit countChanged();
}

int PosProductModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant PosProductModel::data(const QModelIndex &index, int role) const
{
    // The list is the controller's: never read past its end, whatever the views were told.
    if (!products_ || !index.isValid() || index.row() >= rows_ || size_t(index.row()) >= products_->size())
        return {};
    const ProductListItem &p = (*products_)[size_t(index.row())];
    const qint64 stock = p.stock.value_or(0);
    switch (role) {
    case IdRole: return p.id;
    case NameRole: return p.name.value_or(QString());
    case TileNameRole: return tileName(p.name);
    case DescriptionRole: return p.description;
    case BarcodeRole: return p.barcode.value_or(QString());
    case ImageRole: return productImageUrl(p.image);
    case ImageFileRole: return productImageFileUrl(p.image);
    case PriceTextRole: return plainNumber(p.price);
    // As text: a QML int is 32 bits, the stock is not.
    case StockTextRole: return QString::number(stock);
    // A missing stock was taken as 0 above, so it counts as low too; 4 is low, 5 is not.
    case LowStockRole: return stock < 5;
    default: return {};
    }
}

QHash<int, QByteArray> PosProductModel::roleNames() const
{
    return {
        {IdRole, "productId"},
        {NameRole, "name"},
        {TileNameRole, "tileName"},
        {DescriptionRole, "description"},
        {BarcodeRole, "barcode"},
        {ImageRole, "image"},
        {ImageFileRole, "imageFile"},
        {PriceTextRole, "priceText"},
        {StockTextRole, "stockText"},
        {LowStockRole, "lowStock"},
    };
}

CartModel::CartModel(const std::vector<CartLine> &cart, QObject *parent)
    : QAbstractListModel(parent), cart_(cart)
{
}

void CartModel::refresh()
{
    // Rows that stay keep their delegates, so a price being typed keeps its focus; lines only
    // added at the end are inserted, any other change of the lines resets the rows.
    std::vector<qint64> ids;
    ids.reserve(cart_.size());
    for (const CartLine &line : cart_)
        ids.push_back(line.product.id);
    // With ids 4, 7 shown, a cart of 4, 7, 9 keeps the prefix and inserts row 2; a cart of 7 alone
    // resets. The size test comes first so that std::equal never reads past a shorter new list.
    const bool keepsPrefix = ids.size() >= ids_.size() && std::equal(ids_.begin(), ids_.end(), ids.begin());
    const int before = int(ids_.size());
    if (!keepsPrefix) {
        beginResetModel();
        ids_ = std::move(ids);
        endResetModel();
    } else {
        if (ids.size() > ids_.size()) {
            beginInsertRows({}, before, int(ids.size()) - 1);
            ids_ = std::move(ids);
            endInsertRows();
        }
        // Inserted rows are read fresh, so only those shown before need this.
        if (before > 0)
            emit dataChanged(index(0), index(before - 1), {QuantityTextRole, LineTotalRole});
    }
    if (int(ids_.size()) != before)
        emit countChanged();
}

int CartModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ids_.size());
}

QVariant CartModel::data(const QModelIndex &index, int role) const
{
    // The cart can shrink before refresh runs, so a row has to exist both in the announced ids and
    // in the cart itself.
    if (!index.isValid() || size_t(index.row()) >= ids_.size() || size_t(index.row()) >= cart_.size())
        return {};
    const CartLine &line = cart_[size_t(index.row())];
    switch (role) {
    case NameRole: return line.product.name.value_or(QString());
    case ImageRole: return productImageUrl(line.product.image);
    // The line keeps its share in owning the field; the view gets a bare pointer.
    case PriceFieldRole: return QVariant::fromValue(static_cast<QObject *>(line.priceField.get()));
    case QuantityTextRole: return QString::number(line.quantity);
    case LineTotalRole: return fixed2(double(line.quantity) * line.price);
    case ProductIdRole: return line.product.id;
    default: return {};
    }
}

QHash<int, QByteArray> CartModel::roleNames() const
{
    return {
        {NameRole, "name"},
        {ImageRole, "image"},
        {PriceFieldRole, "priceField"},
        {QuantityTextRole, "quantityText"},
        {LineTotalRole, "lineTotal"},
        {ProductIdRole, "productId"},
    };
}

} // namespace tolvane
