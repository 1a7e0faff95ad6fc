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

QVariant SalesTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int column = wideColumn(section);
    if (orientation != Qt::Horizontal || column < 0)
        return {};
    switch (role) {
    case cell::Align: return column == 9 ? QStringLiteral("center") : QStringLiteral("start");
    case cell::SortIndicator:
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
    releaseInBackground(rows_, order_, filtered_);
}

void SalesController::initSales()
{
    language_ = settings_.valueOr(keys::lang, QStringLiteral("fr"));
    roleId_ = settings_.valueOr(keys::creatorRoleId, QStringLiteral("0"));
    reloadOn({QStringLiteral("sales"), QStringLiteral("incomes")}, [this] { loadSales(); });
    loadSales();
}

void SalesController::refresh(const std::function<void()> &change)
{
    source_.reset([&] {
        if (change)
            change();
        source_.setSearchText(query_);
    });
    source_.headerChanged();
    emit changed();
}

void SalesController::loadSales() { reload(query_); }

void SalesController::reload(const QString &query)
{
    refresh([&] {
        keys_.clear();
        // A million rows take longer to free than a frame lasts: freed beside the UI thread.
        releaseInBackground(rows_, order_, filtered_);
        empty_ = false;
        query_ = query;
    });
    // The rows, their keys, the sort last asked for and the search all made off the UI thread;
    // the page then only takes them.
    struct Loaded
    {
        std::vector<SaleListItem> rows;
        std::unique_ptr<SaleRowKeys> keys = std::make_unique<SaleRowKeys>();
        std::vector<int> order;
        std::vector<int> filtered;
    };
    const std::optional<SaleSortKey> sortKey = lastSortKey_;
    const bool ascending = lastSortAscending_;
    startLoad<Loaded>(
        [roleId = roleId_, sortKey, ascending, query](AppDatabase &db) {
            Loaded loaded;
            SaleRowKeys::Making keys;
            SaleRowsAlongside alongside;
            alongside.counted = [&keys](size_t rows) { keys.reserve(rows); };
            alongside.withNames = [&keys](const SaleListItem *rows, size_t from, size_t to) { keys.addNames(rows, from, to); };
            alongside.ownFields = [&keys](const SaleListItem *rows, size_t from, size_t to) { keys.addOwnFields(rows, from, to); };
            loaded.rows = loadSaleListItems(db, roleId, true, false, alongside);
            keys.finish(*loaded.keys, loaded.rows);
            loaded.order.resize(loaded.rows.size());
            for (size_t i = 0; i < loaded.rows.size(); ++i)
                loaded.order[i] = int(i);
            if (sortKey)
                loaded.keys->sort(loaded.order, *sortKey, ascending);
            if (!query.isEmpty())
                loaded.filtered = loaded.keys->filter(loaded.order, query.toLower());
            return loaded;
        },
        [this, sortKey, ascending, query](Loaded &loaded) {
            refresh([&] {
                // Moving the vector keeps its elements where they are: the keys still hold for them.
                rows_ = std::move(loaded.rows);
                keys_.adopt(*loaded.keys, rows_);
                order_ = std::move(loaded.order);
                filtered_ = std::move(loaded.filtered);
                // A header tap or a keystroke while it loaded: their order and search on these rows.
                const bool resorted = lastSortKey_ && (lastSortKey_ != sortKey || lastSortAscending_ != ascending);
                if (resorted)
                    keys_.sort(order_, *lastSortKey_, lastSortAscending_);
                if (resorted || query_ != query)
                    applyFilter();
                empty_ = rows_.empty();
            });
            setStatus(rows_.empty() ? St::failure : St::success);
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading sales:" << error.what();
            refresh([this] {
                keys_.clear();
                rows_.clear();
                order_.clear();
                filtered_.clear();
                empty_ = false;
            });
            setStatus(St::failure);
        });
    setStatus(St::loading);
}

void SalesController::applyFilter()
{
    filtered_.clear();
    if (query_.isEmpty())
        return;
    filtered_ = keys_.filter(order_, query_.toLower());
}

void SalesController::applySort(SaleSortKey key, bool ascending)
{
    keys_.sort(order_, key, ascending);
    if (!query_.isEmpty())
        keys_.sort(filtered_, key, ascending);
}

void SalesController::sortSales(const QString &key)
{
    const std::optional<SaleSortKey> sortKey = saleSortKeyOf(key);
    if (!sortKey)
        return;
    const bool ascending = sortDirections_.value(key, true);
    sortDirections_.insert(key, !ascending);
    sortAscending_ = !ascending;
    refresh([&] {
        applySort(*sortKey, ascending);
        lastSortKey_ = sortKey;
        lastSortAscending_ = ascending;
        sortColumnIndex_ = saleSortColumn(*sortKey);
    });
}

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
    refresh([&] {
        query_ = query;
        applyFilter();
    });
}

bool SalesController::deleteSale(const SaleListItem &row, const QString &searchText)
{
    try {
        deleteSaleWithIncome(db_, row, roleIdOf(roleId_), now());
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error deleting sale:" << error.what();
        showKey(errorTitle, unexpectedError);
        return false;
    }
    reload(searchText);
    return true;
}

bool SalesController::deleteSaleWithId(qint64 id)
{
    auto it = std::find_if(rows_.begin(), rows_.end(), [id](const SaleListItem &r) { return r.id == id; });
    if (it == rows_.end())
        return false;
    const SaleListItem sale = *it;
    return deleteSale(sale, query_);
}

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

QList<SaleListItem> SalesController::rows() const
{
    QList<SaleListItem> out;
    out.reserve(qsizetype(order_.size()));
    for (int i : order_)
        out.append(rows_[size_t(i)]);
    return out;
}

QList<SaleListItem> SalesController::filteredRows() const
{
    QList<SaleListItem> out;
    const std::vector<int> &indexes = shown();
    out.reserve(qsizetype(indexes.size()));
    for (int i : indexes)
        out.append(rows_[size_t(i)]);
    return out;
}

} // namespace tolvane
