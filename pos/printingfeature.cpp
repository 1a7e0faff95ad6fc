#include "pos/posfeature.h"

#include "app/core/feature.h"
#include "platform/printspooler.h"
#include "pos/printercontroller.h"
#include "pos/printersettingscontroller.h"

namespace tolvane {

void registerTicketPrinting(FeatureHost &host)
{
    if (!host.services().has<PrintSpooler>())
        host.provide<PrintSpooler>(makeSystemPrintSpooler());

    // "/printer" opens the settings screen, whose printer rows are this feature's section.
    host.addPage(QStringLiteral("/printer"), QUrl(QStringLiteral("qrc:/Tolvane/App/SettingsPage.qml")));
    host.addController<PrinterController>();
    host.addController<PrinterSettingsController>();
    host.addSection(QStringLiteral("settings.printer"), QUrl(QStringLiteral("qrc:/Tolvane/Pos/PrinterSection.qml")));
}

} // namespace tolvane
