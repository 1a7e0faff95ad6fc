/*
 * Maps a window of the source's rows onto rows 0 and up, reading cells live from the source while
 * the row and column counts given to the view are held back in shownRows_ and shownColumns_.
 * Source signals come in pairs: the first raises sourceChanging_, the second lowers it, and at
 * zero the page is clamped, an awaited row is looked up and showPage tells the view the
 * difference. Page and page-size changes take the same last step through changePaging, but leave
 * it to the source's signal when a change is under way.
 */
#include "pagedtablemodel.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace tolvane {

PagedTableModel::PagedTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    // A change of translators reaches the application object as a LanguageChange.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool PagedTableModel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees each event of the application object, so the type is tested first; the event
    // is passed on, not consumed.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        emit pagingChanged();
    return QAbstractTableModel::eventFilter(watched, event);
}

void PagedTableModel::setSourceModel(QAbstractItemModel *model)
{
    if (model == source_)
        return;
    beginResetModel();
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = model;
    page_ = 0;
    // The old source is disconnected and can no longer report a change as done, so a count left
    // above zero would keep the page from being shown.
    sourceChanging_ = 0;
    if (source_) {
        // Any change of rows or columns may move rows across pages: the page is shown again
        // once the source's change is done; until then the view is answered the old counts.
        const auto about = [this] { sourceAboutToChange(); };
        const auto done = [this] { sourceChanged(); };
        connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, about);
        connect(source_, &QAbstractItemModel::modelReset, this, done);
        connect(source_, &QAbstractItemModel::layoutAboutToBeChanged, this, about);
        connect(source_, &QAbstractItemModel::layoutChanged, this, done);
        connect(source_, &QAbstractItemModel::rowsAboutToBeInserted, this, about);
        connect(source_, &QAbstractItemModel::rowsInserted, this, done);
        connect(source_, &QAbstractItemModel::rowsAboutToBeRemoved, this, about);
        connect(source_, &QAbstractItemModel::rowsRemoved, this, done);
        connect(source_, &QAbstractItemModel::rowsAboutToBeMoved, this, about);
        connect(source_, &QAbstractItemModel::rowsMoved, this, done);
        connect(source_, &QAbstractItemModel::columnsAboutToBeInserted, this, about);
        connect(source_, &QAbstractItemModel::columnsInserted, this, done);
        connect(source_, &QAbstractItemModel::columnsAboutToBeRemoved, this, about);
        connect(source_, &QAbstractItemModel::columnsRemoved, this, done);
        connect(source_, &QAbstractItemModel::columnsAboutToBeMoved, this, about);
        connect(source_, &QAbstractItemModel::columnsMoved, this, done);
        connect(source_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
            emit headerDataChanged(o, first, last);
        });
        connect(source_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                    // Row numbers may not match the page in the middle of a change, so they are
                    // not translated here.
                    if (sourceChanging_ > 0)
                        return;   // the reset under way shows it
                    // Cuts the changed source rows to the page and makes them page rows: with rows
                    // 20 to 29 shown, a change of 15 to 22 gives 0 to 2. A change of 5 to 8 gives
                    // top 0 and bottom -12, so nothing is sent.
                    const int top = std::max(tl.row(), firstRow()) - firstRow();
                    const int bottom = std::min(br.row(), lastRow() - 1) - firstRow();
                    if (top <= bottom)
                        emit dataChanged(index(top, tl.column()), index(bottom, br.column()), roles);
                });
        // The pointer is already cleared when `destroyed` comes: the rows went with the source.
        connect(source_, &QObject::destroyed, this, [this] {
            beginResetModel();
            sourceChanging_ = 0;
            page_ = 0;
            shownRows_ = 0;
            shownColumns_ = 0;
            endResetModel();
            emit pagingChanged();
        });
    }
    // Set inside the reset, so the view reads the new counts when endResetModel tells it to.
    shownRows_ = lastRow() - firstRow();
    shownColumns_ = source_ ? source_->columnCount() : 0;
    endResetModel();
    emit sourceModelChanged();
    emit pagingChanged();
}

void PagedTableModel::sourceAboutToChange()
{
    ++sourceChanging_;
}

// Changes may nest: with two announced, the first "done" takes the count from 2 to 1 and returns,
// the second reaches 0 and shows the page.
void PagedTableModel::sourceChanged()
{
    // A source that says "done" without "about to" (a reset told after the fact) is shown too.
    if (sourceChanging_ > 0 && --sourceChanging_ > 0)
        return;
    // The source may have shrunk: page 5 of 57 rows at 10 a page becomes page 4 when 42 rows are
    // left.
    page_ = std::clamp(page_, 0, std::max(0, pageCount() - 1));
    if (!awaitedKey_.isNull()) {
        const int row = rowOf(awaitedKey_);
        // Cleared whether or not the row was found, so a later, unrelated change does not move the
        // page.
        awaitedKey_ = QVariant();
        if (row >= 0)
            page_ = row / rowsPerPage_;
    }
    showPage();
}

