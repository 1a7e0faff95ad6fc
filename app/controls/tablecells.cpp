/*
 * Turns cell maps and column descriptions into role values, and lets one table show different sets
 * of columns. Layout 0 has every wide column in order; each further layout lists the wide columns
 * it shows. Calls from a view carry shown column numbers, which data() turns into wide ones before
 * asking cellAt, so cells are produced the same way in each layout.
 */
#include "app/controls/tablecells.h"

#include <algorithm>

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
        {Small, "small"},
        {Image, "image"},
        {ImageSize, "imageSize"},
        {FontSize, "fontSize"},
    };
}

// The role's name is the key in the cell's map, so a name in roleNames must match the key the cell
// was built with. DisplayRole reads the "text" entry.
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
    // An empty sort key marks a column that cannot be sorted. The key is dereferenced, so it must
    // not be null.
    case Sortable: return *column.sortKey != 0;
    case Share: return column.share;
    case Action: return QString::fromLatin1(column.sortKey);
    }
    return {};
}

// One narrow layout becomes a list of one, so setLayout(0) is wide and setLayout(1) narrow.
LayoutTableSource::LayoutTableSource(int wideColumns, std::vector<int> narrowColumns, QObject *parent)
    : LayoutTableSource(wideColumns, std::vector<std::vector<int>>{std::move(narrowColumns)}, parent)
{
}

LayoutTableSource::LayoutTableSource(int wideColumns, std::vector<std::vector<int>> narrowerLayouts, QObject *parent)
    : ResettingModel(parent)
    , wideColumns_(wideColumns)
    , layouts_(std::move(narrowerLayouts))
{
    // For three wide columns this gives 0, 1, 2. A negative count gives an empty layout, as the
    // size is held at 0 and the loop does not run.
    std::vector<int> all(size_t(std::max(0, wideColumns)));
    for (int i = 0; i < wideColumns; ++i)
        all[size_t(i)] = i;
    // Put in front, which moves the given layouts up by one: the first of them is layout 1.
    layouts_.insert(layouts_.begin(), std::move(all));
}

const std::vector<int> &LayoutTableSource::shown() const
{
    return layouts_[size_t(layout_)];
}

// An index without a layout is ignored, which keeps shown() within the list. The number and
// meaning of the columns change, hence the full reset.
void LayoutTableSource::setLayout(int layout)
{
    if (layout == layout_ || layout < 0 || layout >= int(layouts_.size()))
        return;
    beginResetModel();
    layout_ = layout;
    endResetModel();
}

// The layout 0, 2, 5 maps shown column 1 to wide column 2; a column outside the layout gives -1.
int LayoutTableSource::wideColumn(int column) const
{
    const std::vector<int> &columns = shown();
    return column >= 0 && column < int(columns.size()) ? columns[size_t(column)] : -1;
}

// The reverse of wideColumn: in the layout 0, 2, 5, wide column 2 is shown at 1, and wide column
// 3, which is hidden, gives -1.
int LayoutTableSource::shownColumn(int wideColumn) const
{
    const std::vector<int> &columns = shown();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == wideColumn)
            return int(i);
    }
    return -1;
}

void LayoutTableSource::headerChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int LayoutTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shown().size());
}

QVariant LayoutTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return cell::value(cellAt(index.row(), wideColumn(index.column())), role);
}

} // namespace tolvane
