#pragma once

// The rules of one cash-book entry as the forms take it: what the three fields must hold, how
// they are read, and the insert and update sets written from them. Incomes and expenses share
// them; only the table differs.

#include "database/records.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tolvane {

class Settings;

// The pattern of the list rows and the cash box.
inline const QString entryListDatePattern = QStringLiteral("dd MMM yyyy");

// The messages under the fields (empty when valid). Lengths first, as the shared validator
// checks them; then the text has to read: the amount as a decimal with a point (a sign allowed),
// the date as "dd-MM-yyyy".
QString entryDescriptionError(const QString &text);
QString entryDateError(const QString &text);
QString entryAmountError(const QString &text);

// The three fields, read. Nothing when any of them does not pass.
struct EntryFields
{
    QString description;   // upper-cased
    double amount = 0;
    QDateTime date;        // local midnight of the typed day
};
std::optional<EntryFields> readEntryFields(const QString &description, const QString &date,
                                           const QString &amount);

// The text of the creator id stamped on a new entry: "roleid" when stored, else the signed-in
// user's "role_id", else `fallback`. It is read as a whole number when an entry is added.
QString creatorRoleIdText(Settings &settings, const QString &fallback);

// A hand-entered entry: no sale, active, stamped now.
IncomesCompanion newIncomeSet(const EntryFields &fields, qint64 roleId, const QDateTime &now);
OutcomesCompanion newOutcomeSet(const EntryFields &fields, qint64 roleId, const QDateTime &now);

// The edit of an entry: only description, amount, date and timestamp change, so an income a
// sale made keeps its sale, and every row keeps its creator and state.
IncomesCompanion incomeUpdateSet(qint64 id, const EntryFields &fields, const QDateTime &now);
OutcomesCompanion outcomeUpdateSet(qint64 id, const EntryFields &fields, const QDateTime &now);

// One row of an entries list, whichever table it comes from.
struct CashEntryRow
{
    qint64 id = 0;
    QString description;
    double amount = 0;
    QDateTime date;
};
CashEntryRow entryRow(const Income &income);
CashEntryRow entryRow(const Outcome &outcome);

// The rows of the incomes or expenses screen, in the order given (newest first).
class CashEntryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { EntryIdRole = Qt::UserRole + 1, DescriptionRole, AmountTextRole, DateTextRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<CashEntryRow> rows, const QString &currency);
    const std::vector<CashEntryRow> &rows() const { return rows_; }
    int count() const { return int(rows_.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<CashEntryRow> rows_;
    QString currency_;
};

// "12.50 MAD": two decimals and the currency label, as every amount of the cash book shows.
QString amountWithCurrency(double amount, const QString &currency);

} // namespace tolvane

// The edit routes carry the row itself.
Q_DECLARE_METATYPE(tolvane::Income)
Q_DECLARE_METATYPE(tolvane::Outcome)