// A linear scan that calls rowKey_ for each row until one matches, so its cost grows with the
// table, unlike paging. With equal keys the first row wins; without a key function or with a null
// key the answer is -1.
int PagedTableModel::rowOf(const QVariant &key) const
{
    if (!rowKey_ || key.isNull())
        return -1;
    for (int row = 0, rows = totalRows(); row < rows; ++row) {
        if (rowKey_(row) == key)
            return row;
    }
    return -1;
}

void PagedTableModel::showRowOf(const QVariant &key)
{
    // In the middle of a change the source's rows are not searched; the key waits for
    // sourceChanged instead. One key waits at a time, so a later call replaces it.
    const int row = sourceChanging_ > 0 ? -1 : rowOf(key);
    if (row < 0) {
        awaitedKey_ = key;
        return;
    }
    // An earlier key still waiting is dropped, or the next change of the source would move the
    // page away from this row.
    awaitedKey_ = QVariant();
    setPage(row / rowsPerPage_);
}

// Page and page size must be changed inside `change`, so that the view is told right after, or by
// sourceChanged once the source is done.
template<class Change>
void PagedTableModel::changePaging(Change change)
{
    change();
    // Within a change of the source, the page is shown when the source's change is done.
    if (sourceChanging_ == 0)
        showPage();
}

void PagedTableModel::showPage()
{
    const int rows = lastRow() - firstRow();
    const int columns = source_ ? source_->columnCount() : 0;
    // The row signals cannot express another number of columns, so that case resets the page.
    if (columns != shownColumns_) {
        beginResetModel();
        shownRows_ = rows;
        shownColumns_ = columns;
        endResetModel();
    } else {
        // Taken before shownRows_ is overwritten. Going from 10 rows to 7 removes rows 7 to 9 and
        // then refreshes 0 to 6; going from 7 to 10 inserts 7 to 9 and refreshes the same seven.
        const int kept = std::min(rows, shownRows_);
        if (rows < shownRows_) {
            beginRemoveRows({}, rows, shownRows_ - 1);
            // The count changes between the begin and end calls, as Qt requires: views may ask for
            // it at either signal.
            shownRows_ = rows;
            endRemoveRows();
        } else if (rows > shownRows_) {
            beginInsertRows({}, shownRows_, rows - 1);
            shownRows_ = rows;
            endInsertRows();
        }
        if (kept > 0 && columns > 0)
            emit dataChanged(index(0, 0), index(kept - 1, columns - 1));
    }
    emit pagingChanged();
}

void PagedTableModel::setRowsPerPage(int rows)
{
    rows = std::max(1, rows);
    if (rows == rowsPerPage_)
        return;
    // Keep the first shown row on the new page.
    const int first = firstRow();
    changePaging([&] {
        rowsPerPage_ = rows;
        page_ = first / rows;
    });
}

void PagedTableModel::setPage(int page)
{
    // Out-of-range pages stop at the ends, which is why nextPage and previousPage need no check of
    // their own.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == page_)
        return;
    changePaging([&] { page_ = page; });
}

int PagedTableModel::totalRows() const
{
    return source_ ? source_->rowCount() : 0;
}

int PagedTableModel::pageCount() const
{
    const int total = totalRows();
    // Rounds up: 57 rows at 10 a page give (57 + 9) / 10 = 6 pages. An empty table counts as one
    // page, so page 0 is valid for it.
    return total == 0 ? 1 : (total + rowsPerPage_ - 1) / rowsPerPage_;
}

int PagedTableModel::firstRow() const
{
    // Capped at the total, so a page past the end of a shrunken source has zero rows, not a
    // negative number.
    return std::min(page_ * rowsPerPage_, totalRows());
}

int PagedTableModel::lastRow() const
{
    return std::min(firstRow() + rowsPerPage_, totalRows());
}

QString PagedTableModel::rangeText() const
{
    const int total = totalRows();
    // Counted from 1 for the reader; the 0-based, exclusive lastRow is already the 1-based last
    // row. Page 5 of 57 rows reads 51 to 57.
    const int from = total == 0 ? 0 : firstRow() + 1;
    // The words and their order are the language's; a table without the key reads English.
    QString pattern = qtTrId("rows_range");
    if (!pattern.contains(QLatin1String("%1")) || !pattern.contains(QLatin1String("%2"))
        || !pattern.contains(QLatin1String("%3")))
        pattern = QStringLiteral("%1–%2 of %3");
    return pattern.arg(QString::number(from), QString::number(lastRow()), QString::number(total));
}

int PagedTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int PagedTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownColumns_;
}

QVariant PagedTableModel::data(const QModelIndex &index, int role) const
{
    // Checked against the live range and not shownRows_: during a change the source may already
    // have fewer rows than the view was told.
    if (!source_ || !index.isValid() || index.row() >= lastRow() - firstRow() || index.column() >= shownColumns_)
        return {};
    return source_->data(source_->index(firstRow() + index.row(), index.column()), role);
}

QVariant PagedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!source_)
        return {};
    // Shifted by the page start, so row headers stay those of the source rows.
    if (orientation == Qt::Vertical)
        return source_->headerData(firstRow() + section, orientation, role);
    return source_->headerData(section, orientation, role);
}

QHash<int, QByteArray> PagedTableModel::roleNames() const
{
    return source_ ? source_->roleNames() : QAbstractTableModel::roleNames();
}

} // namespace tolvane
