/*
 * Runs the sales page: rows are read once into a shared immutable set, and the table is an index
 * list over it, so sorting and searching build new lists of ints and leave the rows alone. A load
 * fills the set and its sort ranks; a tap or keystroke then goes through arrange(), whose worker
 * answers with a new order and search result. Each such swap passes through refresh(), which wraps
 * it in a model reset. Deleting writes to the database only, and the list follows through the
 * reload registered in initSales(), which must run first.
 */
#include "pos/salescontroller.h"

#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "pdf/pdfdocuments.h"
#include "pos/saleincome.h"
#include "pos/salesload.h"

#include <QDebug>

#include <algorithm>
#include <memory>

namespace tolvane {

namespace {

const QString errorTitle = QStringLiteral("Error");
const QString unexpectedError = QStringLiteral("Unexpected error occurred");

// The invoice column holds a whole code with its edit mark ("F-10/2026" at 800 px); names
// are cut short first.
const cell::Column saleColumns[SalesTableSource::wideColumns] = {
    {"ID", false, "id", 0.6},
    {"date", true, "date", 1},
    {"invoice", true, "", 1.7},
    {"quantity", true, "qty", 0.9},
    {"product", true, "product", 1.8},
    {"client", true, "client", 1.3},
    {"price", true, "price", 0.9},
    {"paid", true, "paid", 1},
    {"user", true, "", 0.9},
    {"remove", true, "", 0.8},
};

} // namespace

// --- table source ----------------------------------------------------------------------------

// At 600 px and less: invoice, product, remove.
SalesTableSource::SalesTableSource(SalesController &controller)
    : LayoutTableSource(wideColumns, {2, 4, 9})
    , controller_(controller)
{
}

// Starts from a plain left-hand text cell and lets each case overwrite what differs, so a new
// column needs only its text. The "action" value names what a tap on the cell means. A row without
// a product or client name gets an empty link text, and a column outside 0 to 9 an empty map.
QVariantMap SalesTableSource::cellOf(const SaleListItem &row, int wideColumn)
{
    QVariantMap c{{QStringLiteral("kind"), QStringLiteral("text")}, {QStringLiteral("align"), QStringLiteral("start")}};
    switch (wideColumn) {
    case 0: c[QStringLiteral("text")] = QString::number(row.id); break;
    case 1: c[QStringLiteral("text")] = formatDate(row.date, QStringLiteral("dd-MM-yy")); break;
    case 2:
        c[QStringLiteral("kind")] = QStringLiteral("edit");
        c[QStringLiteral("text")] = row.invoice;
        c[QStringLiteral("action")] = QStringLiteral("edit");
        break;
    case 3: c[QStringLiteral("text")] = QString::number(row.qty); break;
    case 4:
        c[QStringLiteral("kind")] = QStringLiteral("link");
        c[QStringLiteral("text")] = row.productName.value_or(QString());
        c[QStringLiteral("bold")] = true;
        c[QStringLiteral("color")] = QStringLiteral("#1565C0");
        c[QStringLiteral("action")] = QStringLiteral("product");
        break;
    case 5:
        c[QStringLiteral("kind")] = QStringLiteral("link");
        c[QStringLiteral("text")] = row.clientName.value_or(QString());
        c[QStringLiteral("bold")] = true;
        c[QStringLiteral("color")] = QStringLiteral("#1565C0");
        c[QStringLiteral("action")] = QStringLiteral("client");
        break;
    case 6: c[QStringLiteral("text")] = plainNumber(row.price); break;
    case 7: c[QStringLiteral("text")] = salePaidText(row.paid); break;
    case 8: c[QStringLiteral("text")] = saleSellerText(row.user); break;
    case 9:
        c[QStringLiteral("kind")] = QStringLiteral("delete");
        c[QStringLiteral("glyph")] = QStringLiteral("\ue872");
        c[QStringLiteral("color")] = QStringLiteral("#D32F2F");
        c[QStringLiteral("action")] = QStringLiteral("delete");
        c[QStringLiteral("align")] = QStringLiteral("center");
        break;
    default: return {};
    }
    return c;
}

int SalesTableSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : controller_.shownCount();
}

