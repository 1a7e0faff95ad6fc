/*
 * Keeps the purchases table's rows and carries out what the user does with them: load, sort,
 * delete, open a related page or export. A load runs against the database and its callback moves
 * the result into rows_, which the table source reads through its reference to the controller.
 * Loads and sorts change rows_ inside source_.reset so the model and its views stay in step, and
 * changed() then refreshes the bound properties. Wide column numbers 0 to 8 link the column table,
 * the cell builder and the sort keys, while the layout maps shown columns to them.
 */
#include "purchases/purchasescontroller.h"

#include "app/core/moneytext.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "pdf/pdfdocuments.h"

#include <QDebug>

namespace tolvane {

namespace {

// The position in this array is the wide column number used by purchaseCell, purchaseSortColumn
// and the narrow layout list {0, 1, 3, 8}, so reordering entries means changing all three. An
// empty sort key makes sortByColumn ignore the column.
const cell::Column purchaseColumns[] = {
    {"ID", false, "id", 0.6},
    {"date", true, "date", 1},
    {"invoice", true, "", 1},
    {"product", true, "product", 2.2},
    {"quantity", true, "qty", 0.9},
    {"provider", true, "provider", 1.6},
    {"cost", true, "", 0.9},
    {"----", false, "paid", 1},
    {"remove", true, "", 0.8},
};

QVariantMap purchaseCell(const PurchaseListItem &row, int wideColumn)
{
    // Starts as plain text aligned to the start; each case overrides only what differs. The action
    // names tell which tap the cell answers to.
    QVariantMap c{{"kind", "text"}, {"align", "start"}};
    switch (wideColumn) {
    case 0:
        c["kind"] = "edit";
        c["text"] = QString::number(row.id);
        c["action"] = "edit";
        break;
    case 1: c["text"] = formatDate(row.date, QStringLiteral("dd-MM-yy")); break;
    case 2: c["text"] = row.invoice; break;
    case 3: {
        const SplitName name = splitProductName(row.productName.value_or(QString()));
        // The split leaves rest empty up to 30 characters, so only longer names get the two-line
        // kind.
        c["kind"] = name.rest.isEmpty() ? "link" : "twoLine";
        c["text"] = name.first;
        c["second"] = name.rest;
        c["bold"] = true;
        c["color"] = "#1565C0";
        c["tooltip"] = "Movimientos productos";
        c["action"] = "product";
        break;
    }
    case 4: c["text"] = QString::number(row.qty); break;
    case 5:
        c["kind"] = "link";
        c["text"] = row.providerName.value_or(QString());
        c["bold"] = true;
        c["color"] = "#1565C0";
        c["tooltip"] = "Movimientos proveedores";
        c["action"] = "provider";
        break;
    case 6: c["text"] = plainNumber(row.cost); break;
    case 7:
        c["text"] = row.paid == PaymentCode::Cash ? "paid" : "pending";
        c["translate"] = true;
        break;
    case 8:
        c["kind"] = "delete";
        c["glyph"] = QStringLiteral("\ue872");
        c["color"] = "#D32F2F";
        c["action"] = "delete";
        c["align"] = "center";
        break;
    }
    return c;
}

} // namespace

// --- table source ----------------------------------------------------------------------------

// ID, date, product, remove at the narrow breakpoint.
PurchasesTableSource::PurchasesTableSource(PurchasesController &controller)
    : LayoutTableSource(9, {0, 1, 3, 8})
    , controller_(controller)
{
}

int PurchasesTableSource::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so Qt's model rules want 0 for a valid parent.
    return parent.isValid() ? 0 : controller_.rowCount();
}

QVariantMap PurchasesTableSource::cellAt(int row, int wideColumn) const
{
    // The row is not checked here, so it must be below controller_.rowCount().
    return purchaseCell(controller_.rows()[size_t(row)], wideColumn);
}

QVariant PurchasesTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Translates the shown section first: in the narrow layout section 2 is wide column 3, the
    // product. The range test below must come before the array is indexed.
    const int column = wideColumn(section);
    if (orientation != Qt::Horizontal || column < 0 || column > 8)
        return {};
    const cell::Column &c = purchaseColumns[column];
    switch (role) {
    case cell::Align: return column == 8 ? "center" : "start";
    case cell::SortIndicator:
        // The indicator is compared by shown section, not wide column, because indicatorColumn()
        // is already translated and is -1 when the layout hides the sorted column.
        if (section != controller_.indicatorColumn() || *c.sortKey == 0)
            return QString();
        return controller_.sortAscending() ? "up" : "down";
    }
    return cell::header(c, role);
}

// --- controller ------------------------------------------------------------------------------

PurchasesController::PurchasesController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , source_(*this)
    , pdf_(services.find<PdfDocuments>())
{
    // Each listed key starts with true, so its first sort is ascending. A key not in the list,
    // such as "qty", gets the same start from the default in sortPurchases.
    for (const char *key : {"id", "date", "product", "provider", "paid"})
        sortDirections_.insert(QString::fromLatin1(key), true);
    // The rows name their products and providers.
    reloadOn({QStringLiteral("purchases"), QStringLiteral("products"), QStringLiteral("providers")},
             [this] { loadPurchases(); });
}

PurchasesController::~PurchasesController()
{
    releaseInBackground(rows_);
}

void PurchasesController::initPurchases()
{
    // Must come before the load, which copies the role id into its job when it starts.
    readRoleId(&roleId_);
    loadPurchases();
}

