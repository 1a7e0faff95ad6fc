/*
 * Passes purchase documents from the screens to the PDF service. Each write call first checks that
 * the service still exists, then wraps the screen's controller in a host through which the service
 * can read and set its status. The service is held by a QPointer, so once it is destroyed a call
 * logs a warning and does nothing.
 */
#include "purchases/purchasedocuments.h"

#include "documents/pdfdocuments.h"
#include "app/core/pagecontroller.h"

#include <QDebug>
#include <QPointer>

namespace tolvane {

namespace {

// The screens keep their status setter to themselves; the document export moves it as the
// screen would (loading, then success or back to what it was).
struct ScreenStatus : PageController
{
    // A protected member may be named through the derived class, and the resulting pointer has
    // type "member of PageController", so it can be applied to any screen. No ScreenStatus object
    // is ever created.
    static void set(PageController &screen, St status) { (screen.*(&ScreenStatus::setStatus))(status); }
};

PdfDocuments::Host hostOf(QObject *controller)
{
    auto *screen = qobject_cast<PageController *>(controller);
    // A controller of another type still gets a host, but with empty status callbacks.
    if (!screen)
        return PdfDocuments::Host{controller, {}, {}};
    return PdfDocuments::Host{screen, [screen] { return screen->status(); },
                              [screen](St status) { ScreenStatus::set(*screen, status); }};
}

class PdfPurchaseDocuments : public PurchaseDocuments
{
public:
    explicit PdfPurchaseDocuments(PdfDocuments &pdf) : pdf_(&pdf) {}

    void writePurchasesList(QObject *controller, const std::vector<PurchaseListItem> &rows) override
    {
        if (!available())
            return;
        pdf_->exportPurchasesList(hostOf(controller), QList<PurchaseListItem>(rows.begin(), rows.end()));
    }

    void writePurchaseInvoice(QObject *controller, const PurchaseInvoice &invoice) override
    {
        if (!available())
            return;
        pdf_->exportPurchaseInvoice(hostOf(controller), invoice);
    }

private:
    bool available() const
    {
        if (!pdf_)
            qWarning().noquote() << "The documents service is gone; no purchase document";
        return pdf_ != nullptr;
    }

    QPointer<PdfDocuments> pdf_;
};

} // namespace

std::unique_ptr<PurchaseDocuments> makePdfPurchaseDocuments(PdfDocuments &pdf)
{
    return std::make_unique<PdfPurchaseDocuments>(pdf);
}

} // namespace tolvane
