#pragma once

// A PDF documents service that writes nothing: it keeps what each screen asked to print, for
// the tests of screens that hand their rows to the PDF service.

#include "pdf/pdfdocuments.h"

#include <QPointer>

#include <vector>

namespace tolvane::test {

class RecordingPdfDocuments : public PdfDocuments
{
public:
    using PdfDocuments::PdfDocuments;

    struct Request
    {
        QString kind;            // a documentkind
        qsizetype rows = 0;      // the rows (the lines of an invoice) handed over
        QPointer<QObject> host;  // the asking screen's controller
    };
    std::vector<Request> requests;

    void exportBalance(Host host, QList<CashTransaction> transactions) override
    {
        record(documentkind::balance, transactions.size(), host);
    }
    void exportCategoryList(Host host, QList<Category> categories) override
    {
        record(documentkind::categoryList, categories.size(), host);
    }
    void exportProductsList(Host host, QList<ProductListItem> products) override
    {
        record(documentkind::productsList, products.size(), host);
    }
    void exportPurchasesList(Host host, QList<PurchaseListItem> purchases) override
    {
        record(documentkind::purchasesList, purchases.size(), host);
    }
    void exportSalesList(Host host, QList<SaleListItem> sales, const QString &) override
    {
        record(documentkind::salesList, sales.size(), host);
    }
    void exportSaleInvoice(Host host, SaleInvoice invoice, const QString &, const QString &) override
    {
        record(documentkind::salesInvoice, qsizetype(invoice.lines.size()), host);
    }
    void exportPurchaseInvoice(Host host, PurchaseInvoice invoice) override
    {
        record(documentkind::purchasesInvoice, qsizetype(invoice.lines.size()), host);
    }

private:
    void record(const QString &kind, qsizetype rows, const Host &host)
    {
        requests.push_back({kind, rows, host.controller});
    }
};

} // namespace tolvane::test
