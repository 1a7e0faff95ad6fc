#pragma once

#include "app/controls/resettingmodel.h"
#include "database/listitems.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace tolvane {

// Rows of the products grid over rows the controller keeps: `rowAt(i)` gives the
// i-th shown item, `count()` how many there are. Nothing is copied; the controller resets the
// model when its rows change.
class ProductListModel : public ResettingModel<QAbstractListModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProductsController")

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        NameRole,
        BarcodeRole,
        DescriptionRole,
        ImageRole,
        ImageSourceRole,
        CategoryNameRole,
        CostTextRole,
        PurchasedTextRole,
        SoldTextRole,
        StockTextRole,
        LockedRole,
    };

    using RowAt = std::function<const ProductListItem *(int)>;
    using Count = std::function<int()>;

    ProductListModel(RowAt rowAt, Count count, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    RowAt rowAt_;
    Count count_;
};

} // namespace tolvane
