#include "pagedtablemodel.h"

#include <algorithm>

namespace tolvane {

PagedTableModel::PagedTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void PagedTableModel::setSourceModel(QAbstractItemModel *model)
{
    if (model == m_source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = model;
    m_page = 0;
    if (m_source) {
        // Any change of the source may move rows across pages: show the page afresh.
        connect(m_source, &QAbstractItemModel::modelReset, this, &PagedTableModel::sourceReset);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &PagedTableModel::sourceReset);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &PagedTableModel::sourceReset);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &PagedTableModel::sourceReset);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &PagedTableModel::sourceReset);
        connect(m_source, &QAbstractItemModel::columnsInserted, this, &PagedTableModel::sourceReset);
        connect(m_source, &QAbstractItemModel::columnsRemoved, this, &PagedTableModel::sourceReset);
        connect(m_source, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
            emit headerDataChanged(o, first, last);
        });
        connect(m_source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                    const int top = std::max(tl.row(), firstRow()) - firstRow();
                    const int bottom = std::min(br.row(), lastRow() - 1) - firstRow();
                    if (top <= bottom)
                        emit dataChanged(index(top, tl.column()), index(bottom, br.column()), roles);
                });
        connect(m_source, &QObject::destroyed, this, [this] { sourceReset(); });
    }
    endResetModel();
    emit sourceModelChanged();
    emit pagingChanged();
}

void PagedTableModel::sourceReset()
{
    beginResetModel();
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    endResetModel();
    emit pagingChanged();
}

void PagedTableModel::setRowsPerPage(int rows)
{
    rows = std::max(1, rows);
    if (rows == m_rowsPerPage)
        return;
    // Keep the first shown row on the new page.
    const int first = firstRow();
    beginResetModel();
    m_rowsPerPage = rows;
    m_page = first / rows;
    endResetModel();
    emit pagingChanged();
}

void PagedTableModel::setPage(int page)
{
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page)
        return;
    beginResetModel();
    m_page = page;
    endResetModel();
    emit pagingChanged();
}

int PagedTableModel::totalRows() const
{
    return m_source ? m_source->rowCount() : 0;
}

int PagedTableModel::pageCount() const
{
    const int total = totalRows();
    return total == 0 ? 1 : (total + m_rowsPerPage - 1) / m_rowsPerPage;
}

int PagedTableModel::firstRow() const
{
    return std::min(m_page * m_rowsPerPage, totalRows());
}

int PagedTableModel::lastRow() const
{
    return std::min(firstRow() + m_rowsPerPage, totalRows());
}

QString PagedTableModel::rangeText() const
{
    const int total = totalRows();
    const int from = total == 0 ? 0 : firstRow() + 1;
    return QStringLiteral("%1–%2 of %3").arg(from).arg(lastRow()).arg(total);
}

int PagedTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lastRow() - firstRow();
}

int PagedTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->columnCount();
}

QVariant PagedTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= rowCount())
        return {};
    return m_source->data(m_source->index(firstRow() + index.row(), index.column()), role);
}

QVariant PagedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_source)
        return {};
    if (orientation == Qt::Vertical)
        return m_source->headerData(firstRow() + section, orientation, role);
    return m_source->headerData(section, orientation, role);
}

QHash<int, QByteArray> PagedTableModel::roleNames() const
{
    return m_source ? m_source->roleNames() : QAbstractTableModel::roleNames();
}

} // namespace tolvane
