#pragma once

// The cells of the list screens' tables. A table source answers each cell and header role
// below; the shared ListTable.qml draws a cell by its kind and reads the header roles by
// these numbers (TableCell.Text …), so both sides keep one list.

#include "app/controls/resettingmodel.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace tolvane {

namespace cell {
Q_NAMESPACE
QML_NAMED_ELEMENT(TableCell)

enum Role {
    Kind = Qt::UserRole + 1,   // "text", "edit", "link", "twoLine", "icon", "delete", "lock", "image"
    Text,                      // the shown text
    Second,                    // second line of a "twoLine" or an "edit" cell
    Tooltip,
    Color,                     // text or icon colour; empty for the theme's
    Align,                     // "start", "center", "end"
    Bold,
    Glyph,                     // icon cells
    Sortable,                  // header: a tap sorts
    SortIndicator,             // header: "" none, "up" ascending, "down" descending
    Share,                     // header: the column's share of the width
    Translate,                 // the text is a translation key
    Action,                    // what a tap does: "" nothing, else a name the page knows
    DialogText,                // the text of the dialog a tap opens
    Small,                     // header: the word in a smaller size
    Image,                     // "image" cells: the picture's URL (a stand-in shows when it cannot be read)
    ImageSize,                 // "image" cells: the picture's side in pixels
    FontSize,                  // "edit" cells: the text's pixel size, when not the usual
};
Q_ENUM_NS(Role)

QHash<int, QByteArray> roleNames();

// A cell kept as a map by role name: the value for a role (the display role reads the text).
QVariant value(const QVariantMap &c, int role);

// A column of a table with a fixed set of columns.
struct Column
{
    const char *title;
    bool translate;
    const char *sortKey;   // empty: no sort
    double share;
};

// What a column's header says for the roles every such column answers alike (text, translate,
// sortable, share, and the sort key as its action); nothing for the others.
QVariant header(const Column &column, int role);
} // namespace cell

// A table shown wide (all its columns) or narrower (a few of them, in order; layout 1 the first
// narrower list, 2 the next…). Its cells are maps by role name, answered per wide-layout column.
class LayoutTableSource : public ResettingModel<QAbstractTableModel>
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    LayoutTableSource(int wideColumns, std::vector<int> narrowColumns, QObject *parent = nullptr);
    LayoutTableSource(int wideColumns, std::vector<std::vector<int>> narrowerLayouts, QObject *parent = nullptr);

    bool wide() const { return layout_ == 0; }
    void setWide(bool wide) { setLayout(wide ? 0 : 1); }
    // 0 wide, n the n-th narrower layout; one past the last is ignored.
    int layout() const { return layout_; }
    void setLayout(int layout);
    // The wide-layout column of a shown column, -1 past the last.
    int wideColumn(int column) const;
    // The shown column of a wide-layout column, -1 when the layout hides it.
    int shownColumn(int wideColumn) const;
    void headerChanged();

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return cell::roleNames(); }

protected:
    // The cell of a row in a wide-layout column.
    virtual QVariantMap cellAt(int row, int wideColumn) const = 0;

private:
    const std::vector<int> &shown() const;

    const int wideColumns_;
    // Layout 0 lists every column; the others follow.
    std::vector<std::vector<int>> layouts_;
    int layout_ = 0;
};

} // namespace tolvane
