#pragma once

// Editing one income ("/incomeedit") or one expense ("/outcomeedit"): date, description and
// amount are written back to the same row, and the user lands on that table's screen alone.

#include "app/controls/datefield.h"
#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "app/core/services.h"
#include "cashbook/cashentry.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tolvane {

class CashEntryEditController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the screens' controllers")
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY changed)
    Q_PROPERTY(tolvane::TextController *descriptionField READ descriptionField CONSTANT)
    Q_PROPERTY(tolvane::TextController *amountField READ amountField CONSTANT)
    Q_PROPERTY(tolvane::DateField *dateField READ dateField CONSTANT)
    Q_PROPERTY(QString selectedDate READ selectedDateIso NOTIFY changed)

public:
    Q_INVOKABLE QString descriptionError(const QString &text) const { return entryDescriptionError(text); }
    Q_INVOKABLE QString dateError(const QString &text) const { return entryDateError(text); }
    Q_INVOKABLE QString amountError(const QString &text) const { return entryAmountError(text); }

    // The date field asks the page for the picker; a picked day ("yyyy-MM-dd") comes back
    // through setPickedDate.
    Q_INVOKABLE void pickEntryDate() { date_.openPicker(); }
    Q_INVOKABLE void setPickedDate(const QString &iso);
    Q_INVOKABLE QString pickerStartDate() const;

    virtual bool hasEntry() const = 0;
    TextController *descriptionField() { return &description_; }
    TextController *amountField() { return &amount_; }
    DateField *dateField() { return &date_; }
    QDateTime selectedDate() const { return date_.date(); }
    QString selectedDateIso() const { return date_.isoDate(); }

    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

signals:
    void datePickerRequested();

protected:
    CashEntryEditController(const Services &services, QObject *parent);

    // The fields from the row being edited.
    void fill(const QString &description, double amount, const QDateTime &date);
    // Reads the fields, writes them with `update` as a write request (true when a row changed),
    // then shows `listRoute` alone on the stack.
    void save(const std::function<bool(AppDatabase &, const EntryFields &, const QDateTime &)> &update,
              const QString &listRoute);

private:
    TextController description_;
    TextController amount_;
    DateField date_;
    std::function<QDateTime()> now_;
};

class EditIncomeController : public tolvane::CashEntryEditController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit EditIncomeController(const Services &services, QObject *parent = nullptr);

    // The row under "income" in the route's arguments.
    void onInit();
    Q_INVOKABLE void saveIncome();

    bool hasEntry() const override { return entry_.has_value(); }
    const std::optional<Income> &entry() const { return entry_; }

private:
    std::optional<Income> entry_;
};

class EditOutcomeController : public tolvane::CashEntryEditController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit EditOutcomeController(const Services &services, QObject *parent = nullptr);

    // The row under "outcome" in the route's arguments.
    void onInit();
    Q_INVOKABLE void saveOutcome();

    bool hasEntry() const override { return entry_.has_value(); }
    const std::optional<Outcome> &entry() const { return entry_; }

private:
    std::optional<Outcome> entry_;
};

} // namespace tolvane