QVariantMap SalesTableSource::cellAt(int row, int wideColumn) const
{
    return cellOf(controller_.shownAt(row), wideColumn);
}

// Works with two column numberings: `section` counts the columns on view, `column` the ten wide
// ones. In the narrow layout section 2 is wide column 9, so the remove header is centred there
// too, matching its cell in cellOf().
QVariant SalesTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int column = wideColumn(section);
    if (orientation != Qt::Horizontal || column < 0)
        return {};
    switch (role) {
    case cell::Align: return column == 9 ? QStringLiteral("center") : QStringLiteral("start");
    case cell::SortIndicator:
        // indicatorColumn() is already a position on view, so it is compared with `section`, not
        // with `column`.
        if (section != controller_.indicatorColumn())
            return QString();
        return controller_.sortAscending() ? QStringLiteral("up") : QStringLiteral("down");
    }
    return cell::header(saleColumns[column], role);
}

// --- controller ------------------------------------------------------------------------------

SalesController::SalesController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , pdf_(services.find<PdfDocuments>())
    , source_(*this)
{
    for (const char *key : {"id", "date", "invoice", "product", "client", "paid", "price", "qty"})
        sortDirections_.insert(QString::fromLatin1(key), true);
}

SalesController::~SalesController()
{
    // A million rows take longer to free than a frame lasts: freed on a worker.
    releaseInBackground(loaded_, ranks_, order_, filtered_);
}

// The role id has to be read before the first load, because reload() copies it into the job that
// selects the rows.
void SalesController::initSales()
{
    language_ = settings_.valueOr(keys::lang, QStringLiteral("fr"));
    roleId_ = settings_.valueOr(keys::creatorRoleId, QStringLiteral("0"));
    reloadOn({QStringLiteral("sales"), QStringLiteral("incomes")}, [this] { loadSales(); });
    loadSales();
}

const std::vector<int> &SalesController::order() const
{
    static const std::vector<int> none;
    return order_ ? *order_ : none;
}

// filteredQuery_ decides which list counts, so it and filtered_ must change together inside one
// refresh(). An empty query leaves filtered_ null and shows the whole order; before any rows are
// loaded both ways give an empty list.
const std::vector<int> &SalesController::shown() const
{
    if (filteredQuery_.isEmpty())
        return order();
    static const std::vector<int> none;
    return filtered_ ? *filtered_ : none;
}

void SalesController::refresh(const std::function<void()> &change)
{
    source_.reset([&] {
        if (change)
            change();
        // Set after `change`, which may have replaced filteredQuery_, and still within the reset,
        // so the rows and their search text reach the view together.
        source_.setSearchText(filteredQuery_);
    });
    source_.headerChanged();
    emit changed();
}

void SalesController::loadSales() { reload(query_); }

namespace {

// What a load or a sort hands back to the page: the order of the rows and the search's.
struct Arranged
{
    std::shared_ptr<const LoadedSales> loaded;
    std::shared_ptr<const SaleSortRanks> ranks;
    std::shared_ptr<std::vector<int>> order;
    std::shared_ptr<std::vector<int>> filtered;
};

// Applies the sorts oldest first, each keeping the previous order among its ties: client then
// price gives rows by price, and by client where prices are equal. The search comes last because
// it walks the sorted order, so its matches come out sorted as well.
void arrangeRows(Arranged &a, const std::vector<std::pair<SaleSortKey, bool>> &sorts, const QString &query)
{
    for (const auto &[key, ascending] : sorts)
        sortSaleRows(*a.order, *a.loaded, *a.ranks, key, ascending);
    if (!query.isEmpty())
        a.filtered = std::make_shared<std::vector<int>>(searchSaleRows(*a.order, *a.loaded, query.toLower()));
}

} // namespace

