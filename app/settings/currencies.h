#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

struct CurrencyEntry
{
    QString code;
    QString name;   // English, and the translation key of the shown name
};

// The 160 currencies of the currency drop-down: MAD, EUR, USD, GBP, then the others by code.
const QList<CurrencyEntry> &currencyNames();

// The name in the current language with the code: "Euro (EUR)".
QString currencyLabel(const CurrencyEntry &entry);

// The table for the drop-down: label, code. Its names are looked up when they are read; after a
// change of language, retranslate() has the views read them again.
class CurrencyModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS   // known to QML as the type of SettingsController::currencies
    Q_PROPERTY(int count READ count CONSTANT)
public:
    enum Role { CodeRole = Qt::UserRole + 1, NameRole, LabelRole };
    explicit CurrencyModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(entries_.size()); }
    // -1 for a code the table lacks.
    Q_INVOKABLE int indexOfCode(const QString &code) const;
    void retranslate();

private:
    QList<CurrencyEntry> entries_;
};

} // namespace tolvane
