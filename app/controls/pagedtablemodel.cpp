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
    m_sourceChanging = 0;
    if (m_source) {
        // Any change of rows or columns may move rows across pages: the page is shown afresh.
        // The reset is announced when the source announces its change, while this model still
        // answers the old rows, and ends when the source's change is done.
        const auto about = [this] { sourceAboutToChange(); };
        const auto done = [this] { sourceChanged(); };
        connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, about);
        connect(m_source, &QAbstractItemModel::modelReset, this, done);
        connect(m_source, &QAbstractItemModel::layoutAboutToBeChanged, this, about);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, done);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this, about);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, done);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this, about);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, done);
        connect(m_source, &QAbstractItemModel::rowsAboutToBeMoved, this, about);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, done);
        connect(m_source, &QAbstractItemModel::columnsAboutToBeInserted, this, about);
        connect(m_source, &QAbstractItemModel::columnsInserted, this, done);
        connect(m_source, &QAbstractItemModel::columnsAboutToBeRemoved, this, about);
        connect(m_source, &QAbstractItemModel::columnsRemoved, this, done);
        connect(m_source, &QAbstractItemModel::columnsAboutToBeMoved, this, about);
        connect(m_source, &QAbstractItemModel::columnsMoved, this, done);
        connect(m_source, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
            emit headerDataChanged(o, first, last);
        });
        connect(m_source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                    if (m_sourceChanging > 0)
                        return;   // the reset under way shows it
                    const int top = std::max(tl.row(), firstRow()) - firstRow();
                    const int bottom = std::min(br.row(), lastRow() - 1) - firstRow();
                    if (top <= bottom)
                        emit dataChanged(index(top, tl.column()), index(bottom, br.column()), roles);
                });
        // The pointer is already cleared when `destroyed` comes: the rows went with the source.
        connect(m_source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_sourceChanging = 0;
            m_page = 0;
            endResetModel();
            emit pagingChanged();
        });
    }
    endResetModel();
    emit sourceModelChanged();
    emit pagingChanged();
}

void PagedTableModel::sourceAboutToChange()
{
    if (m_sourceChanging++ == 0)
        beginResetModel();
}

void PagedTableModel::sourceChanged()
{
    // A source that says "done" without "about to" (a reset told after the fact) still resets.
    if (m_sourceChanging == 0)
        beginResetModel();
    else if (--m_sourceChanging > 0)
        return;
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    endResetModel();
    emit pagingChanged();
}

template<class Change>
void PagedTableModel::changePaging(Change change)
{
    // Within a change of the source, its reset shows the new page too.
    if (m_sourceChanging > 0) {
        change();
        return;
    }
    beginResetModel();
    change();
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
    changePaging([&] {
        m_rowsPerPage = rows;
        m_page = first / rows;
    });
}

void PagedTableModel::setPage(int page)
{
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page)
        return;
    changePaging([&] { m_page = page; });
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
