#include "pos/posfeature.h"

#include "app/core/feature.h"
#include "app/core/notifier.h"
#include "platform/printspooler.h"
#include "pos/poscontroller.h"
#include "pos/printercontroller.h"
#include "pos/printersettingscontroller.h"
#include "pos/ticket.h"

#include <QDebug>

namespace tolvane {

namespace {

TicketInput ticketInput(const SaleTicket &sale)
{
    TicketInput in;
    in.logoPath = sale.logoPath;
    in.businessName = sale.businessName;
    in.invoice = sale.invoice;
    in.client = sale.clientId;
    in.address = sale.address;
    in.extra = sale.extra;
    in.subtotal = sale.subtotal;
    in.taxAmount = sale.taxAmount;
    in.saleDate = sale.saleDate;
    for (const CartLine &line : sale.lines)
        in.lines.append(TicketLine{line.product.name.value_or(QString()), line.quantity, line.price});
    in.currency = sale.currency;
    in.taxRate = sale.taxRate;
    in.paymentType = int(sale.paymentType);
    in.language = sale.language;
    return in;
}

// Paints each stored sale's ticket and hands its path to the point of sale, whose sheet shows
// it. The sale is already committed: a ticket that cannot be made is told, never undoes it.
class TicketOfSale : public SaleTicketHandler
{
public:
    explicit TicketOfSale(Feedback *feedback) : feedback_(feedback) {}

    void saleStored(PosController &pos, const SaleTicket &sale) override
    {
        TicketFile file;
        try {
            file = renderTicket(ticketInput(sale));
        } catch (const std::exception &e) {
            file = TicketFile{QString(), QString::fromUtf8(e.what())};
        }
        if (file.path.isEmpty()) {
            // The sheet must not show an older sale's ticket for this one.
            pos.setTicketPath(QString());
            qWarning().noquote() << "Ticket not written:" << file.error;
            if (feedback_)
                feedback_->snackbar(QStringLiteral("Error"), file.error, Feedback::Text::Fixed);
            return;
        }
        pos.setTicketPath(file.path);
    }

private:
    Feedback *feedback_;
};

} // namespace

void registerTicketPrinting(FeatureHost &host)
{
    if (!host.services().has<PrintSpooler>())
        host.provide<PrintSpooler>(makeSystemPrintSpooler());
    if (!host.services().has<SaleTicketHandler>())
        host.provide<SaleTicketHandler>(std::make_unique<TicketOfSale>(host.services().find<Notifier>()));

    // "/printer" opens the settings screen, whose printer rows are this feature's section.
    host.addPage(QStringLiteral("/printer"), QUrl(QStringLiteral("qrc:/Tolvane/App/SettingsPage.qml")));
    host.addRouteFamily(QStringLiteral("/printer"), QStringLiteral("settings"));
    host.addController<PrinterController>();
    host.addController<PrinterSettingsController>();
    host.addSection(QStringLiteral("settings.printer"), QUrl(QStringLiteral("qrc:/Tolvane/Pos/PrinterSection.qml")));
}

} // namespace tolvane
