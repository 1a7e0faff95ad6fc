/*
 * Filters a list of name/value entries by a typed query. Each new item list is turned once into
 * lower-cased search texts, and each new list or query rebuilds shown_, the indexes of the
 * matching items. Rows of the model are positions in shown_, so every read by row goes through it
 * to reach items_. items_ and lowerText_ run in parallel and must be replaced together, before
 * refilter.
 */
#include "searchpickermodel.h"

#include <QVariantMap>

namespace tolvane {

SearchPickerItem SearchPickerItem::of(const QString &name, const QString &value)
{
    SearchPickerItem item;
    item.data = {{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
    return item;
}

// A QVariantMap is sorted by key, so name and value are taken out first to lead the list. {id: 7,
// name: Cola, value: 12} becomes name, value, id; a missing key adds no entry.
SearchPickerItem SearchPickerItem::fromVariant(const QVariant &v)
{
    const QVariantMap map = v.toMap();
    SearchPickerItem item;
    const QString name = QStringLiteral("name"), value = QStringLiteral("value");
    if (map.contains(name))
        item.data.append({name, map.value(name).toString()});
    if (map.contains(value))
        item.data.append({value, map.value(value).toString()});
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() != name && it.key() != value)
            item.data.append({it.key(), it.value().toString()});
    }
    return item;
}

// Returns the first match; an absent key and an empty text both give an empty string.
QString SearchPickerItem::field(const QString &key) const
{
    for (const auto &[k, v] : data) {
        if (k == key)
            return v;
    }
    return {};
}

// Keys are part of the text, so the query "value: 12" finds an item by its value, and also one
// whose value is 120.
QString SearchPickerItem::textForm() const
{
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        out += data[i].first + QStringLiteral(": ") + data[i].second;
    }
    return out + QLatin1Char('}');
}

QVariantMap SearchPickerItem::toVariantMap() const
{
    QVariantMap map;
    for (const auto &[k, v] : data)
        map.insert(k, v);
    return map;
}

namespace {
// Expects texts already lower-cased and lowers only the query. The result keeps the list's order,
// so its indexes ascend.
QList<int> filterLowered(const QList<QString> &lowered, const QString &query)
{
    QList<int> shown;
    shown.reserve(lowered.size());
    const QString q = query.toLower();
    for (int i = 0; i < int(lowered.size()); ++i) {
        if (q.isEmpty() || lowered[i].contains(q))
            shown.append(i);
    }
    return shown;
}
} // namespace

// Builds the lowered texts on each call; SearchPickerModel keeps its own so that typing does not
// repeat that work.
QList<int> filterSearchPickerItems(const QList<SearchPickerItem> &items, const QString &query)
{
    QList<QString> lowered;
    lowered.reserve(items.size());
    for (const auto &item : items)
        lowered.append(item.textForm().toLower());
    return filterLowered(lowered, query);
}

SearchPickerModel::SearchPickerModel(QObject *parent) : QAbstractListModel(parent) {}

QVariantList SearchPickerModel::items() const
{
    QVariantList out;
    out.reserve(items_.size());
    for (const auto &item : items_)
        out.append(item.toVariantMap());
    return out;
}

void SearchPickerModel::setItems(const QVariantList &items)
{
    QList<SearchPickerItem> converted;
    converted.reserve(items.size());
    for (const auto &v : items)
        converted.append(SearchPickerItem::fromVariant(v));
    setPickerItems(converted);
}

void SearchPickerModel::setPickerItems(const QList<SearchPickerItem> &items)
{
    items_ = items;
    lowerText_.clear();
    lowerText_.reserve(items_.size());
    for (const auto &item : items_)
        lowerText_.append(item.textForm().toLower());
    // The current query stays in force, so new items appear already filtered.
    refilter();
    emit itemsChanged();
}

void SearchPickerModel::setQuery(const QString &query)
{
    if (query == query_)
        return;
    query_ = query;
    refilter();
    emit queryChanged();
}

void SearchPickerModel::refilter()
{
    // Taken before shown_ is replaced: countChanged is sent only when the number differs, while
    // other rows in the same number are told by the reset alone.
    const int before = count();
    beginResetModel();
    shown_ = filterLowered(lowerText_, query_);
    endResetModel();
    if (before != count())
        emit countChanged();
}

QVariantMap SearchPickerModel::itemAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    // With shown_ holding 0 and 3, row 1 is item 3.
    return items_[shown_[row]].toVariantMap();
}

// Looks through all items, not just the shown ones, so a value is found even when the query hides
// it. Of equal values the first wins.
QVariantMap SearchPickerModel::findByValue(const QString &value) const
{
    for (const auto &item : items_) {
        if (item.value() == value)
            return item.toVariantMap();
    }
    return {};
}

int SearchPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SearchPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SearchPickerItem &item = items_[shown_[index.row()]];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return item.name();
    case ValueRole:
        return item.value();
    case ItemRole:
        return item.toVariantMap();
    }
    return {};
}

QHash<int, QByteArray> SearchPickerModel::roleNames() const
{
    return {{NameRole, "name"}, {ValueRole, "value"}, {ItemRole, "item"}};
}

} // namespace tolvane
