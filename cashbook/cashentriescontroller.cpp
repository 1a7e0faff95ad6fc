/*
 * Keeps a form that adds cash-book entries and the list beside it, with the flow in a shared base
 * and the table, database calls and edit route supplied by two subclasses. onInit comes first,
 * because adding needs its creator id and the list its currency. Reads run from readEntries
 * through loadEntries, which fills the subclass's records and the list model in the same order.
 * Writes leave the list alone: it is read again when the table is announced as changed.
 */
#include "cashbook/cashentriescontroller.h"

#include "app/controls/ordering.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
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

const QString errorTitle = QStringLiteral("Error");
const QString loadFailed = QStringLiteral("Unexpected error occurred");

// The last entered leads, whatever its date: the entries sorted in place, and their rows.
template <class Entry>
std::vector<CashEntryRow> newestFirst(std::vector<Entry> &entries)
{
    // The records are sorted too, not just their rows, so that position i means the same entry in
    // both; openEdit finds the record by its list row.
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
    : PageController(services, parent)
    , defaultRoleId_(std::move(defaultRoleId))
    , tracksStatus_(tracksStatus)
    , now_([] { return QDateTime::currentDateTime(); })
{
    connect(&date_, &DateField::pickerRequested, this, &CashEntriesController::datePickerRequested);
}

void CashEntriesController::onInit()
{
    // Kept as text here and parsed only in add, so an unreadable stored id does not stop the list
    // from loading.
    roleId_ = creatorRoleIdText(settings_, defaultRoleId_);
    currency_ = settings_.valueOr(keys::currency, QString());
    // Runs readEntries and not load, which would wipe a half-typed form whenever the table
    // changes.
    reloadOn({table()}, [this] { readEntries(); });
    load();
}

void CashEntriesController::load()
{
    // Emptied now, not when the rows come: what is typed meanwhile stays.
    description_.clear();
    date_.clear();
    amount_.clear();
    readEntries();
}

template <class Entry>
void CashEntriesController::loadEntries(std::vector<Entry> (AppDatabase::*read)(), std::vector<Entry> &kept)
{
    struct Loaded
    {
        std::vector<Entry> entries;
        std::vector<CashEntryRow> rows;
    };
    // The first function works only on its own Loaded, so reading, sorting and building rows share
    // nothing with the UI thread. The second holds `kept` by reference, so it has to be a member
    // of this controller, not a local of the caller.
    startLoad<Loaded>(
        [read](AppDatabase &db) {
            Loaded loaded;
            loaded.entries = (db.*read)();
            loaded.rows = newestFirst(loaded.entries);
            return loaded;
        },
        [this, &kept](Loaded &loaded) {
            // Records go in before the model resets, so a row opened from the new list already
            // finds its record.
            kept = std::move(loaded.entries);
            entries_.setRows(std::move(loaded.rows), currency_);
            // The list section shows the rows, or the no-data view for an empty table.
            setStatus(tracksStatus_ ? St::success : St::none);
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Cash entries not loaded:" << error.what();
            setStatus(tracksStatus_ ? St::failure : St::none);
            showKey(errorTitle, loadFailed);
            emit changed();
        });
}

void CashEntriesController::add()
{
    // A second press while the insert runs would store the same form twice.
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
        showKey(errorTitle, QStringLiteral("Unexpected error occurred"));
        return;
    }

    // Taken before the status turns to loading below, so that a failed insert can put it back.
    const St before = status();
    // The fields, creator id and clock are read now, so the entry carries the moment of the press,
    // not that of the write.
    const bool started = startWrite<qint64>(
        insertEntry(*fields, *roleId, now_()),
        [this](qint64 &) {
            // No status is set on success; loadEntries sets it when the reload ends.
            adding_ = false;
            // The list, and a cash box below it, reload from the announced table; the form
            // empties now (what is typed after this stays).
            description_.clear();
            date_.clear();
            amount_.clear();
            emit changed();
        },
        [this, before](const std::exception &error) {
            adding_ = false;
            qWarning().noquote() << "Cash entry not added:" << error.what();
            // Back to the list as it was; the form keeps its texts.
            if (tracksStatus_)
                setStatus(before == St::loading ? St::success : before);
            // If the list was itself still loading when add began, the status goes to success, as
            // restoring loading could leave the page waiting with nothing left to end it; an
            // earlier failure comes back as failure.
            showKey(errorTitle, loadFailed);
            emit changed();
        });
    if (!started)
        return;
    // Set only once the write is accepted, since a refused one runs no callback here to clear it.
    // The order relies on the callbacks coming after startWrite returns.
    adding_ = true;
    if (tracksStatus_)
        setStatus(St::loading);
    emit changed();
}

