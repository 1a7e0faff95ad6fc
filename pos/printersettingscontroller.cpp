#include "pos/printersettingscontroller.h"

#include "app/core/notifier.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "app/core/feedback.h"
#include "database/settings.h"
#include "pos/printernetwork.h"

namespace tolvane {

PrinterSettingsController::PrinterSettingsController(const Services &services, QObject *parent)
    : PrinterSettingsController(services.need<Settings>(), services.need<Notifier>(), parent)
{
}

PrinterSettingsController::PrinterSettingsController(Settings &settings, Feedback &feedback, QObject *parent)
    : QObject(parent), settings_(settings), feedback_(feedback)
{
}

void PrinterSettingsController::snackbar(const QString &title, const QString &message)
{
    feedback_.snackbar(title, message, Feedback::Text::LookedUp);
}

void PrinterSettingsController::loadSettings()
{
    printerIp_.setText(settings_.valueOr(keys::printerIp, defaultPrinterIp()));
    printerPort_.setText(settings_.valueOr(keys::printerPort, QStringLiteral("9100")));
    const QString connection = settings_.valueOr(keys::printerConnection, QStringLiteral("usb"));
    if (connection != printerConnection_) {
        printerConnection_ = connection;
        emit printerConnectionChanged();
    }
}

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
        snackbar(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
    }
}

bool PrinterSettingsController::saveNetworkPrinter()
{
    if (!parsePrinterPort(printerPort_.text())) {
        feedback_.snackbar(QStringLiteral("Error"),
                           translated(QStringLiteral("port")) + QStringLiteral(" : 1 - 65535"),
                           Feedback::Text::Fixed);
        return false;
    }
    // One write for both, so a failure cannot leave a new address beside an old port.
    const bool stored = settings_.writeValues({{keys::printerIp, printerIp_.text()},
                                               {keys::printerPort, printerPort_.text()}});
    if (!stored) {
        snackbar(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
        return false;
    }
    snackbar(QStringLiteral("printer_settings"), QStringLiteral("Printer settings saved successfully"));
    return true;
}

} // namespace tolvane
