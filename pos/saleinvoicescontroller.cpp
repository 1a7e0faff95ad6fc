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
    return parent.isValid() ? 0 : controller_.shownCount();
}

QVariant SaleInvoiceCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SaleInvoice &invoice = controller_.shownAt(index.row());
    switch (role) {
    case InvoiceRole: return invoice.invoice;
    case DateTextRole: return formatDate(invoice.date, QStringLiteral("MMM dd, yyyy"));
    case ClientNameRole: return invoice.clientName;
    case PaidRole: return int(invoice.paid);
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
    case LastRole: return index.row() == rowCount() - 1;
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
    releaseInBackground(invoices_, search_, shown_);
}

void SaleInvoicesController::initSaleInvoices()
{
    language_ = settings_.valueOr(keys::lang, QStringLiteral("fr"));
    roleId_ = settings_.valueOr(keys::creatorRoleId, QStringLiteral("0"));
    taxRate_ = settings_.valueOr(keys::tax, QStringLiteral("20"));
    currency_ = settings_.valueOr(keys::currency, QStringLiteral("MAD"));
    loadSaleInvoices();
}

void SaleInvoicesController::refresh(const std::function<void()> &change)
{
    cards_.reset(change);
    emit changed();
}

void SaleInvoicesController::loadSaleInvoices()
{
    // The old cards go at once; their memory is freed on a worker.
    refresh([this] {
        releaseInBackground(invoices_, search_, shown_);
        empty_ = false;
    });
    // The cards and their search texts are made off the UI thread too.
    struct Loaded
    {
        QList<SaleInvoice> invoices;
        std::vector<SaleInvoiceSearch> search;
        bool empty = true;
    };
    startLoad<Loaded>(
        [roleId = roleId_, taxRate = taxRate_](AppDatabase &db) {
            Loaded loaded;
            const std::vector<SaleListItem> rows = loadSaleListItems(db, roleId, false, true);
            loaded.empty = rows.empty();
            loaded.invoices = groupSaleInvoices(rows, taxRate);
            loaded.search = SaleInvoiceSearch::ofAll(loaded.invoices);
            return loaded;
        },
        [this](Loaded &loaded) {
            refresh([&] {
                invoices_ = std::move(loaded.invoices);
                search_ = std::move(loaded.search);
                applyFilter();
                empty_ = loaded.empty;
            });
            setStatus(loaded.empty ? St::failure : St::success);
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading sale invoices:" << error.what();
            refresh([this] {
                invoices_.clear();
                search_.clear();
                shown_.clear();
                empty_ = false;
            });
            setStatus(St::failure);
        });
    setStatus(St::loading);
}

void SaleInvoicesController::applyFilter()
{
    shown_.clear();
    const QString lower = query_.toLower();
    for (qsizetype i = 0; i < invoices_.size(); ++i) {
        if (lower.isEmpty() || search_[size_t(i)].matches(lower))
            shown_.push_back(i);
    }
}

void SaleInvoicesController::filterSaleInvoices(const QString &query)
{
    refresh([&] {
        query_ = query;
        applyFilter();
    });
}

void SaleInvoicesController::generateSaleInvoicePdf(const SaleInvoice &invoice)
{
    if (pdf_)
        pdf_->exportSaleInvoice(PdfDocuments::hostOf(this), invoice, language_, currency_);
}

void SaleInvoicesController::generateShownInvoicePdf(int card)
{
    if (card >= 0 && card < shownCount())
        generateSaleInvoicePdf(shownAt(card));
}

void SaleInvoicesController::openAdd()
{
    backToPos(router_);
}

QList<SaleInvoice> SaleInvoicesController::filteredInvoices() const
{
    QList<SaleInvoice> out;
    out.reserve(qsizetype(shown_.size()));
    for (qsizetype i : shown_)
        out.append(invoices_.at(i));
    return out;
}

} // namespace tolvane