void PurchasesController::loadPurchases()
{
    // A later load (the one after a delete) supersedes one still running: only it fills the rows.
    source_.reset([this] { releaseInBackground(rows_); });
    // Parsed before the load and captured by value, so the job needs nothing from this object. A
    // role id that is not a whole number counts as 0.
    const qint64 roleId = parseWhole(roleId_).value_or(0);
    startLoad<std::vector<PurchaseListItem>>(
        [roleId](AppDatabase &db) { return loadPurchaseListItems(db, roleId, true); },
        [this](std::vector<PurchaseListItem> &rows) {
            // The move happens inside the reset, so views drop their old indexes before the row
            // count changes.
            source_.reset([&] { rows_ = std::move(rows); });
            // An empty list sets the same status as a failed load; only the error callback also
            // logs a warning.
            setStatus(rows_.empty() ? St::failure : St::success);
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading purchases:" << error.what();
            setStatus(St::failure);
            emit changed();
        });
    // Lets bindings read the state at the start of the load; the callbacks emit again once it has
    // ended.
    emit changed();
}

void PurchasesController::sortPurchases(const QString &key)
{
    const auto sortKey = purchaseSortKeyOf(key);
    if (!sortKey)
        return;
    // sortDirections_ holds, for each key, the direction its next sort will use. It is flipped on
    // every call, so sorting twice by "product" goes ascending and then descending, whatever other
    // keys were used in between.
    const bool asc = sortDirections_.value(key, true);
    sortDirections_.insert(key, !asc);
    sortAscending_ = !asc;
    source_.reset([&] { sortPurchaseRows(rows_, *sortKey, asc); });
    // Set before headerChanged(), because headerData reads it to decide which section carries the
    // indicator.
    sortColumnIndex_ = purchaseSortColumn(*sortKey);
    source_.headerChanged();
    emit changed();
}

void PurchasesController::sortByColumn(int column)
{
    // A tap arrives as a shown column: narrow column 2 becomes wide column 3 and sorts by
    // "product", while narrow column 3 becomes wide column 8, whose empty key ends the call.
    const int wideColumn = source_.wideColumn(column);
    if (wideColumn < 0 || wideColumn > 8)
        return;
    const QString key = QString::fromLatin1(purchaseColumns[wideColumn].sortKey);
    if (!key.isEmpty())
        sortPurchases(key);
}

void PurchasesController::removePurchase(qint64 id)
{
    // A load still under way would show the row the delete takes: the reload after the delete
    // replaces it (or, when the delete fails, a load of its own).
    const bool superseded = loadPending();
    if (superseded)
        dropLoad();
    // The success callback is empty because the constructor subscribed to changes of "purchases",
    // which brings the reload. Only the failure path has to restore a load dropped above.
    const bool started = startWrite<int>(
        [id](AppDatabase &db) { return db.deletePurchase(id); }, [](int &) {},
        [this, superseded](const std::exception &error) {
            qWarning().noquote() << "Error deleting purchase:" << error.what();
            showError(error);
            if (superseded)
                loadPurchases();
        });
    // When the write did not start, the load dropped above has to be started again here, or the
    // table would stay without rows.
    if (!started && superseded)
        loadPurchases();
}

QVariantMap PurchasesController::buildPurchaseRow(int i) const
{
    if (i < 0 || i >= rowCount())
        return {};
    QVariantMap row;
    QVariantList cells;
    // Walks the shown columns, so the narrow layout yields four cells and the wide one nine, in
    // display order.
    for (int c = 0; c < source_.columnCount(); ++c)
        cells << purchaseCell(rows_[size_t(i)], source_.wideColumn(c));
    row["cells"] = cells;
    return row;
}

qint64 PurchasesController::idAt(int row) const
{
    // Answers -1 for a row outside the list, so callers must check before using it as an id.
    return row >= 0 && row < rowCount() ? rows_[size_t(row)].id : -1;
}

// The row is passed as a plain Purchase, so the receiving page must unpack that type and does not
// get the row's names or total. A row outside the list opens nothing; the two movement methods
// below work alike.
void PurchasesController::openEdit(int row)
{
    if (row >= 0 && row < rowCount())
        router_.open(QStringLiteral("/puredit"),
                     {{QStringLiteral("purchase"), QVariant::fromValue<Purchase>(rows_[size_t(row)])}});
}

void PurchasesController::openProductMovements(int row)
{
    if (row >= 0 && row < rowCount())
        router_.open(QStringLiteral("/itemmovement"),
                     {{QStringLiteral("purchase"), QVariant::fromValue<Purchase>(rows_[size_t(row)])}});
}

void PurchasesController::openProviderMovements(int row)
{
    if (row >= 0 && row < rowCount())
        router_.open(QStringLiteral("/providerMovement"),
                     {{QStringLiteral("purchase"), QVariant::fromValue<Purchase>(rows_[size_t(row)])}});
}

void PurchasesController::openAdd()
{
    router_.open(QStringLiteral("/puradd"));
}

void PurchasesController::openInvoices()
{
    router_.open(QStringLiteral("/purinvoice"));
}

void PurchasesController::exportPurchasesListPdf()
{
    // pdf_ is a QPointer, so it is null when no PDF service was found or once that object is
    // destroyed. The rows are copied, so a later sort or reload does not alter the list handed
    // over.
    if (pdf_)
        pdf_->exportPurchasesList(PdfDocuments::hostOf(this), QList<PurchaseListItem>(rows_.begin(), rows_.end()));
}

void PurchasesController::setWide(bool wide)
{
    // Returning early on an unchanged value avoids needless resets and notifications.
    if (wide == source_.wide())
        return;
    source_.setWide(wide);
    // Follows the layout change because the indicator's shown column depends on it: with quantity
    // sorted, it is 4 when wide and -1 when narrow.
    source_.headerChanged();
    emit changed();
}

} // namespace tolvane