void SalesController::reload(const QString &query)
{
    // The table is emptied before the read starts. Pending taps are dropped with the order they
    // were meant for; the last one survives in lastSort_ and is applied to the new rows.
    refresh([&] {
        releaseInBackground(loaded_, ranks_, order_, filtered_);
        empty_ = false;
        query_ = query;
        filteredQuery_.clear();
        pendingSorts_.clear();
    });
    readingRows_ = true;
    std::vector<std::pair<SaleSortKey, bool>> sorts;
    if (lastSort_)
        sorts.push_back(*lastSort_);
    startLoad<Arranged>(
        [roleId = roleId_, sorts, query](AppDatabase &db) {
            Arranged a;
            a.loaded = LoadedSales::readShared(db, roleId);
            a.ranks = std::make_shared<SaleSortRanks>(SaleSortRanks::of(*a.loaded));
            // Begins as the load order, 0, 1, 2 for three rows, which the sorts then permute. The
            // values are positions in `loaded`, not sale ids.
            a.order = std::make_shared<std::vector<int>>(a.loaded->size());
            for (size_t i = 0; i < a.order->size(); ++i)
                (*a.order)[i] = int(i);
            arrangeRows(a, sorts, query);
            return a;
        },
        [this, query](Arranged &a) {
            // Cleared before the check below, since arrange() returns at once while it is set.
            readingRows_ = false;
            refresh([&] {
                loaded_ = std::move(a.loaded);
                ranks_ = std::move(a.ranks);
                order_ = std::move(a.order);
                filtered_ = std::move(a.filtered);
                // The query this load searched with, which may be older than query_ if the user
                // typed meanwhile.
                filteredQuery_ = query;
                empty_ = loaded_->size() == 0;
            });
            // A header tap or a keystroke while it loaded: their order and search on these rows.
            if (!pendingSorts_.empty() || query_ != query)
                arrange();
            else
                setStatus(empty_ ? St::failure : St::success);
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading sales:" << error.what();
            readingRows_ = false;
            refresh([this] {
                releaseInBackground(loaded_, ranks_, order_, filtered_);
                filteredQuery_.clear();
                pendingSorts_.clear();
                empty_ = false;
            });
            // An empty list ends in the same status as a failed load; empty_ is what tells them
            // apart, so it stays false here.
            setStatus(St::failure);
        });
    setStatus(St::loading);
}

void SalesController::arrange()
{
    if (readingRows_ || !loaded_)
        return;   // the rows being read are arranged as they come; a failed load has none
    // Copies the shared pointers, so the rows and ranks outlive the job even if the page lets go
    // of them meanwhile.
    Arranged from{loaded_, ranks_, {}, {}};
    startLoad<Arranged>(
        [from, base = order_, sorts = pendingSorts_, query = query_](AppDatabase &) {
            Arranged a = from;
            // Sorted on a copy, because the table goes on reading the current order until the
            // answer is swapped in.
            a.order = std::make_shared<std::vector<int>>(*base);
            arrangeRows(a, sorts, query);
            return a;
        },
        [this, query = query_](Arranged &a) {
            // The latest arrangement: it applied every tap made before it started, and none came
            // since (a later one would have superseded it).
            refresh([&] {
                pendingSorts_.clear();
                order_ = std::move(a.order);
                filtered_ = std::move(a.filtered);
                filteredQuery_ = query;
            });
            setStatus(empty_ ? St::failure : St::success);
        },
        [this](const std::exception &error) {
            // The pending taps are kept, so the next tap or keystroke applies them along with its
            // own.
            qWarning().noquote() << "Error sorting sales:" << error.what();
            setStatus(St::failure);
        });
}

void SalesController::sortSales(const QString &key)
{
    const std::optional<SaleSortKey> sortKey = saleSortKeyOf(key);
    if (!sortKey)
        return;
    const bool ascending = sortDirections_.value(key, true);
    // The direction is remembered per key: the first tap on price passes true and stores false, so
    // the next tap on price passes false, even if the table was sorted by client in between.
    sortDirections_.insert(key, !ascending);
    sortAscending_ = !ascending;
    sortColumnIndex_ = saleSortColumn(*sortKey);
    lastSort_ = std::make_pair(*sortKey, ascending);
    // A second sort by the same key leaves the ties as the first found them: only the last counts.
    if (!pendingSorts_.empty() && pendingSorts_.back().first == *sortKey)
        pendingSorts_.pop_back();
    pendingSorts_.emplace_back(*sortKey, ascending);
    source_.headerChanged();
    emit changed();
    arrange();
}

