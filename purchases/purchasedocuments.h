#pragma once

#include "database/listitems.h"

#include <vector>

class QObject;

namespace tolvane {

// Where the purchase screens hand over their PDF documents: the purchases list and one
// purchase invoice. The documents library provides it as a service; without it the PDF
// buttons stay disabled. `controller` is the screen's controller, whose status shows loading
// while the document is written.
class PurchaseDocuments
{
public:
    virtual ~PurchaseDocuments() = default;
    virtual void writePurchasesList(QObject *controller, const std::vector<PurchaseListItem> &rows) = 0;
    virtual void writePurchaseInvoice(QObject *controller, const PurchaseInvoice &invoice) = 0;
};

} // namespace tolvane
