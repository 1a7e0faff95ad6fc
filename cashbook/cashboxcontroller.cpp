/*
 * Merges incomes and outcomes into one dated book with a running balance, and shows, searches and
 * exports it. A load builds the book and its texts away from the UI thread and publishes them as
 * one shared, constant CashBoxRows, which the controller, the model and a running search can hold
 * together. A search produces only positions in that book, which the model uses to narrow its
 * list. Loads and searches both go through startLoad, so the controller tracks with searching_
 * which of the two is pending, and with searchWaits_ whether typed text still awaits its rows.
 */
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
#include <utility>

namespace tolvane {

namespace {

// The date as the search sees it, in local time down to the millisecond and apart from the pattern
// the list shows: typing 14:35 finds a row of that minute.
QString searchDateText(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// Formats a row once for display and once for searching. The keys are lower-cased here so that a
// search need not do it per row; the amount key is the plain number, without the currency.
CashRowTexts textsOf(const CashTransaction &row, const QString &currency)
{
    return {
        formatDate(row.date, entryListDatePattern),
        amountWithCurrency(row.amount, currency),
        // A fixed text of the screen, not translated.
        QStringLiteral("Balance: ") + amountWithCurrency(row.balance, currency),
        plainNumber(row.amount).toLower(),
        row.description.toLower(),
        searchDateText(row.date).toLower(),
    };
}

// `lowerText` must already be lower-cased, as the keys are. An empty text is contained in every
// key and so matches every row.
bool keysHold(const CashRowTexts &texts, const QString &lowerText)
{
    return texts.amountKey.contains(lowerText) || texts.descriptionKey.contains(lowerText)
        || texts.dateKey.contains(lowerText);
}

} // namespace

// The amount keeps its sign and isIncome tells the direction; the balance stays 0 until
// buildCashBook has sorted the rows.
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
    // Balances depend on date order, so sorting comes before the running sum. The sort is stable:
    // at equal dates incomes stay ahead of outcomes, each in the order given, and the balances
    // come out the same on every load.
    std::stable_sort(book.transactions.begin(), book.transactions.end(),
                     [](const CashTransaction &a, const CashTransaction &b) { return a.date < b.date; });
    // An income of 100, an outcome of 30 and an income of 50 give balances of 100, 70 and 120.
    double running = 0;
    for (CashTransaction &row : book.transactions) {
        running += row.isIncome ? row.amount : -row.amount;
        row.balance = running;
    }
    return book;
}

bool transactionMatches(const CashTransaction &transaction, const QString &text)
{
    // The currency may be empty here because none of the search keys contains it.
    return keysHold(textsOf(transaction, QString()), text.toLower());
}

std::shared_ptr<const CashBoxRows> makeCashBoxRows(CashBook book, const QString &currency)
{
    auto rows = std::make_shared<CashBoxRows>();
    rows->texts.reserve(book.transactions.size());
    // texts[i] belongs to transactions[i]; the model and the search both rely on this pairing. The
    // loop must run before the book is moved away below.
    for (const CashTransaction &row : book.transactions)
        rows->texts.push_back(textsOf(row, currency));
    rows->book = std::move(book);
    return rows;
}

// Answers positions in the whole book, ascending, so the matches stay in date order and each row
// keeps its balance from the full history.
std::vector<int> matchingRows(const CashBoxRows &rows, const QString &text)
{
    const QString lowerText = text.toLower();
    std::vector<int> matching;
    for (size_t i = 0; i < rows.texts.size(); ++i) {
        if (keysHold(rows.texts[i], lowerText))
            matching.push_back(int(i));
    }
    return matching;
}

void CashTransactionModel::setRows(std::shared_ptr<const CashBoxRows> rows)
{
    // The count is taken before the rows change, so that countChanged is emitted only when the
    // number of shown rows really differs. New rows also drop the filter, whose positions belonged
    // to the old ones.
    const int before = count();
    beginResetModel();
    rows_ = std::move(rows);
    shownAll_ = true;
    shown_.clear();
    endResetModel();
    if (count() != before)
        emit countChanged();
}

// `shown` must hold positions in the rows set last; they are not checked here.
void CashTransactionModel::setShown(std::vector<int> shown)
{
    const int before = count();
    beginResetModel();
    shownAll_ = false;
    shown_ = std::move(shown);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

std::vector<CashTransaction> CashTransactionModel::shownTransactions() const
{
    std::vector<CashTransaction> shown;
    for (int row = 0; row < count(); ++row)
        shown.push_back(rows_->book.transactions[std::size_t(placeOf(row))]);
    return shown;
}

int CashTransactionModel::count() const
{
    return int(shownAll_ ? rows_->book.transactions.size() : shown_.size());
}

int CashTransactionModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent answers 0.
    return parent.isValid() ? 0 : count();
}

QVariant CashTransactionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    // The row of the view becomes a place in the book, the same for the transaction and its texts.
    // The texts were made at load, so scrolling formats nothing.
    const std::size_t place = std::size_t(placeOf(index.row()));
    const CashTransaction &row = rows_->book.transactions[place];
    const CashRowTexts &texts = rows_->texts[place];
    switch (role) {
    case DescriptionRole:
        return row.description;
    case DateTextRole:
        return texts.date;
    case AmountTextRole:
        return texts.amount;
    case BalanceTextRole:
        return texts.balance;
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
    // The currency is read before the first load because each load copies it into its worker and
    // writes it into the row texts.
    currency_ = settings_.valueOr(keys::currency, QString());
    reloadOn({QStringLiteral("incomes"), QStringLiteral("outcomes")}, [this] { loadCashBox(); });
    loadCashBox();
}

void CashBoxController::loadCashBox()
{
    // Any search running is dropped with the rows it searched.
    searching_ = false;
    startLoad<std::shared_ptr<const CashBoxRows>>(
        [currency = currency_](AppDatabase &db) {
            return makeCashBoxRows(buildCashBook(db.activeIncomes(), db.activeOutcomes()), currency);
        },
        [this](std::shared_ptr<const CashBoxRows> &rows) {
            // The old rows are held until the controller and the model both point to the new ones;
            // otherwise the last share could be freed inside setRows, on the UI thread.
            std::shared_ptr<const CashBoxRows> old = std::exchange(rows_, std::move(rows));
            // A reload shows every row, whatever the search field still holds.
            shown_.setRows(rows_);
            // A long history takes longer to free than a frame lasts.
            releaseInBackground(old);
            setStatus(St::success);
            emit changed();
            searchWhatWasTyped();
        },
        [this](const std::exception &error) {
            // The rows and totals stay as they were.
            qWarning().noquote() << "Cash box not loaded:" << error.what();
            setStatus(St::failure);
            showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
            emit changed();
            searchWhatWasTyped();
        });
}

void CashBoxController::searchWhatWasTyped()
{
    // The flag is cleared before the call, since filterTransactions may set it again.
    if (std::exchange(searchWaits_, false))
        filterTransactions(query_);
}

void CashBoxController::filterTransactions(const QString &text)
{
    query_ = text;
    // A pending load is either a read of the book or a search, and only the read makes the text
    // wait. Typing "a" and then "ab" during a read overwrites query_, so just "ab" is searched
    // afterwards.
    if (loadPending() && !searching_) {
        // The rows are being read: searched once they are there.
        searchWaits_ = true;
        return;
    }
    // An emptied field needs no worker. The running search is dropped first, or its late result
    // would narrow the full list again.
    if (text.isEmpty()) {
        if (searching_)
            dropLoad();
        searching_ = false;
        shown_.setRows(rows_);
        emit changed();
        return;
    }
    // On the worker thread, over the texts made at load; a later keystroke drops this one.
    searching_ = true;
    // The task holds its own share of the rows, so they outlive a reload that replaces rows_. If
    // the search fails, the list keeps what it showed before.
    startLoad<std::vector<int>>(
        [rows = rows_, text](AppDatabase &) { return matchingRows(*rows, text); },
        [this](std::vector<int> &shown) {
            searching_ = false;
            shown_.setShown(std::move(shown));
            emit changed();
        },
        [this](const std::exception &error) {
            searching_ = false;
            qWarning().noquote() << "Cash box not searched:" << error.what();
            showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
        },
        WhileLoading::keepStatus);
}

void CashBoxController::generateBalancePdf()
{
    // The service is optional, hence the check. The document gets a copy of the whole book, even
    // while a search narrows the list.
    if (pdf_) {
        const std::vector<CashTransaction> &rows = rows_->book.transactions;
        pdf_->exportBalance(PdfDocuments::hostOf(this), QList<CashTransaction>(rows.begin(), rows.end()));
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

// The totals come from the whole book, so a search does not change them.
QString CashBoxController::totalIncomeText() const
{
    return QStringLiteral(" ") + amountWithCurrency(rows_->book.totalIncome, currency_);
}

QString CashBoxController::totalOutcomeText() const
{
    return QStringLiteral(" ") + amountWithCurrency(rows_->book.totalOutcome, currency_);
}

QString CashBoxController::balanceText() const
{
    return QStringLiteral(" ") + amountWithCurrency(rows_->book.balance, currency_);
}

} // namespace tolvane
