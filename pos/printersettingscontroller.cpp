/*
 * Loads the printer settings into the page's fields and writes them back in two ways: the
 * connection kind at once when picked, the address and port together on save. Both ways go through
 * settings_, whose boolean result decides whether the new values stand or an error is shown.
 */
#include "pos/printersettingscontroller.h"

#include "app/core/notifier.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "app/core/feedback.h"
#include "database/settings.h"
#include "pos/printernetwork.h"

namespace tolvane {

PrinterSettingsController::PrinterSettingsController(const Services &services, QObject *parent)
    : PageController(services, parent)
{
}

void PrinterSettingsController::loadSettings()
{
    printerIp_.setText(settings_.valueOr(keys::printerIp, defaultPrinterIp()));
    printerPort_.setText(settings_.valueOr(keys::printerPort, QStringLiteral("9100")));
    const QString connection = settings_.valueOr(keys::printerConnection, QStringLiteral("usb"));
    // The member starts as "usb", so a stored "usb" sends no signal on the first load.
    if (connection != printerConnection_) {
        printerConnection_ = connection;
        emit printerConnectionChanged();
    }
}

// The new kind is shown before it is written, and a failed write puts the old one back with a
// second signal. Choosing the current kind again writes nothing.
void PrinterSettingsController::setPrinterConnection(const QString &kind)
{
    if (kind.isEmpty() || kind == printerConnection_)
        return;
    const QString previous = printerConnection_;
    printerConnection_ = kind;
    emit printerConnectionChanged();
    if (!settings_.writeValue(keys::printerConnection, kind)) {
        printerConnection_ = previous;
        emit printerConnectionChanged();
        showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
    }
}

bool PrinterSettingsController::saveNetworkPrinter()
{
    // Only the port is checked. The address is stored as typed, even when empty, and is judged
    // when a ticket is printed.
    if (!parsePrinterPort(printerPort_.text())) {
        showError(translated(QStringLiteral("port")) + QStringLiteral(" : 1 - 65535"));
        return false;
    }
    // One write for both, so a failure cannot leave a new address beside an old port.
    const bool stored = settings_.writeValues({{keys::printerIp, printerIp_.text()},
                                               {keys::printerPort, printerPort_.text()}});
    if (!stored) {
        showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
        return false;
    }
    showKey(QStringLiteral("printer_settings"), QStringLiteral("Printer settings saved successfully"));
    return true;
}

} // namespace tolvane
