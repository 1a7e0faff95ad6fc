/*
 * Backs the list of invoice cards: it loads the sales of a role, filters them by a query and feeds
 * a list model that asks for one card at a time. grouped_ holds all the cards, shown_ the indexes
 * a search kept and shownQuery_ the query those indexes answer, while query_ is the latest one
 * given. Loads and searches compute their result in startLoad's first callback and swap it in
 * through refresh(), which resets the model around the change. The settings are read before the
 * first load, which depends on the role id.
 */
#include "pos/saleinvoicescontroller.h"

#include "app/core/moneytext.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "database/appdatabase.h"
#include "database/settings.h"
#include "pdf/pdfdocuments.h"
#include "pos/salesload.h"

#include <QDebug>

namespace tolvane {

// --- cards -----------------------------------------------------------------------------------

SaleInvoiceCardsModel::SaleInvoiceCardsModel(SaleInvoicesController &controller)
    : controller_(controller)
{
}

int SaleInvoiceCardsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a card, and cards have no child rows.
    return parent.isValid() ? 0 : controller_.shownCount();
}

QVariant SaleInvoiceCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role < InvoiceRole || role > LastRole)
        return {};
    // Answered before the invoice is built, as it needs only the row's position.
    if (role == LastRole)
        return index.row() == rowCount() - 1;
    // The card's texts are made for the cards shown, when their delegates ask.
    const SaleInvoice invoice = controller_.shownAt(index.row());
    switch (role) {
    case InvoiceRole: return invoice.invoice;
    case DateTextRole: return formatDate(invoice.date, QStringLiteral("MMM dd, yyyy"));
    case ClientNameRole: return invoice.clientName;
    case PaidRole: return int(invoice.paid);
    // Any code but Pending reads as paid here; PaidRole passes the code itself.
    case PaidKeyRole: return invoice.paid != PaymentCode::Pending ? QStringLiteral("paid") : QStringLiteral("pending");
    case UnitsRole: return QString::number(invoice.units);
    case SubtotalTextRole: return plainMoney(invoice.subtotal);
    case TaxTextRole: return plainMoney(invoice.tax);
    case LinesRole: {
        QVariantList lines;
        lines.reserve(invoice.lines.size());
        for (const SaleInvoiceLine &line : invoice.lines)
            lines.append(QVariantMap{{QStringLiteral("product"), line.productName},
                                     {QStringLiteral("qty"), QString::number(line.quantity)},
                                     {QStringLiteral("price"), plainNumber(line.price)},
                                     {QStringLiteral("total"), plainMoney(line.total)}});
        return lines;
    }
    }
    return {};
}

QHash<int, QByteArray> SaleInvoiceCardsModel::roleNames() const
{
    return {
        {InvoiceRole, "invoice"},       {DateTextRole, "dateText"},   {ClientNameRole, "clientName"},
        {PaidRole, "paid"},             {PaidKeyRole, "paidKey"},     {UnitsRole, "units"},
        {SubtotalTextRole, "subtotalText"}, {TaxTextRole, "taxText"}, {LinesRole, "lines"},
        {LastRole, "last"},
    };
}

// --- controller ------------------------------------------------------------------------------

SaleInvoicesController::SaleInvoicesController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , pdf_(services.find<PdfDocuments>())
    , cards_(*this)
{
}

SaleInvoicesController::~SaleInvoicesController()
{
    release();
}

void SaleInvoicesController::release()
{
    // A million rows take longer to free than a frame lasts: freed on a worker.
    releaseInBackground(grouped_, shown_);
}

void SaleInvoicesController::initSaleInvoices()
{
    // Read before the load, which copies roleId_. The tax rate stays text and is parsed whenever
    // an invoice is built.
    language_ = settings_.valueOr(keys::lang, QStringLiteral("fr"));
    roleId_ = settings_.valueOr(keys::creatorRoleId, QStringLiteral("0"));
    taxRate_ = settings_.valueOr(keys::tax, QStringLiteral("20"));
    currency_ = settings_.valueOr(keys::currency, QStringLiteral("MAD"));
    loadSaleInvoices();
}

void SaleInvoicesController::refresh(const std::function<void()> &change)
{
    // The change is handed to the model's reset instead of being run ahead of it, because the row
    // count depends on what it swaps.
    cards_.reset(change);
    emit changed();
}

namespace {

struct Found
{
    std::shared_ptr<const SaleInvoiceCards> grouped;
    std::shared_ptr<const std::vector<qint32>> shown;
};

// Null means no search, so all the cards show; an empty vector means a search without hits, so
// none do. shownCount() and shownAt() rely on the difference.
std::shared_ptr<const std::vector<qint32>> searchOf(const SaleInvoiceCards &grouped, const QString &query)
{
    if (query.isEmpty())
        return nullptr;
    return std::make_shared<const std::vector<qint32>>(grouped.search(query.toLower()));
}

} // namespace

