#include "cashbook/cashboxcontroller.h"

#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/settingskeys.h"
#include "cashbook/cashentry.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "pdf/pdfdocuments.h"

#include <QDebug>

#include <algorithm>

namespace tolvane {

namespace {

QString searchDateText(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace

CashTransaction incomeToTransaction(const Income &income)
{
    return {income.id, income.description, income.date, income.amount, true, 0};
}

CashTransaction outcomeToTransaction(const Outcome &outcome)
{
    return {outcome.id, outcome.description, outcome.date, outcome.amount, false, 0};
}

CashBook buildCashBook(const std::vector<Income> &incomes, const std::vector<Outcome> &outcomes)
{
    CashBook book;
    book.transactions.reserve(incomes.size() + outcomes.size());
    for (const Income &income : incomes) {
        book.transactions.push_back(incomeToTransaction(income));
        book.totalIncome += income.amount;
    }
    for (const Outcome &outcome : outcomes) {
        book.transactions.push_back(outcomeToTransaction(outcome));
        book.totalOutcome += outcome.amount;
    }
    book.balance = book.totalIncome - book.totalOutcome;
    std::stable_sort(book.transactions.begin(), book.transactions.end(),
                     [](const CashTransaction &a, const CashTransaction &b) { return a.date < b.date; });
    double running = 0;
    for (CashTransaction &row : book.transactions) {
        running += row.isIncome ? row.amount : -row.amount;
        row.balance = running;
    }
    return book;
}

bool transactionMatches(const CashTransaction &transaction, const QString &text)
{
    const QString needle = text.toLower();
    return plainNumber(transaction.amount).toLower().contains(needle)
        || transaction.description.toLower().contains(needle)
        || searchDateText(transaction.date).toLower().contains(needle);
}

void CashTransactionModel::setRows(std::vector<CashTransaction> rows, const QString &currency)
{
    const int before = count();
    beginResetModel();
    rows_ = std::move(rows);
    currency_ = currency;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int CashTransactionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CashTransactionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const CashTransaction &row = rows_[std::size_t(index.row())];
    switch (role) {
    case DescriptionRole:
        return row.description;
    case DateTextRole:
        return formatDate(row.date, entryListDatePattern);
    case AmountTextRole:
        return amountWithCurrency(row.amount, currency_);
    case BalanceTextRole:
        // A fixed text of the screen, not translated.
        return QStringLiteral("Balance: ") + amountWithCurrency(row.balance, currency_);
    case IsIncomeRole:
        return row.isIncome;
    default:
        return {};
    }
}

QHash<int, QByteArray> CashTransactionModel::roleNames() const
{
    return {
        {DescriptionRole, "description"},
        {DateTextRole, "dateText"},
        {AmountTextRole, "amountText"},
        {BalanceTextRole, "balanceText"},
        {IsIncomeRole, "isIncome"},
    };
}

CashBoxController::CashBoxController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , pdf_(services.find<PdfDocuments>())
{
}

void CashBoxController::onInit()
{
    currency_ = settings_.valueOr(keys::currency, QString());
    reloadOn({QStringLiteral("incomes"), QStringLiteral("outcomes")}, [this] { loadCashBox(); });
    loadCashBox();
}

void CashBoxController::loadCashBox()
{
    startLoad<CashBook>(
        [](AppDatabase &db) { return buildCashBook(db.activeIncomes(), db.activeOutcomes()); },
        [this](CashBook &book) {
            book_ = std::move(book);
            // A reload shows every row, whatever the search field still holds.
            shown_.setRows(book_.transactions, currency_);
            setStatus(St::success);
            emit changed();
        },
        [this](const std::exception &error) {
            // The rows and totals stay as they were.
            qWarning().noquote() << "Cash box not loaded:" << error.what();
            setStatus(St::failure);
            showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
            emit changed();
        });
}

void CashBoxController::filterTransactions(const QString &text)
{
    if (text.isEmpty()) {
        shown_.setRows(book_.transactions, currency_);
    } else {
        std::vector<CashTransaction> matching;
        for (const CashTransaction &row : book_.transactions) {
            if (transactionMatches(row, text))
                matching.push_back(row);
        }
        shown_.setRows(std::move(matching), currency_);
    }
    emit changed();
}

void CashBoxController::generateBalancePdf()
{
    if (pdf_) {
        pdf_->exportBalance(PdfDocuments::hostOf(this),
                            QList<CashTransaction>(book_.transactions.begin(), book_.transactions.end()));
        return;
    }
    qWarning().noquote() << "No PDF documents service; no balance document";
    showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
}

void CashBoxController::openIncomes()
{
    router_.open(QStringLiteral("/cashadd"));
}

void CashBoxController::openExpenses()
{
    router_.open(QStringLiteral("/cashspent"));
}

QString CashBoxController::totalIncomeText() const
{
    return QStringLiteral(" ") + amountWithCurrency(book_.totalIncome, currency_);
}

QString CashBoxController::totalOutcomeText() const
{
    return QStringLiteral(" ") + amountWithCurrency(book_.totalOutcome, currency_);
}

QString CashBoxController::balanceText() const
{
    return QStringLiteral(" ") + amountWithCurrency(book_.balance, currency_);
}

} // namespace tolvane
