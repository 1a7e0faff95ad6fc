/*
 * Checks and reads the three form fields, turns them into insert or update sets, and serves stored
 * entries to a list as display texts. Typed text passes the error functions, then becomes an
 * EntryFields, from which the set builders copy. Going the other way, entryRow reduces either
 * record type to one row shape, so a single model serves both tables.
 */
#include "cashbook/cashentry.h"

#include "app/controls/validation.h"
#include "app/core/apptranslations.h"
#include "app/core/moneytext.h"
#include "app/core/settingskeys.h"
#include "database/settings.h"

namespace tolvane {

QString entryDescriptionError(const QString &text)
{
    // Between 1 and 50 characters, so an empty description is refused.
    return validateInput(text, 1, 50, QString());
}

QString entryDateError(const QString &text)
{
    // A minimum of 0 still refuses an empty date: the validator's empty rule comes first.
    if (QString message = validateInput(text, 0, 30, QString()); !message.isEmpty())
        return message;
    if (!parseDate(text, datePattern).isValid())
        return translated("date_error");
    return {};
}

QString entryAmountError(const QString &text)
{
    if (QString message = validateInput(text, 1, 100, QString()); !message.isEmpty())
        return message;
    // "abc" passes the length rule with 3 characters but does not parse, so it gets number_error.
    if (!parseDecimal(text))
        return translated("number_error");
    return {};
}

std::optional<EntryFields> readEntryFields(const QString &description, const QString &date,
                                           const QString &amount)
{
    // The same functions supply the messages under the fields, so a form is refused here whenever
    // one of them has something to show.
    if (!entryDescriptionError(description).isEmpty() || !entryDateError(date).isEmpty()
        || !entryAmountError(amount).isEmpty())
        return std::nullopt;
    const QDateTime day = parseDate(date, datePattern);
    const std::optional<double> value = parseDecimal(amount);
    // Guards the dereference of `value` below, should the checks above and the parsers ever
    // disagree.
    if (!day.isValid() || !value)
        return std::nullopt;
    // The stored date is local midnight of the typed day, whatever time zone the parser gave.
    return EntryFields{description.toUpper(), *value, QDateTime(day.date(), QTime(0, 0))};
}

QString creatorRoleIdText(Settings &settings, const QString &fallback)
{
    // Returned as stored, without checking that it is a number; the caller parses it.
    if (std::optional<QString> stored = settings.readValue(keys::creatorRoleId))
        return *stored;
    return settings.readValue(keys::roleId).value_or(fallback);
}

IncomesCompanion newIncomeSet(const EntryFields &fields, qint64 roleId, const QDateTime &now)
{
    // The id is left unset because the row does not exist yet.
    IncomesCompanion set;
    set.description = fields.description;
    set.amount = fields.amount;
    set.date = fields.date;
    set.timestamp = now;
    set.roleid = roleId;
    set.active = true;
    return set;
}

OutcomesCompanion newOutcomeSet(const EntryFields &fields, qint64 roleId, const QDateTime &now)
{
    OutcomesCompanion set;
    set.description = fields.description;
    set.amount = fields.amount;
    set.date = fields.date;
    set.timestamp = now;
    set.roleid = roleId;
    set.active = true;
    return set;
}

IncomesCompanion incomeUpdateSet(qint64 id, const EntryFields &fields, const QDateTime &now)
{
    IncomesCompanion set;
    // The id picks the row to update; creator and active state stay unset so the edit does not
    // overwrite them.
    set.id = id;
    set.description = fields.description;
    set.amount = fields.amount;
    set.date = fields.date;
    // The edit time replaces the earlier timestamp, while `date` holds the day the user chose.
    set.timestamp = now;
    return set;
}

OutcomesCompanion outcomeUpdateSet(qint64 id, const EntryFields &fields, const QDateTime &now)
{
    OutcomesCompanion set;
    set.id = id;
    set.description = fields.description;
    set.amount = fields.amount;
    set.date = fields.date;
    set.timestamp = now;
    return set;
}

CashEntryRow entryRow(const Income &income)
{
    return {income.id, income.description, income.amount, income.date};
}

CashEntryRow entryRow(const Outcome &outcome)
{
    return {outcome.id, outcome.description, outcome.amount, outcome.date};
}

QString amountWithCurrency(double amount, const QString &currency)
{
    // 12.5 with "MAD" gives "12.50 MAD"; an empty currency still leaves the trailing space.
    return fixed2(amount) + QLatin1Char(' ') + currency;
}

void CashEntryModel::setRows(std::vector<CashEntryRow> rows, const QString &currency)
{
    // Remembered before the swap: replacing three rows with three others resets the model but does
    // not announce a new count.
    const int before = count();
    beginResetModel();
    rows_ = std::move(rows);
    // Changed inside the reset, because the amount texts are built from it on request and views
    // must ask for them again.
    currency_ = currency;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int CashEntryModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant CashEntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const CashEntryRow &row = rows_[std::size_t(index.row())];
    switch (role) {
    case EntryIdRole:
        return row.id;
    case DescriptionRole:
        return row.description;
    case AmountTextRole:
        return amountWithCurrency(row.amount, currency_);
    case DateTextRole:
        return formatDate(row.date, entryListDatePattern);
    default:
        return {};
    }
}

QHash<int, QByteArray> CashEntryModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks the pages that use it.
    return {
        {EntryIdRole, "entryId"},
        {DescriptionRole, "description"},
        {AmountTextRole, "amountText"},
        {DateTextRole, "dateText"},
    };
}

} // namespace tolvane
