/*
 * Declares a list model of invoice cards and the controller that feeds it. The controller owns the
 * invoices, the purchase rows they are grouped from and the model; the model reads the invoices
 * back through a reference. Loading fills both lists, and QML sees the result through the cards,
 * the count and the page status.
 */
#pragma once

#include "app/controls/resettingmodel.h"
#include "database/listitems.h"
#include "app/core/pagecontroller.h"

#include <QAbstractListModel>
#include <QPointer>

#include <functional>
#include <vector>

namespace tolvane {

class PdfDocuments;
class PurchaseInvoicesController;

// One card per invoice.
class PurchaseInvoicesModel : public ResettingModel<QAbstractListModel>
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        // Starts above Qt::UserRole, so these roles can't collide with the ones Qt defines for
        // itself.
        InvoiceRole = Qt::UserRole + 1,
        ProviderRole,
        PaidRole,         // true when the payment code is not 0
        DateRole,         // "dd-MM-yyyy"
        UnitsRole,
        TotalRole,        // shortest decimal text
        LinesRole,        // [{name, quantity, cost, price, total}] as texts
    };

    explicit PurchaseInvoicesModel(PurchaseInvoicesController &controller);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // A reference is enough because the model is a member of that controller and can't outlive it.
    PurchaseInvoicesController &controller_;
};

// Route "/purinvoice": the active purchases grouped into invoices, newest first.
class PurchaseInvoicesController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(QAbstractItemModel *cards READ cards CONSTANT)
    Q_PROPERTY(int invoiceCount READ invoiceCount NOTIFY changed)
    Q_PROPERTY(bool pdfAvailable READ pdfAvailable CONSTANT)

public:
    explicit PurchaseInvoicesController(const Services &services, QObject *parent = nullptr);
    ~PurchaseInvoicesController() override;

    void onInit() { initInvoices(); }
    void initInvoices();
    Q_INVOKABLE void loadInvoices();
    // Appends the invoice of one group.
    void makePurchaseInvoice(const QString &key, const std::vector<PurchaseListItem> &group);

    Q_INVOKABLE void exportPurchaseInvoicePdf(int card);
    bool pdfAvailable() const { return !pdf_.isNull(); }
    Q_INVOKABLE void openAdd();

    QAbstractItemModel *cards() { return &model_; }
    // Also the model's row count, so the property and the number of cards agree.
    int invoiceCount() const { return int(invoices_.size()); }
    const QList<PurchaseInvoice> &invoices() const { return invoices_; }
    const std::vector<PurchaseListItem> &rows() const { return rows_; }

private:
    QString roleId_;
    QList<PurchaseInvoice> invoices_;
    std::vector<PurchaseListItem> rows_;
    PurchaseInvoicesModel model_;
    // Turns null by itself when the service is destroyed, so it has to be tested before each use.
    QPointer<PdfDocuments> pdf_;
};

} // namespace tolvane
