#include "cashbook/cashentriescontroller.h"

#include "app/controls/controlsupport.h"
#include "app/controls/ordering.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "app/core/settingskeys.h"
#include "cashbook/cashboxcontroller.h"
#include "database/appdatabase.h"
#include "database/settings.h"

#include <QDebug>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace tolvane {

namespace {

const QString loadFailed = QStringLiteral("Unexpected error occurred");

// The last entered leads, whatever its date: the entries sorted in place, and their rows.
template <class Entry>
std::vector<CashEntryRow> newestFirst(std::vector<Entry> &entries)
{
    sortByIdDescending(entries);
    std::vector<CashEntryRow> shown;
    shown.reserve(entries.size());
    for (const Entry &entry : entries)
        shown.push_back(entryRow(entry));
    return shown;
}

} // namespace

CashEntriesController::CashEntriesController(const Services &services, QString defaultRoleId,
                                             bool tracksStatus, QObject *parent)
    : QObject(parent)
    , database_(services.need<AppDatabase>())
    , settings_(services.need<Settings>())
    , router_(services.need<Router>())
    , notifier_(services.need<Notifier>())
    , defaultRoleId_(std::move(defaultRoleId))
    , tracksStatus_(tracksStatus)
    , selectedDate_(QDateTime::currentDateTime())
    , now_([] { return QDateTime::currentDateTime(); })
{
}

void CashEntriesController::onInit()
{
    roleId_ = creatorRoleIdText(settings_, defaultRoleId_);
    currency_ = settings_.valueOr(keys::currency, QString());
    load();
}

void CashEntriesController::load()
{
    if (tracksStatus_)
        setStatus(St::loading);
    std::vector<CashEntryRow> rows;
    try {
        rows = readRows();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Cash entries not loaded:" << error.what();
        if (tracksStatus_)
            setStatus(St::failure);
        notifier_.error(loadFailed);
        return;
    }
    entries_.setRows(std::move(rows), currency_);
    // The list section shows the rows, or the no-data view for an empty table.
    if (tracksStatus_)
        setStatus(St::success);
    description_.clear();
    date_.clear();
    amount_.clear();
    emit changed();
}

void CashEntriesController::add()
{
    if (adding_)
        return;
    const std::optional<EntryFields> fields =
        readEntryFields(description_.text(), date_.text(), amount_.text());
    if (!fields) {
        // The page shows the messages under the fields; the texts stay.
        return;
    }
    const std::optional<qint64> roleId = parseWhole(roleId_);
    if (!roleId) {
        qWarning().noquote() << "Creator id is not a whole number:" << roleId_;
        notifier_.error(QStringLiteral("Unexpected error occurred"));
        return;
    }

    adding_ = true;
    const St before = status_;
    if (tracksStatus_)
        setStatus(St::loading);
    emit changed();
    auto done = qScopeGuard([this] {
        adding_ = false;
        emit changed();
    });

    try {
        insertEntry(*fields, *roleId, now_());
    } catch (const std::exception &error) {
        qWarning().noquote() << "Cash entry not added:" << error.what();
        // Back to the list as it was; the form keeps its texts.
        if (tracksStatus_)
            setStatus(before == St::loading ? St::success : before);
        notifier_.error(loadFailed);
        return;
    }
    load();
    // A cash box below this screen shows the new entry when the user goes back.
    reloadCashBox(true);
}

void CashEntriesController::remove(qint64 id)
{
    try {
        deleteEntry(id);
    } catch (const std::exception &error) {
        qWarning().noquote() << "Cash entry not removed:" << error.what();
        notifier_.error(loadFailed);
        return;
    }
    emit changed();
    load();
    // Neither the cash box below nor its document may count a removed entry.
    reloadCashBox(false);
}

void CashEntriesController::reloadCashBox(bool registerWhenMissing)
{
    QPointer<CashBoxController> box = registry().tryFind<CashBoxController>();
    if (!box && registerWhenMissing)
        box = qobject_cast<CashBoxController *>(router_.controller(QStringLiteral("CashBoxController")));
    if (box)
        box->loadCashBox();
}

void CashEntriesController::pickDate()
{
    emit datePickerRequested();
}

void CashEntriesController::setPickedDate(const QString &iso)
{
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    if (!day.isValid())
        return;
    selectedDate_ = QDateTime(day, QTime(0, 0));
    date_.setText(formatDate(day, datePattern));
    emit changed();
}

QString CashEntriesController::pickerStartDate() const
{
    const QDate last = datePickerLastDate(entryLastDate, QDate::currentDate());
    return std::clamp(selectedDate_.date(), entryFirstDate, last).toString(Qt::ISODate);
}

QString CashEntriesController::selectedDateIso() const
{
    return selectedDate_.date().toString(Qt::ISODate);
}

void CashEntriesController::editEntryAt(int row)
{
    if (row >= 0 && row < entries_.count())
        openEdit(row);
}

void CashEntriesController::setStatus(St status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit changed();
}

IncomesController::IncomesController(const Services &services, QObject *parent)
    : CashEntriesController(services, QStringLiteral("1"), false, parent)
{
}

std::vector<CashEntryRow> IncomesController::readRows()
{
    incomes_ = database_.activeIncomes();
    return newestFirst(incomes_);
}

void IncomesController::insertEntry(const EntryFields &fields, qint64 roleId, const QDateTime &now)
{
    database_.insertIncome(newIncomeSet(fields, roleId, now));
}

int IncomesController::deleteEntry(qint64 id)
{
    return database_.deleteIncome(id);
}

void IncomesController::openEdit(int row)
{
    router_.open(QStringLiteral("/incomeedit"),
                 {{QStringLiteral("income"), QVariant::fromValue(incomes_.at(std::size_t(row)))}});
}

ExpensesController::ExpensesController(const Services &services, QObject *parent)
    : CashEntriesController(services, QStringLiteral("0"), true, parent)
{
}

std::vector<CashEntryRow> ExpensesController::readRows()
{
    outcomes_ = database_.activeOutcomes();
    return newestFirst(outcomes_);
}

void ExpensesController::insertEntry(const EntryFields &fields, qint64 roleId, const QDateTime &now)
{
    database_.insertOutcome(newOutcomeSet(fields, roleId, now));
}

int ExpensesController::deleteEntry(qint64 id)
{
    return database_.deleteOutcome(id);
}

void ExpensesController::openEdit(int row)
{
    router_.open(QStringLiteral("/outcomeedit"),
                 {{QStringLiteral("outcome"), QVariant::fromValue(outcomes_.at(std::size_t(row)))}});
}

} // namespace tolvane
