#pragma once

#include "database/listitems.h"

#include <memory>
#include <vector>

class QObject;

namespace tolvane {

class PdfDocuments;

// Where the purchase screens hand over their PDF documents: the purchases list and one
// purchase invoice. The purchases feature provides it over the documents service; without that
// service the PDF buttons stay disabled. `controller` is the screen's controller, whose status
// shows loading while the document is written.
class PurchaseDocuments
{
public:
    virtual ~PurchaseDocuments() = default;
    virtual void writePurchasesList(QObject *controller, const std::vector<PurchaseListItem> &rows) = 0;
    virtual void writePurchaseInvoice(QObject *controller, const PurchaseInvoice &invoice) = 0;
};

// Writes both through `pdf` ("purchases_list", "purchases_invoice"), each ending on
// "/documents" with its folder. `controller` is a purchases screen controller.
std::unique_ptr<PurchaseDocuments> makePdfPurchaseDocuments(PdfDocuments &pdf);

} // namespace tolvane
