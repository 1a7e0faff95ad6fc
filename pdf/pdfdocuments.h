#pragma once

// What the printing screens call: one entry point per document. A screen's ExportPdfAction
// hands its rows (a copy is taken) and its status to the matching export…() and returns at
// once; the document is built away from the UI thread, then written under
// Documents/tolvane/<kind> and the navigation stack replaced with "/documents" {"folder": kind}.
//
//     // in SalesController, with `QPointer<PdfDocuments> pdf_ = services.find<PdfDocuments>();`
//     Q_INVOKABLE void generateSalesListPdf()
//     {
//         if (pdf_)
//             pdf_->exportSalesList(PdfDocuments::hostOf(this), rows_, language_);
//     }
//
// The host's status goes to loading when the export starts and to success once the file is
// written. A failure (a logo that is gone or no image, a font, the write) shows a snackbar
// "Error" with its message, gives the host back the status it had, writes nothing and does not
// navigate. A host released meanwhile is not touched; the file and the navigation still happen.

#include "app/controls/status.h"
#include "app/core/pagecontroller.h"
#include "database/listitems.h"
#include "database/records.h"
#include "pdf/documentbuilders.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>

namespace tolvane {

class Notifier;
class Router;
class Services;
class Settings;

class PdfDocuments : public QObject
{
    Q_OBJECT

public:
    // The screen a document is asked from: its controller (guarded), its status and how to set
    // it (the setter notifies the host's listeners).
    struct Host
    {
        QPointer<QObject> controller;
        std::function<St()> status;
        std::function<void(St)> setStatus;
    };

    // A host with `status()` and `setStatus(St)` members. A page controller keeps its setter to
    // itself and its subclasses; the export moves its status as the screen would (loading, then
    // success or back to what it was).
    template<class C>
    static Host hostOf(C *controller)
    {
        if constexpr (std::is_base_of_v<PageController, C>) {
            return hostOfPage(controller);
        } else {
            return Host{controller, [controller] { return controller->status(); },
                        [controller](St s) { controller->setStatus(s); }};
        }
    }

    // `currentLanguage` gives the application's language code (the Arabic-locale test).
    PdfDocuments(Settings &settings, Router &router, Notifier &notifier, std::function<QString()> currentLanguage,
                 QObject *parent = nullptr);
    // From the services: the settings, the router, the notifier and the language controller.
    explicit PdfDocuments(const Services &services, QObject *parent = nullptr);
    ~PdfDocuments() override;

    // Virtual so that a test can record what a screen asks to print.
    virtual void exportBalance(Host host, QList<CashTransaction> transactions);
    virtual void exportCategoryList(Host host, QList<Category> categories);
    virtual void exportProductsList(Host host, QList<ProductListItem> products);
    virtual void exportPurchasesList(Host host, QList<PurchaseListItem> purchases);
    // `language`: the sales table's own "lang" (its texts run right to left for "ar").
    virtual void exportSalesList(Host host, QList<SaleListItem> sales, const QString &language);
    // `language` and `currency`: the sales-by-invoice screen's own.
    virtual void exportSaleInvoice(Host host, SaleInvoice invoice, const QString &language, const QString &currency);
    virtual void exportPurchaseInvoice(Host host, PurchaseInvoice invoice);

    // Exports still being built.
    int running() const { return running_; }
    // Tests: the clock that names the files.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

signals:
    void written(const QString &kind, const QString &path);
    void failed(const QString &kind, const QString &message);

private:
    static Host hostOfPage(PageController *controller);
    using Builder = std::function<QByteArray()>;
    // The generator steps, the same for every kind; `invoiceCode` null for the lists.
    void run(const QString &kind, const QString &invoiceCode, Host host, Builder build);
    void finish(const QString &kind, const QString &invoiceCode, const Host &host, St before, const QByteArray &bytes,
                const QString &error, const QDateTime &startedAt);
    ShopTexts shopTexts();
    bool arabicLocale() const;

    Settings &settings_;
    Router &router_;
    Notifier &notifier_;
    std::function<QString()> currentLanguage_;
    std::function<QDateTime()> clock_;
    int running_ = 0;
};

} // namespace tolvane
