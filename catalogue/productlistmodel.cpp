/*
 * Serves the products grid by asking two callbacks, one for the number of rows and one for the
 * item at a row, and turning the item's fields into what the page shows. Nothing is cached here,
 * so a value is as fresh as the list behind the callbacks, and whoever changes that list must
 * reset the model around it.
 */
#include "catalogue/productlistmodel.h"

#include "app/core/moneytext.h"
#include "catalogue/imagefiles.h"

namespace tolvane {

ProductListModel::ProductListModel(RowAt rowAt, Count count, QObject *parent)
    : ResettingModel(parent), rowAt_(std::move(rowAt)), count_(std::move(count))
{
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : count_();
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count_())
        return {};
    // The pointer is used within this call only, since a later load or sort may replace the item.
    const ProductListItem *item = rowAt_(index.row());
    if (!item)
        return {};
    switch (role) {
    // Whole numbers shown go as texts: a number in QML may hold only 32 bits.
    case IdRole: return item->id;
    case Qt::DisplayRole:
    case NameRole: return item->name.value_or(QString());
    case BarcodeRole: return item->barcode.value_or(QString());
    case DescriptionRole: return item->description;
    case ImageRole: return item->image;
    case ImageSourceRole: return images::displaySource(item->image);
    case CategoryNameRole: return item->categoryName;
    case CostTextRole: return plainNumber(item->cost);
    // An absent figure reads as "0", here and in the two roles below.
    case PurchasedTextRole: return QString::number(item->purchased.value_or(0));
    case SoldTextRole: return QString::number(item->sold.value_or(0));
    case StockTextRole: return QString::number(item->stock.value_or(0));
    // The same test gives the table its lock cell in ProductsTableSource::cellAt; change both
    // together.
    case LockedRole: return item->id == 1;
    default: return {};
    }
}

QHash<int, QByteArray> ProductListModel::roleNames() const
{
    return {
        {IdRole, "productId"},
        {NameRole, "name"},
        {BarcodeRole, "barcode"},
        {DescriptionRole, "description"},
        {ImageRole, "image"},
        {ImageSourceRole, "imageSource"},
        {CategoryNameRole, "categoryName"},
        {CostTextRole, "costText"},
        {PurchasedTextRole, "purchasedText"},
        {SoldTextRole, "soldText"},
        {StockTextRole, "stockText"},
        {LockedRole, "locked"},
    };
}

} // namespace tolvane
