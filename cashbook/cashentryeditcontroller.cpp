/*
 * Lets the user change one existing income or expense and then returns to its list. The subclass's
 * onInit takes the record from the route arguments and fills the form; its save method hands the
 * shared save an update function and the route to go back to. That save checks the form, writes in
 * the background and leaves the screen only if a row was really changed.
 */
#include "cashbook/cashentryeditcontroller.h"

#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "cashbook/cashentriescontroller.h"
#include "database/appdatabase.h"

#include <QDebug>
#include <QPointer>


namespace tolvane {

namespace {

const QString errorTitle = QStringLiteral("Error");
const QString entryGone = QStringLiteral("This entry no longer exists");

} // namespace

CashEntryEditController::CashEntryEditController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , now_([] { return QDateTime::currentDateTime(); })
{
    connect(&date_, &DateField::pickerRequested, this, &CashEntryEditController::datePickerRequested);
}

void CashEntryEditController::fill(const QString &description, double amount, const QDateTime &date)
{
    date_.write(date);
    description_.setText(description);
    // Written without the currency label, since save has to parse this text as a number again.
    amount_.setText(plainNumber(amount));
    emit changed();
}

void CashEntryEditController::setPickedDate(const QString &iso)
{
    // Bindings are refreshed only when the field accepts the date.
    if (date_.pick(iso))
        emit changed();
}

QString CashEntryEditController::pickerStartDate() const
{
    return date_.pickerStart().toString(Qt::ISODate);
}

void CashEntryEditController::save(const std::function<bool(AppDatabase &, const EntryFields &, const QDateTime &)> &update,
                                   const QString &listRoute)
{
    const std::optional<EntryFields> fields =
        readEntryFields(description_.text(), date_.text(), amount_.text());
    if (!fields)
        return;   // the page shows the messages under the fields
    // Reached when the screen was opened without a record. It must come before the write, because
    // the subclasses then pass an id of 0.
    if (!hasEntry()) {
        showKey(errorTitle, entryGone);
        return;
    }
    // Fields and time are copied into the closure, so typing during the write does not alter what
    // is saved.
    startWrite<bool>(
        [update, fields = *fields, now = now_()](AppDatabase &db) { return update(db, fields, now); },
        [this, listRoute](bool &changedRow) {
            if (!changedRow) {
                // Removed meanwhile: nothing was saved, and the screen stays with what was typed.
                showKey(errorTitle, entryGone);
                // Returning here keeps the typed text on screen, as the route change below would
                // discard it.
                return;
            }
            // Replacing the stack releases this controller (later); the list's page makes its
            // own controller, whose load comes after this write.
            QPointer<CashEntryEditController> self(this);
            // The route was captured by value, so it does not depend on the caller's string still
            // existing.
            router_.clearAndOpen(listRoute);
            if (self)
                emit self->changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Cash entry not saved:" << error.what();
            showKey(errorTitle, QStringLiteral("Unexpected error occurred"));
        });
}

EditIncomeController::EditIncomeController(const Services &services, QObject *parent)
    : CashEntryEditController(services, parent)
{
}

void EditIncomeController::onInit()
{
    // With no such argument the variant is invalid and cannot convert, so entry_ stays empty and
    // the form blank.
    const QVariant argument = router_.arguments().value(QStringLiteral("income"));
    if (argument.canConvert<Income>()) {
        entry_ = argument.value<Income>();
        fill(entry_->description, entry_->amount, entry_->date);
    }
}

void EditIncomeController::saveIncome()
{
    // The id is copied out so that the update function does not reach into this controller from
    // the write. The 0 only fills the gap when there is no entry; save stops before using it.
    const qint64 id = entry_ ? entry_->id : 0;
    save([id](AppDatabase &db, const EntryFields &fields, const QDateTime &now) {
            return db.updateIncome(incomeUpdateSet(id, fields, now));
        },
        QStringLiteral("/cashadd"));
}

EditOutcomeController::EditOutcomeController(const Services &services, QObject *parent)
    : CashEntryEditController(services, parent)
{
}

void EditOutcomeController::onInit()
{
    // Must be the key under which ExpensesController::openEdit passes the record.
    const QVariant argument = router_.arguments().value(QStringLiteral("outcome"));
    if (argument.canConvert<Outcome>()) {
        entry_ = argument.value<Outcome>();
        fill(entry_->description, entry_->amount, entry_->date);
    }
}

void EditOutcomeController::saveOutcome()
{
    // As for incomes, 0 stands for no entry and is not written, because save checks hasEntry
    // first.
    const qint64 id = entry_ ? entry_->id : 0;
    save([id](AppDatabase &db, const EntryFields &fields, const QDateTime &now) {
            return db.updateOutcome(outcomeUpdateSet(id, fields, now));
        },
        QStringLiteral("/cashspent"));
}

} // namespace tolvane
