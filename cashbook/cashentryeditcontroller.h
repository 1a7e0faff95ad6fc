#pragma once

// Editing one income ("/incomeedit") or one expense ("/outcomeedit"): date, description and
// amount are written back to the same row, and the user lands on that table's screen alone.

#include "app/controls/status.h"
#include "app/controls/textcontroller.h"
#include "app/core/services.h"
#include "cashbook/cashentry.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tolvane {

class AppDatabase;
class Notifier;
class Router;

class CashEntryEditController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the screens' controllers")
    Q_PROPERTY(int status READ statusValue NOTIFY changed)
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY changed)
    Q_PROPERTY(tolvane::TextController *descriptionField READ descriptionField CONSTANT)
    Q_PROPERTY(tolvane::TextController *amountField READ amountField CONSTANT)
    Q_PROPERTY(tolvane::TextController *dateField READ dateField CONSTANT)
    Q_PROPERTY(QString selectedDate READ selectedDateIso NOTIFY changed)

public:
    Q_INVOKABLE QString descriptionError(const QString &text) const { return entryDescriptionError(text); }
    Q_INVOKABLE QString dateError(const QString &text) const { return entryDateError(text); }
    Q_INVOKABLE QString amountError(const QString &text) const { return entryAmountError(text); }

    // The page opens the date picker on pickerStartDate(); a picked day ("yyyy-MM-dd") comes
    // back through setPickedDate.
    Q_INVOKABLE void pickEntryDate() { emit datePickerRequested(); }
    Q_INVOKABLE void setPickedDate(const QString &iso);
    Q_INVOKABLE QString pickerStartDate() const;

    int statusValue() const { return int(St::none); }
    virtual bool hasEntry() const = 0;
    TextController *descriptionField() { return &description_; }
    TextController *amountField() { return &amount_; }
    TextController *dateField() { return &date_; }
    QDateTime selectedDate() const { return selectedDate_; }
    QString selectedDateIso() const { return selectedDate_.date().toString(Qt::ISODate); }

    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

signals:
    void changed();
    void datePickerRequested();

protected:
    CashEntryEditController(const Services &services, QObject *parent);

    // The fields from the row being edited.
    void fill(const QString &description, double amount, const QDateTime &date);
    // Reads the fields, writes them with `update` (true when a row changed), then shows
    // `listRoute` alone on the stack and reloads its controller with `reload`. `dropList`
    // releases a list controller of the routes being left.
    void save(const std::function<bool(const EntryFields &, const QDateTime &)> &update,
              const QString &listRoute, const QString &listController,
              const std::function<void()> &dropList, const std::function<void(QObject *)> &reload);

    AppDatabase &database_;
    Router &router_;
    Notifier &notifier_;

private:
    TextController description_;
    TextController amount_;
    TextController date_;
    QDateTime selectedDate_;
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
