#include "cashbook/cashentryeditcontroller.h"

#include "app/controls/controlsupport.h"
#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/registry.h"
#include "app/core/router.h"
#include "cashbook/cashentriescontroller.h"
#include "database/appdatabase.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace tolvane {

namespace {

const QString entryGone = QStringLiteral("This entry no longer exists");

} // namespace

CashEntryEditController::CashEntryEditController(const Services &services, QObject *parent)
    : QObject(parent)
    , database_(services.need<AppDatabase>())
    , router_(services.need<Router>())
    , notifier_(services.need<Notifier>())
    , selectedDate_(QDateTime::currentDateTime())
    , now_([] { return QDateTime::currentDateTime(); })
{
}

void CashEntryEditController::fill(const QString &description, double amount, const QDateTime &date)
{
    date_.setText(formatDate(date, datePattern));
    description_.setText(description);
    amount_.setText(plainNumber(amount));
    emit changed();
}

void CashEntryEditController::setPickedDate(const QString &iso)
{
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    if (!day.isValid())
        return;
    selectedDate_ = QDateTime(day, QTime(0, 0));
    date_.setText(formatDate(day, datePattern));
    emit changed();
}

QString CashEntryEditController::pickerStartDate() const
{
    const QDate last = datePickerLastDate(entryLastDate, QDate::currentDate());
    return std::clamp(selectedDate_.date(), entryFirstDate, last).toString(Qt::ISODate);
}

void CashEntryEditController::save(const std::function<bool(const EntryFields &, const QDateTime &)> &update,
                                   const QString &listRoute, const QString &listController,
                                   const std::function<void()> &dropList,
                                   const std::function<void(QObject *)> &reload)
{
    const std::optional<EntryFields> fields =
        readEntryFields(description_.text(), date_.text(), amount_.text());
    if (!fields)
        return;   // the page shows the messages under the fields
    if (!hasEntry()) {
        notifier_.error(entryGone);
        return;
    }
    bool changedRow = false;
    try {
        changedRow = update(*fields, now_());
    } catch (const std::exception &error) {
        qWarning().noquote() << "Cash entry not saved:" << error.what();
        notifier_.error(QStringLiteral("Unexpected error occurred"));
        return;
    }
    if (!changedRow) {
        // Removed meanwhile: nothing was saved, and the screen stays with what was typed.
        notifier_.error(entryGone);
        return;
    }

    // Replacing the stack releases this controller (later); its page goes with it.
    QPointer<CashEntryEditController> self(this);
    Router &router = router_;
    // The router releases the routes it leaves only after the new page is built, and that page
    // would find the list controller of the old list route, about to go. Let it go first, so
    // the new page makes its own.
    dropList();
    router.clearAndOpen(listRoute);
    // The list's controller belongs to the new route; its page may have made it already.
    QPointer<QObject> list = router.controller(listController);
    if (list)
        reload(list);
    if (self)
        emit self->changed();
}

EditIncomeController::EditIncomeController(const Services &services, QObject *parent)
    : CashEntryEditController(services, parent)
{
}

void EditIncomeController::onInit()
{
    const QVariant argument = router_.arguments().value(QStringLiteral("income"));
    if (argument.canConvert<Income>()) {
        entry_ = argument.value<Income>();
        fill(entry_->description, entry_->amount, entry_->date);
    }
}

void EditIncomeController::saveIncome()
{
    const qint64 id = entry_ ? entry_->id : 0;
    save([this, id](const EntryFields &fields, const QDateTime &now) {
            return database_.updateIncome(incomeUpdateSet(id, fields, now));
        },
        QStringLiteral("/cashadd"), QStringLiteral("IncomesController"),
        [] { registry().remove<IncomesController>(); },
        [](QObject *list) {
            if (auto *incomes = qobject_cast<IncomesController *>(list))
                incomes->loadIncomes();
        });
}

EditOutcomeController::EditOutcomeController(const Services &services, QObject *parent)
    : CashEntryEditController(services, parent)
{
}

void EditOutcomeController::onInit()
{
    const QVariant argument = router_.arguments().value(QStringLiteral("outcome"));
    if (argument.canConvert<Outcome>()) {
        entry_ = argument.value<Outcome>();
        fill(entry_->description, entry_->amount, entry_->date);
    }
}

void EditOutcomeController::saveOutcome()
{
    const qint64 id = entry_ ? entry_->id : 0;
    save([this, id](const EntryFields &fields, const QDateTime &now) {
            return database_.updateOutcome(outcomeUpdateSet(id, fields, now));
        },
        QStringLiteral("/cashspent"), QStringLiteral("ExpensesController"),
        [] { registry().remove<ExpensesController>(); },
        [](QObject *list) {
            if (auto *expenses = qobject_cast<ExpensesController *>(list))
                expenses->loadExpenses();
        });
}

} // namespace tolvane
