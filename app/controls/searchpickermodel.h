#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <utility>

namespace tolvane {

// One entry of a select field: an ordered map of texts ("name" shown and written into the
// name text, "value" written into the value text).
struct SearchPickerItem {
    QList<std::pair<QString, QString>> data;
    bool selected = false;

    static SearchPickerItem of(const QString &name, const QString &value);
    // From a QML/JS map: "name" first, "value" second, other keys after them in key order.
    static SearchPickerItem fromVariant(const QVariant &v);

    QString field(const QString &key) const;
    QString name() const { return field(QStringLiteral("name")); }
    QString value() const { return field(QStringLiteral("value")); }
    // "{name: Cola, value: 12}": the text the search looks in.
    QString textForm() const;
    QVariantMap toVariantMap() const;
};

// Indexes of the items whose text form contains the query, both lower-cased, in the order
// given; every index when the query is empty.
QList<int> filterSearchPickerItems(const QList<SearchPickerItem> &items, const QString &query);

// The rows of the search picker sheet.
class SearchPickerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, ValueRole, ItemRole };

    explicit SearchPickerModel(QObject *parent = nullptr);

    QVariantList items() const;
    void setItems(const QVariantList &items);
    void setPickerItems(const QList<SearchPickerItem> &items);
    QString query() const { return query_; }
    void setQuery(const QString &query);
    int count() const { return int(shown_.size()); }

    // The item of a shown row as a map, for the pick handler.
    Q_INVOKABLE QVariantMap itemAt(int row) const;
    // The first item whose "value" equals the text; an empty map when there is none.
    Q_INVOKABLE QVariantMap findByValue(const QString &value) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void itemsChanged();
    void queryChanged();
    void countChanged();

private:
    void refilter();

    QList<SearchPickerItem> items_;
    QList<QString> lowerText_;   // lower-cased text forms, computed once per item list
    QList<int> shown_;
    QString query_;
};

} // namespace tolvane