void SaleInvoicesController::loadSaleInvoices()
{
    // The old cards go at once.
    refresh([this] {
        release();
        shownQuery_.clear();
        empty_ = false;
    });
    // From here until the rows land, search() returns at once and a new query_ waits for the
    // answer below.
    readingRows_ = true;
    startLoad<Found>(
        [roleId = roleId_, query = query_](AppDatabase &db) {
            Found found;
            found.grouped = std::make_shared<const SaleInvoiceCards>(SaleInvoiceCards::of(LoadedSales::readShared(db, roleId)));
            found.shown = searchOf(*found.grouped, query);
            return found;
        },
        [this, query = query_](Found &found) {
            // Cleared first, or the search() further down would return without doing anything.
            readingRows_ = false;
            refresh([&] {
                grouped_ = std::move(found.grouped);
                shown_ = std::move(found.shown);
                // The query this answer was made for, not query_, which may have moved on
                // meanwhile.
                shownQuery_ = query;
                empty_ = grouped_->size() == 0;
            });
            // A keystroke while it loaded: its search on these cards.
            if (query_ != query)
                search();
            else
                setStatus(empty_ ? St::failure : St::success);
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading sale invoices:" << error.what();
            readingRows_ = false;
            // Back to no cards at all: shownCount() is 0 and search() has nothing to run on until
            // a load succeeds.
            refresh([this] {
                release();
                shownQuery_.clear();
                empty_ = false;
            });
            setStatus(St::failure);
        });
}

void SaleInvoicesController::search()
{
    if (readingRows_ || !grouped_)
        return;   // the cards being read are searched as they come; a failed load has none
    // The callback holds its own share of the cards, so they outlive a release() during the
    // search.
    startLoad<Found>(
        [grouped = grouped_, query = query_](AppDatabase &) { return Found{grouped, searchOf(*grouped, query)}; },
        [this, query = query_](Found &found) {
            refresh([&] {
                shown_ = std::move(found.shown);
                shownQuery_ = query;
            });
            // empty_ speaks of all the cards, not of the hits: a query that finds nothing in a
            // filled list still ends in success.
            setStatus(empty_ ? St::failure : St::success);
        },
        [this](const std::exception &error) {
            // A failed search leaves the shown cards and shownQuery_ as they were; only the status
            // changes.
            qWarning().noquote() << "Error searching sale invoices:" << error.what();
            setStatus(St::failure);
        });
}

void SaleInvoicesController::filterSaleInvoices(const QString &query)
{
    // The cards shown stay until the search's answer replaces them.
    query_ = query;
    emit changed();
    search();
}

int SaleInvoicesController::shownCount() const
{
    if (!grouped_)
        return 0;
    return shownQuery_.isEmpty() || !shown_ ? int(grouped_->size()) : int(shown_->size());
}

// `i` counts among the shown cards and must lie between 0 and shownCount() - 1. With shown_
// holding 2 and 5, i = 1 gives card 5 of grouped_.
SaleInvoice SaleInvoicesController::shownAt(int i) const
{
    const bool all = shownQuery_.isEmpty() || !shown_;
    return grouped_->invoice(all ? size_t(i) : size_t((*shown_)[size_t(i)]), taxRate_);
}

void SaleInvoicesController::generateSaleInvoicePdf(const SaleInvoice &invoice)
{
    // Without a PDF service the call does nothing.
    if (pdf_)
        pdf_->exportSaleInvoice(PdfDocuments::hostOf(this), invoice, language_, currency_);
}

void SaleInvoicesController::generateShownInvoicePdf(int card)
{
    // `card` is a position in the shown list, not in grouped_; one out of range is ignored, since
    // shownAt() needs a valid one.
    if (card >= 0 && card < shownCount())
        generateSaleInvoicePdf(shownAt(card));
}

void SaleInvoicesController::openAdd()
{
    backToPos(router_);
}

// All the cards, whatever the search. Each invoice is built in full, while the list builds only
// those its delegates ask for.
QList<SaleInvoice> SaleInvoicesController::invoices() const
{
    QList<SaleInvoice> out;
    for (size_t i = 0; i < (grouped_ ? grouped_->size() : 0); ++i)
        out.append(grouped_->invoice(i, taxRate_));
    return out;
}

// Follows the query last answered, which can lag behind query_ while a search is running.
QList<SaleInvoice> SaleInvoicesController::filteredInvoices() const
{
    QList<SaleInvoice> out;
    for (int i = 0; i < shownCount(); ++i)
        out.append(shownAt(i));
    return out;
}

} // namespace tolvane
