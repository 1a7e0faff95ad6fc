#pragma once

// The lists of the point of sale as QML sees them: the products of the grid and the strip, and
// the cart lines. Texts shown on a tile or a line are built here.

#include "pos/poscontroller.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// What a tile shows of a stored image: images::displaySource, as every screen shows pictures.
QUrl productImageUrl(const QString &image);
// The product's image file itself, empty when it has none (the details dialog shows nothing).
QUrl productImageFileUrl(const QString &image);
// A name longer than 20 characters shows its first 15 and "...".
QString tileName(const std::optional<QString> &name);

class PosProductModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the point of sale")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        TileNameRole,
        DescriptionRole,
        BarcodeRole,
        ImageRole,
        ImageFileRole,
        PriceTextRole,
        StockTextRole,
        LowStockRole,
    };

    // `limit` < 0 shows every product.
    explicit PosProductModel(int limit, QObject *parent = nullptr);

    void setProducts(const std::vector<ProductListItem> *products);
    int count() const { return rowCount(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    const std::vector<ProductListItem> *products_ = nullptr;
    int limit_;
    int rows_ = 0;
};

class CartModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the point of sale")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        ImageRole,
        PriceFieldRole,
        QuantityTextRole,
        LineTotalRole,
        ProductIdRole,
    };

    explicit CartModel(const std::vector<CartLine> &cart, QObject *parent = nullptr);

    // The cart changed: lines added, removed or counted again.
    void refresh();
    int count() const { return rowCount(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    const std::vector<CartLine> &cart_;
    std::vector<qint64> ids_;   // product ids of the rows shown
};

} // namespace tolvane
