#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tolvane {

// One page of a table model: rows [firstRow, firstRow + rowsPerPage) of the source. Paging
// works on indexes, so a table of a million rows pages without a scan. A change of the source
// or of the page shows the new page once it is done: the rows the page gains or loses are
// inserted or removed at its end and the rows it keeps change their data, so a view keeps its
// cells and refills them; only a change of the columns resets the page. The view is answered
// the counts it was last told until then, so it never sees them move unannounced.
class PagedTableModel : public QAbstractTableModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(int rowsPerPage READ rowsPerPage WRITE setRowsPerPage NOTIFY pagingChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pagingChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagingChanged)
    Q_PROPERTY(int totalRows READ totalRows NOTIFY pagingChanged)
    Q_PROPERTY(int firstRow READ firstRow NOTIFY pagingChanged)
    Q_PROPERTY(int lastRow READ lastRow NOTIFY pagingChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY pagingChanged)
public:
    explicit PagedTableModel(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return source_; }
    void setSourceModel(QAbstractItemModel *model);
    int rowsPerPage() const { return rowsPerPage_; }
    void setRowsPerPage(int rows);
    int page() const { return page_; }
    void setPage(int page);
    int pageCount() const;
    int totalRows() const;
    int firstRow() const;   // 0-based index of the first row shown
    int lastRow() const;    // 0-based index past the last row shown
    // "1–10 of 57"; "0–0 of 0" for an empty table; in the current language, and told again
    // (pagingChanged) when the language changes.
    QString rangeText() const;

    Q_INVOKABLE void nextPage() { setPage(page_ + 1); }
    Q_INVOKABLE void previousPage() { setPage(page_ - 1); }
    Q_INVOKABLE void firstPage() { setPage(0); }
    Q_INVOKABLE void lastPage() { setPage(pageCount() - 1); }
    // The source row of a shown row, for actions on a tapped row.
    Q_INVOKABLE int sourceRow(int row) const { return firstRow() + row; }

    // What names a source row (its record's id), for showRowOf; set once by the list's owner.
    void setRowKey(std::function<QVariant(int sourceRow)> key) { rowKey_ = std::move(key); }
    // The page that holds the row named `key`: shown at once when the source has the row, else
    // at the source's next change, once it is done (the reload after an add). A row the reload
    // does not bring leaves the page as it is.
    void showRowOf(const QVariant &key);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sourceModelChanged();
    void pagingChanged();

private:
    void sourceAboutToChange();
    void sourceChanged();
    template<class Change>
    void changePaging(Change change);
    // Tells the view the page as it now stands, from the counts it was last told.
    void showPage();

    // The source row named `key`, -1 when there is none.
    int rowOf(const QVariant &key) const;

    QPointer<QAbstractItemModel> source_;
    std::function<QVariant(int)> rowKey_;
    QVariant awaitedKey_;   // the row showRowOf waits for; null when none
    int sourceChanging_ = 0;   // source changes announced and not yet done
    int shownRows_ = 0;        // the counts the view was last told
    int shownColumns_ = 0;
    int rowsPerPage_ = 10;
    int page_ = 0;
};

} // namespace tolvane
