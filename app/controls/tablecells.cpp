#include "app/controls/tablecells.h"

namespace tolvane {

QHash<int, QByteArray> cell::roleNames()
{
    return {
        {Qt::DisplayRole, "display"},
        {Kind, "kind"},
        {Text, "text"},
        {Second, "second"},
        {Tooltip, "tooltip"},
        {Color, "color"},
        {Align, "align"},
        {Bold, "bold"},
        {Glyph, "glyph"},
        {Sortable, "sortable"},
        {SortIndicator, "sortIndicator"},
        {Share, "share"},
        {Translate, "translate"},
        {Action, "action"},
        {DialogText, "dialogText"},
    };
}

QVariant cell::value(const QVariantMap &c, int role)
{
    static const QHash<int, QByteArray> names = roleNames();
    if (role == Qt::DisplayRole)
        role = Text;
    return c.value(QString::fromLatin1(names.value(role)));
}

QVariant cell::header(const Column &column, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Text: return QString::fromLatin1(column.title);
    case Translate: return column.translate;
    case Sortable: return *column.sortKey != 0;
    case Share: return column.share;
    case Action: return QString::fromLatin1(column.sortKey);
    }
    return {};
}

LayoutTableSource::LayoutTableSource(int wideColumns, std::vector<int> narrowColumns, QObject *parent)
    : QAbstractTableModel(parent)
    , wideColumns_(wideColumns)
    , narrowColumns_(std::move(narrowColumns))
{
}

void LayoutTableSource::setWide(bool wide)
{
    if (wide == wide_)
        return;
    beginResetModel();
    wide_ = wide;
    endResetModel();
}

int LayoutTableSource::wideColumn(int column) const
{
    if (wide_)
        return column >= 0 && column < wideColumns_ ? column : -1;
    return column >= 0 && column < int(narrowColumns_.size()) ? narrowColumns_[size_t(column)] : -1;
}

int LayoutTableSource::shownColumn(int wideColumn) const
{
    if (wide_)
        return wideColumn >= 0 && wideColumn < wideColumns_ ? wideColumn : -1;
    for (size_t i = 0; i < narrowColumns_.size(); ++i) {
        if (narrowColumns_[i] == wideColumn)
            return int(i);
    }
    return -1;
}

void LayoutTableSource::reset(const std::function<void()> &change)
{
    beginResetModel();
    if (change)
        change();
    endResetModel();
}

void LayoutTableSource::headerChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int LayoutTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (wide_ ? wideColumns_ : int(narrowColumns_.size()));
}

QVariant LayoutTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return cell::value(cellAt(index.row(), wideColumn(index.column())), role);
}

} // namespace tolvane
