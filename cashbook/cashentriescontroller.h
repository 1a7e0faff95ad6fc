#pragma once

// The incomes screen ("/cashadd") and the expenses screen ("/cashspent"): a form that adds one
// entry and the list of the active entries of the table, newest first. The two are twins on one
// base; each names its own operations for its page.

#include "app/controls/datefield.h"
#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"
#include "app/core/services.h"
#include "cashbook/cashentry.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvane {

class CashEntriesController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the screens' controllers")
    Q_PROPERTY(QString roleId READ roleId NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(tolvane::TextController *descriptionField READ descriptionField CONSTANT)
    Q_PROPERTY(tolvane::TextController *amountField READ amountField CONSTANT)
    Q_PROPERTY(tolvane::DateField *dateField READ dateField CONSTANT)
    // "yyyy-MM-dd", so no time zone moves the day on its way to the picker.
    Q_PROPERTY(QString selectedDate READ selectedDateIso NOTIFY changed)
    Q_PROPERTY(tolvane::CashEntryModel *entries READ entries CONSTANT)

public:
    // Reads the creator id and the currency, then loads the list.
    void onInit();

    // The messages under the fields; empty when valid.
    Q_INVOKABLE QString descriptionError(const QString &text) const { return entryDescriptionError(text); }
    Q_INVOKABLE QString dateError(const QString &text) const { return entryDateError(text); }
    Q_INVOKABLE QString amountError(const QString &text) const { return entryAmountError(text); }

    // A date from the picker ("yyyy-MM-dd"): it becomes the picker's next start and the text of
    // the date field.
    Q_INVOKABLE void setPickedDate(const QString &iso);
    // The day the picker opens on, kept within the days it offers.
    Q_INVOKABLE QString pickerStartDate() const;
    // Opens the edit screen of the list row at `row`.
    Q_INVOKABLE void editEntryAt(int row);

    QString roleId() const { return roleId_; }
    QString currency() const { return currency_; }
    bool busy() const { return adding_; }
    TextController *descriptionField() { return &description_; }
    TextController *amountField() { return &amount_; }
    DateField *dateField() { return &date_; }
    QDateTime selectedDate() const { return date_.date(); }
    QString selectedDateIso() const { return date_.isoDate(); }
    CashEntryModel *entries() { return &entries_; }

    // A test's clock.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

signals:
    // The date field asked for the picker (its pickerRequested tells the page where to open it).
    void datePickerRequested();

protected:
    CashEntriesController(const Services &services, QString defaultRoleId, bool tracksStatus,
                          QObject *parent);

    // Empties the form and reads the table's rows off the UI thread (readEntries).
    void load();
    virtual void readEntries() = 0;
    // The load of `read`'s entries; they land in `kept`, their rows in the list.
    template <class Entry>
    void loadEntries(std::vector<Entry> (AppDatabase::*read)(), std::vector<Entry> &kept);
    void add();
    void remove(qint64 id);
    void pickDate();

    // The table's side.
    // The table the list shows, and the writes of a new and of a removed entry.
    virtual QString table() const = 0;
    virtual std::function<qint64(AppDatabase &)> insertEntry(const EntryFields &fields, qint64 roleId, const QDateTime &now) = 0;
    virtual std::function<int(AppDatabase &)> deleteEntry(qint64 id) = 0;
    virtual void openEdit(int row) = 0;

private:

    const QString defaultRoleId_;
    // The expenses page shows its list's status; the incomes page none, whose status stays
    // none once a load is in.
    const bool tracksStatus_;
    QString roleId_;
    QString currency_;
    TextController description_;
    TextController amount_;
    DateField date_;
    CashEntryModel entries_;
    bool adding_ = false;
    std::function<QDateTime()> now_;
};

class IncomesController : public tolvane::CashEntriesController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit IncomesController(const Services &services, QObject *parent = nullptr);

    Q_INVOKABLE void loadIncomes() { load(); }
    Q_INVOKABLE void addIncome() { add(); }
    Q_INVOKABLE void removeIncome(qint64 id) { remove(id); }
    Q_INVOKABLE void pickIncomeDate() { pickDate(); }

    const std::vector<Income> &incomes() const { return incomes_; }

protected:
    void readEntries() override;
    QString table() const override { return QStringLiteral("incomes"); }
    std::function<qint64(AppDatabase &)> insertEntry(const EntryFields &fields, qint64 roleId, const QDateTime &now) override;
    std::function<int(AppDatabase &)> deleteEntry(qint64 id) override;
    void openEdit(int row) override;

private:
    std::vector<Income> incomes_;
};

class ExpensesController : public tolvane::CashEntriesController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

public:
    explicit ExpensesController(const Services &services, QObject *parent = nullptr);

    Q_INVOKABLE void loadExpenses() { load(); }
    Q_INVOKABLE void addExpense() { add(); }
    Q_INVOKABLE void removeExpense(qint64 id) { remove(id); }
    Q_INVOKABLE void pickExpenseDate() { pickDate(); }

    const std::vector<Outcome> &outcomes() const { return outcomes_; }

protected:
    void readEntries() override;
    QString table() const override { return QStringLiteral("outcomes"); }
    std::function<qint64(AppDatabase &)> insertEntry(const EntryFields &fields, qint64 roleId, const QDateTime &now) override;
    std::function<int(AppDatabase &)> deleteEntry(qint64 id) override;
    void openEdit(int row) override;

private:
    std::vector<Outcome> outcomes_;
};

} // namespace tolvane
