#pragma once

// The cash box ("/cashview"): every active income and expense in date order with the running
// balance after each, three totals, and a search over the loaded rows.

#include "app/core/pagecontroller.h"
#include "app/core/services.h"
#include "database/listitems.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace tolvane {

class PdfDocuments;

CashTransaction incomeToTransaction(const Income &income);
CashTransaction outcomeToTransaction(const Outcome &outcome);

struct CashBook
{
    std::vector<CashTransaction> transactions;   // date order, running balances filled
    double totalIncome = 0;
    double totalOutcome = 0;
    double balance = 0;
};

// Incomes first, then expenses, each in the order given, sorted by date and time. Rows of the
// same moment keep that order, so balances come out the same on every load and in the balance
// document. Totals are summed in the order given; nothing is rounded.
CashBook buildCashBook(const std::vector<Income> &incomes, const std::vector<Outcome> &outcomes);

// The search: `text` lower-cased is found in the amount's plain number text, the description or
// the date as "yyyy-MM-dd hh:mm:ss.zzz" in local time (all lower-cased).
bool transactionMatches(const CashTransaction &transaction, const QString &text);

// A row's texts, made once when the rows are loaded: the three the list shows, and the three
// the search looks in (lower-cased), so a keystroke formats nothing.
struct CashRowTexts
{
    QString date;
    QString amount;
    QString balance;
    QString amountKey;
    QString descriptionKey;
    QString dateKey;
};

// The loaded book with one CashRowTexts per row. Never changed once made: the list and a
// search on a worker thread share it.
struct CashBoxRows
{
    CashBook book;
    std::vector<CashRowTexts> texts;
};

std::shared_ptr<const CashBoxRows> makeCashBoxRows(CashBook book, const QString &currency);

// The rows of `rows` (their places in the book) that transactionMatches `text`, in order.
std::vector<int> matchingRows(const CashBoxRows &rows, const QString &text);

// The rows the cash box list shows: all of the loaded ones, or those a search kept.
class CashTransactionModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { DescriptionRole = Qt::UserRole + 1, DateTextRole, AmountTextRole, BalanceTextRole, IsIncomeRole };

    using QAbstractListModel::QAbstractListModel;

    // Every row of `rows`.
    void setRows(std::shared_ptr<const CashBoxRows> rows);
    // The rows `shown` (places in the book) of the rows held.
    void setShown(std::vector<int> shown);
    std::vector<CashTransaction> shownTransactions() const;
    int count() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    int placeOf(int row) const { return shownAll_ ? row : shown_[std::size_t(row)]; }

    std::shared_ptr<const CashBoxRows> rows_ = std::make_shared<const CashBoxRows>();
    bool shownAll_ = true;
    std::vector<int> shown_;
};

class CashBoxController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(double totalIncome READ totalIncome NOTIFY changed)
    Q_PROPERTY(double totalOutcome READ totalOutcome NOTIFY changed)
    Q_PROPERTY(double balance READ balance NOTIFY changed)
    Q_PROPERTY(QString totalIncomeText READ totalIncomeText NOTIFY changed)
    Q_PROPERTY(QString totalOutcomeText READ totalOutcomeText NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(tolvane::CashTransactionModel *shownTransactions READ shownModel CONSTANT)
    Q_PROPERTY(bool balancePdfAvailable READ balancePdfAvailable CONSTANT)

public:
    explicit CashBoxController(const Services &services, QObject *parent = nullptr);

    // The balance document is written by the PDF service; without one the PDF action shows
    // disabled.
    bool balancePdfAvailable() const { return !pdf_.isNull(); }

    // Reads the currency, then loads.
    void onInit();

    Q_INVOKABLE void loadCashBox();
    Q_INVOKABLE void filterTransactions(const QString &text);
    // The PDF action's confirm button: hands every row to the PDF service.
    Q_INVOKABLE void generateBalancePdf();

    // Open the entry screens over this one (the new-transaction chooser).
    Q_INVOKABLE void openIncomes();
    Q_INVOKABLE void openExpenses();

    using PageController::setStatus;
    QString currency() const { return currency_; }
    double totalIncome() const { return rows_->book.totalIncome; }
    double totalOutcome() const { return rows_->book.totalOutcome; }
    double balance() const { return rows_->book.balance; }
    QString totalIncomeText() const;
    QString totalOutcomeText() const;
    QString balanceText() const;

    // Every row, whatever the search shows: the balance document prints these.
    const std::vector<CashTransaction> &transactions() const { return rows_->book.transactions; }
    std::vector<CashTransaction> shownTransactions() const { return shown_.shownTransactions(); }
    CashTransactionModel *shownModel() { return &shown_; }

private:
    void searchWhatWasTyped();

    QPointer<PdfDocuments> pdf_;
    QString currency_;
    std::shared_ptr<const CashBoxRows> rows_ = std::make_shared<const CashBoxRows>();
    CashTransactionModel shown_;
    // A search typed while the rows load runs on them once they are there.
    bool searching_ = false;
    bool searchWaits_ = false;
    QString query_;
};

} // namespace tolvane