void CashEntriesController::remove(qint64 id)
{
    // Success needs no step of its own: the table's reload drops the row. The returned number is
    // ignored.
    startWrite<int>(
        deleteEntry(id), [](int &) {},
        [this](const std::exception &error) {
            qWarning().noquote() << "Cash entry not removed:" << error.what();
            showKey(errorTitle, loadFailed);
        });
}

void CashEntriesController::pickDate()
{
    date_.openPicker();
}

void CashEntriesController::setPickedDate(const QString &iso)
{
    if (date_.pick(iso))
        emit changed();
}

QString CashEntriesController::pickerStartDate() const
{
    return date_.pickerStart().toString(Qt::ISODate);
}

void CashEntriesController::editEntryAt(int row)
{
    // openEdit reads the record with at(), which throws outside the range; a view with no current
    // row passes -1, and that is ignored here.
    if (row >= 0 && row < entries_.count())
        openEdit(row);
}

// "1" is the creator id used when the settings hold none; false keeps the status at none after a
// load.
IncomesController::IncomesController(const Services &services, QObject *parent)
    : CashEntriesController(services, QStringLiteral("1"), false, parent)
{
}

void IncomesController::readEntries()
{
    loadEntries(&AppDatabase::activeIncomes, incomes_);
}

std::function<qint64(AppDatabase &)> IncomesController::insertEntry(const EntryFields &fields, qint64 roleId, const QDateTime &now)
{
    // The set is built at once and moved into the closure by value, so the later write depends on
    // neither the form nor this controller.
    return [set = newIncomeSet(fields, roleId, now)](AppDatabase &db) { return db.insertIncome(set); };
}

std::function<int(AppDatabase &)> IncomesController::deleteEntry(qint64 id)
{
    return [id](AppDatabase &db) { return db.deleteIncome(id); };
}

void IncomesController::openEdit(int row)
{
    // The whole record travels under the key "income", which EditIncomeController::onInit looks
    // up; both sides must use the same key and type.
    router_.open(QStringLiteral("/incomeedit"),
                 {{QStringLiteral("income"), QVariant::fromValue(incomes_.at(std::size_t(row)))}});
}

// Falls back to creator id "0" and, unlike incomes, shows loading, success and failure.
ExpensesController::ExpensesController(const Services &services, QObject *parent)
    : CashEntriesController(services, QStringLiteral("0"), true, parent)
{
}

void ExpensesController::readEntries()
{
    loadEntries(&AppDatabase::activeOutcomes, outcomes_);
}

std::function<qint64(AppDatabase &)> ExpensesController::insertEntry(const EntryFields &fields, qint64 roleId, const QDateTime &now)
{
    return [set = newOutcomeSet(fields, roleId, now)](AppDatabase &db) { return db.insertOutcome(set); };
}

std::function<int(AppDatabase &)> ExpensesController::deleteEntry(qint64 id)
{
    return [id](AppDatabase &db) { return db.deleteOutcome(id); };
}

void ExpensesController::openEdit(int row)
{
    // The key "outcome" and the Outcome type must match what EditOutcomeController::onInit reads.
    router_.open(QStringLiteral("/outcomeedit"),
                 {{QStringLiteral("outcome"), QVariant::fromValue(outcomes_.at(std::size_t(row)))}});
}

} // namespace tolvane
