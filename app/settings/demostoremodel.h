#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// The five tiles of the demo store chooser: label key and chooser image, in the chooser's order.
class DemoStoreModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role { LabelRole = Qt::UserRole + 1, ImageRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace tolvane
