#pragma once

#include "app/controls/textcontroller.h"
#include "app/core/pagecontroller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

class Services;

// The printer rows of the settings screen: the connection kind, stored as soon as it is chosen,
// and the network printer's address and port, stored when saved. A change is reported as done
// only once it is on disk; a failed write keeps the old value and shows "Error".
class PrinterSettingsController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

    Q_PROPERTY(QString printerConnection READ printerConnection NOTIFY printerConnectionChanged)
    Q_PROPERTY(tolvane::TextController *printerIp READ printerIp CONSTANT)
    Q_PROPERTY(tolvane::TextController *printerPort READ printerPort CONSTANT)

public:
    explicit PrinterSettingsController(const Services &services, QObject *parent = nullptr);

    // Registry init step.
    void onInit() { loadSettings(); }

    Q_INVOKABLE void loadSettings();
    Q_INVOKABLE void setPrinterConnection(const QString &kind);
    // Stores the address and the port as typed; a port that is not a whole number from 1 to
    // 65535 is refused and nothing is stored. True when both reached the disk.
    Q_INVOKABLE bool saveNetworkPrinter();

    QString printerConnection() const { return printerConnection_; }
    TextController *printerIp() { return &printerIp_; }
    TextController *printerPort() { return &printerPort_; }

    // The address shown until one is stored; the point of sale uses the same.
    static QString defaultPrinterIp() { return QStringLiteral("192.168.1.100"); }

signals:
    // The base's `changed` is not sent by the printer rows: the rest of the settings screen does
    // not follow them.
    void printerConnectionChanged();

private:
    QString printerConnection_ = QStringLiteral("usb");
    TextController printerIp_;
    TextController printerPort_;
};

} // namespace tolvane
