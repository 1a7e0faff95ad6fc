/*
 * Loads the purchase list, groups it into invoices and offers these as cards to QML.
 * Initialisation reads the role id and then loads; the load reads and groups away from the
 * controller and hands both lists back in one result. The model holds only a reference to the
 * controller and formats values when asked, so the invoice list is replaced within a model reset.
 * PDF export picks an invoice by its card index.
 */
#include "purchases/purchaseinvoicescontroller.h"

#include "app/core/moneytext.h"
#include "app/core/router.h"
#include "app/core/services.h"
#include "database/appdatabase.h"
#include "pdf/pdfdocuments.h"
#include "purchases/purchaserows.h"

#include <QDebug>

namespace tolvane {

PurchaseInvoicesModel::PurchaseInvoicesModel(PurchaseInvoicesController &controller)
    : controller_(controller)
{
}

int PurchaseInvoicesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : controller_.invoiceCount();
}

QVariant PurchaseInvoicesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PurchaseInvoice &invoice = controller_.invoices().at(index.row());
    switch (role) {
    case InvoiceRole: return invoice.invoice;
    case ProviderRole: return invoice.providerName;
    case PaidRole: return invoice.paid != PaymentCode::Pending;
    case DateRole: return formatDate(invoice.date, datePattern);
    case UnitsRole: return QString::number(invoice.units);
    case TotalRole: return plainMoney(invoice.total);
    // The lines of an invoice become a list of maps with ready-made texts, built anew each time
    // the role is read.
    case LinesRole: {
        QVariantList lines;
        for (const PurchaseInvoiceLine &line : invoice.lines) {
            lines.append(QVariantMap{{"name", line.name},
                                     {"quantity", QString::number(line.quantity)},
                                     {"cost", plainNumber(line.cost)},
                                     {"price", plainNumber(line.price)},
                                     {"total", plainMoney(line.total)}});
        }
        return lines;
    }
    }
    return {};
}

QHash<int, QByteArray> PurchaseInvoicesModel::roleNames() const
{
    return {{InvoiceRole, "invoice"}, {ProviderRole, "providerName"}, {PaidRole, "paid"},
            {DateRole, "dateText"}, {UnitsRole, "units"}, {TotalRole, "totalText"},
            {LinesRole, "lines"}};
}

PurchaseInvoicesController::PurchaseInvoicesController(const Services &services, QObject *parent)
    : PageController(services, parent)
    , model_(*this)
    , pdf_(services.find<PdfDocuments>())
{
}

PurchaseInvoicesController::~PurchaseInvoicesController()
{
    releaseInBackground(rows_);
}

void PurchaseInvoicesController::initInvoices()
{
    // Must come before the load, which parses roleId_ to choose what to read.
    readRoleId(&roleId_);
    loadInvoices();
}

void PurchaseInvoicesController::loadInvoices()
{
    releaseInBackground(rows_);
    // The old invoices are given up inside the reset, so that no view holds rows over a list that
    // has just changed.
    model_.reset([this] { releaseInBackground(invoices_); });
    struct Loaded
    {
        std::vector<PurchaseListItem> rows;
        QList<PurchaseInvoice> invoices;
    };
    // A role id that is empty or not a whole number becomes 0. It is parsed here so that the
    // reading lambda captures a plain number and not the controller.
    const qint64 roleId = parseWhole(roleId_).value_or(0);
    startLoad<Loaded>(
        [roleId](AppDatabase &db) {
            Loaded loaded{loadPurchaseListItems(db, roleId, false), {}};
            // Grouping runs in the reading lambda, so the reply has only to move finished lists
            // into place.
            loaded.invoices = groupPurchaseInvoices(loaded.rows);
            return loaded;
        },
        [this](Loaded &loaded) {
            rows_ = std::move(loaded.rows);
            model_.reset([&] { invoices_ = std::move(loaded.invoices); });
            // The status is success only when at least one purchase was read; an empty list ends
            // in failure, without a warning in the log.
            setStatus(rows_.empty() ? St::failure : St::success);
            emit changed();
        },
        [this](const std::exception &error) {
            qWarning().noquote() << "Error loading purchase invoices:" << error.what();
            setStatus(St::failure);
            emit changed();
        });
    // Announces the invoice count after clearing; both callbacks announce it again when the load
    // ends.
    emit changed();
}

void PurchaseInvoicesController::makePurchaseInvoice(const QString &key, const std::vector<PurchaseListItem> &group)
{
    // The namespace qualifier is needed: without it the name would resolve to this member, which
    // returns nothing to append.
    invoices_.append(tolvane::makePurchaseInvoice(key, group));
}

void PurchaseInvoicesController::exportPurchaseInvoicePdf(int card)
{
    // The index comes from QML, so it is checked against the current list: with 3 invoices, 0 to 2
    // are accepted, and -1 or 3 do nothing. A service that is absent or already destroyed also
    // makes this a no-op.
    if (pdf_ && card >= 0 && card < invoices_.size())
        pdf_->exportPurchaseInvoice(PdfDocuments::hostOf(this), invoices_.at(card));
}

void PurchaseInvoicesController::openAdd()
{
    router_.open(QStringLiteral("/puradd"));
}

} // namespace tolvane