// Takes a position on view: in the narrow layout column 1 is wide column 4 and sorts by "product".
// Invoice, user and remove have an empty sort key, so a tap on their headers does nothing.
void SalesController::sortByColumn(int column)
{
    const int wideColumn = source_.wideColumn(column);
    if (wideColumn < 0)
        return;
    const QString key = QString::fromLatin1(saleColumns[wideColumn].sortKey);
    if (!key.isEmpty())
        sortSales(key);
}

void SalesController::filterSales(const QString &query)
{
    // The rows shown stay until the search's answer replaces them.
    query_ = query;
    // Announces searchText at once, ahead of the rows that answer it.
    emit changed();
    arrange();
}

// The job gets the row, role and time by value, taken when the write is asked for, so a reload
// meanwhile cannot change what is deleted.
bool SalesController::deleteSale(const SaleListItem &row)
{
    // The announcement of the changed tables reloads the list, with the search as it is then.
    return startWrite<bool>(
        [row, roleId = roleId_, stamp = now()](AppDatabase &db) {
            deleteSaleWithIncome(db, row, roleIdOf(roleId), stamp);
            return true;
        },
        [](bool &) {},
        [this](const std::exception &error) {
            qWarning().noquote() << "Error deleting sale:" << error.what();
            showKey(errorTitle, unexpectedError);
        });
}

// Searches all loaded rows, not just those on view, so a changed search does not lose the sale.
// While a reload is under way there are no rows and the answer is false.
bool SalesController::deleteSaleWithId(qint64 id)
{
    if (!loaded_)
        return false;
    const std::vector<SaleRow> &rows = loaded_->sales.rows;
    auto it = std::find_if(rows.begin(), rows.end(), [id](const SaleRow &r) { return r.id == id; });
    if (it == rows.end())
        return false;
    return deleteSale(loaded_->item(size_t(it - rows.begin()), true, false));
}

// `row` is a position on view and may be stale after a reload or search, hence the range check
// before shownAt(), which has none.
void SalesController::openEditSale(int row)
{
    if (!validShown(row))
        return;
    router_.open(QStringLiteral("/saleedit"), {{QStringLiteral("sale"), QVariant::fromValue<Sale>(shownAt(row))},
                                               {QStringLiteral("roleid"), roleId_}});
}

void SalesController::openProductMovements(int row)
{
    if (validShown(row))
        router_.open(QStringLiteral("/itemmovement"), {{QStringLiteral("sale"), QVariant::fromValue<Sale>(shownAt(row))}});
}

void SalesController::openClientMovements(int row)
{
    if (validShown(row))
        router_.open(QStringLiteral("/clientMovement"), {{QStringLiteral("sale"), QVariant::fromValue<Sale>(shownAt(row))}});
}

void SalesController::openSaleInvoices()
{
    router_.open(QStringLiteral("/saleinvoice"));
}

void SalesController::generateSalesListPdf()
{
    if (pdf_)
        pdf_->exportSalesList(PdfDocuments::hostOf(this), rows(), language_);
}

void SalesController::setWide(bool wide)
{
    if (wide == source_.wide())
        return;
    source_.setWide(wide);
    source_.headerChanged();
    emit changed();
}

// Builds a list item for every row on the calling thread, so the cost grows with the whole list;
// the table itself asks for single rows through shownAt().
QList<SaleListItem> SalesController::rows() const
{
    QList<SaleListItem> out;
    out.reserve(qsizetype(order().size()));
    for (int i : order())
        out.append(itemAt(i));
    return out;
}

QList<SaleListItem> SalesController::filteredRows() const
{
    QList<SaleListItem> out;
    const std::vector<int> &indexes = shown();
    out.reserve(qsizetype(indexes.size()));
    for (int i : indexes)
        out.append(itemAt(i));
    return out;
}

} // namespace tolvane
