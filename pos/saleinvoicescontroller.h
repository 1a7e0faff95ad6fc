#pragma once

// Route "/saleinvoice": the active sales lines grouped into invoice cards (one per invoice code,
// month, client and payment code), newest first, with a search over the cards and one PDF per
// card.

#include "app/controls/resettingmodel.h"
#include "app/core/pagecontroller.h"
#include "database/listitems.h"
#include "pos/saleinvoicegroups.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace tolvane {

class PdfDocuments;
class Services;
class SaleInvoicesController;

// The cards on view, their texts built here.
class SaleInvoiceCardsModel : public ResettingModel<QAbstractListModel>
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        InvoiceRole = Qt::UserRole + 1,
        DateTextRole,
        ClientNameRole,
        PaidRole,
        PaidKeyRole,      // "paid" unless the payment code is 0, then "pending"
        UnitsRole,
        SubtotalTextRole,
        TaxTextRole,
        LinesRole,        // [{product, qty, price, total}], the numbers as texts
        LastRole,
    };

    explicit SaleInvoiceCardsModel(SaleInvoicesController &controller);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    SaleInvoicesController &controller_;
};

class SaleInvoicesController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QAbstractItemModel *cards READ cards CONSTANT)
    Q_PROPERTY(int invoiceCount READ invoiceCount NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(QString taxRate READ taxRate NOTIFY changed)
    Q_PROPERTY(bool pdfAvailable READ pdfAvailable CONSTANT)

public:
    explicit SaleInvoicesController(const Services &services, QObject *parent = nullptr);
    ~SaleInvoicesController() override;

    void onInit() { initSaleInvoices(); }
    void initSaleInvoices();
    // From the event loop; a load asked for meanwhile replaces this one.
    Q_INVOKABLE void loadSaleInvoices();
    Q_INVOKABLE void filterSaleInvoices(const QString &query);
    // The PDF of one invoice; the card's, by its place among the cards on view.
    void generateSaleInvoicePdf(const SaleInvoice &invoice);
    Q_INVOKABLE void generateShownInvoicePdf(int card);
    bool pdfAvailable() const { return !pdf_.isNull(); }
    // The add button: a sale is entered at the point of sale.
    Q_INVOKABLE void openAdd();

    using PageController::setStatus;
    QAbstractItemModel *cards() { return &cards_; }
    bool empty() const { return empty_; }
    QString language() const { return language_; }
    QString roleId() const { return roleId_; }
    QString taxRate() const { return taxRate_; }
    QString currency() const { return currency_; }
    bool loading() const { return loadPending(); }

    // Every card, in their order (made whole; for a few cards).
    QList<SaleInvoice> invoices() const;
    int invoiceCount() const { return grouped_ ? int(grouped_->size()) : 0; }
    int shownCount() const;
    // The card on view at `i`, its texts made now.
    SaleInvoice shownAt(int i) const;
    QList<SaleInvoice> filteredInvoices() const;

private:
    // Searches the cards on the database's thread; a later keystroke or load supersedes it.
    // While the rows are read it waits for them.
    void search();
    // The cards shown again, after `change` (between the model's signals) when one is given.
    void refresh(const std::function<void()> &change = {});
    void release();

    QPointer<PdfDocuments> pdf_;

    QString language_;
    QString roleId_ = QStringLiteral("0");
    // Shared with the search running on them, which never changes them.
    std::shared_ptr<const SaleInvoiceCards> grouped_;
    std::shared_ptr<const std::vector<qint32>> shown_;   // of shownQuery_; every card when it is empty
    QString shownQuery_;
    QString query_;   // as typed; the search shown is shownQuery_ until the answer comes
    bool readingRows_ = false;
    QString taxRate_ = QStringLiteral("20");
    QString currency_ = QStringLiteral("MAD");
    bool empty_ = false;
    SaleInvoiceCardsModel cards_;
};

} // namespace tolvane
