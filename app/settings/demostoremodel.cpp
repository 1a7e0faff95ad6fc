/*
 * Shows the table of demo stores to QML as a flat list, reading demoStores() at each call and
 * keeping no copy.
 */
#include "app/settings/demostoremodel.h"

#include "database/demostores.h"

namespace tolvane {

int DemoStoreModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(demoStores().size());
}

QVariant DemoStoreModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(demoStores().size()))
        return {};
    const DemoStore &store = demoStores().at(index.row());
    switch (role) {
    // The label goes out untranslated, as a key; whoever shows it has to look it up.
    case LabelRole: return store.label;
    // The chooser images are built in under their asset path.
    case ImageRole: return QStringLiteral("qrc:/") + store.chooserImage;
    default: return {};
    }
}

QHash<int, QByteArray> DemoStoreModel::roleNames() const
{
    return {{LabelRole, "label"}, {ImageRole, "image"}};
}

} // namespace tolvane
