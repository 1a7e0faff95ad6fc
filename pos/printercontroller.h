#pragma once

#include "app/core/pagecontroller.h"
#include "pos/printernetwork.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

class PrintSpooler;
class Services;
class Share;

// The platform pieces printing works with beside the page services, taken from the services;
// tests give their own.
struct PrinterEnvironment
{
    Share *share = nullptr;
    PrintSpooler *spooler = nullptr;
    NetworkPrintLimits limits;
};

// Over the services' Share and PrintSpooler; throws MissingServiceError when
// one of them is missing.
PrinterEnvironment printerEnvironment(const Services &services);

// The receipt printers and printing: the spooler's printer list and the chosen printer for the
// settings, the ticket turned into an ESC/POS job and sent to the spooler ("usb") or to a
// network printer ("lan"). The printer name, address and port are those read at init; the
// connection kind is read at every print. Every failure of a print or a share reaches the user
// as an "Error" snackbar with its reason.
class PrinterController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")

    Q_PROPERTY(QStringList printerNames READ printerNames NOTIFY printerNamesChanged)
    Q_PROPERTY(QString selectedPrinter READ selectedPrinter NOTIFY selectedPrinterChanged)
    Q_PROPERTY(int selectedPrinterIndex READ selectedPrinterIndex NOTIFY selectedPrinterChanged)
    Q_PROPERTY(QStringList bluetoothNames READ bluetoothNames NOTIFY bluetoothNamesChanged)
    Q_PROPERTY(QString selectedBluetooth READ selectedBluetooth NOTIFY selectedBluetoothChanged)
    Q_PROPERTY(int selectedBluetoothIndex READ selectedBluetoothIndex NOTIFY selectedBluetoothChanged)

public:
    explicit PrinterController(const Services &services, QObject *parent = nullptr);
    PrinterController(const Services &services, PrinterEnvironment env, QObject *parent = nullptr);
    ~PrinterController() override;

    // Registry init step.
    void onInit() { initPrinters(); }

    // Lists the printers, then reads the chosen printer, the address and the port. A failed
    // listing is logged once and kept as printerListError; the rest is read all the same.
    Q_INVOKABLE void initPrinters();
    // Fills printerNames; false (and printerListError set) when the spooler could not list them.
    bool loadWindowsPrinters();

    Q_INVOKABLE void selectWindowsPrinter(const QString &name);
    Q_INVOKABLE void selectBluetoothPrinter(const QString &name);

    // By the connection kind stored now: "usb" the spooler, "lan" the network, anything else
    // nothing. Each print ends with printFinished.
    Q_INVOKABLE void printTicket(const QString &path);
    Q_INVOKABLE void printTicketOverNetwork(const QString &path);
    Q_INVOKABLE void printTicketToSpooler(const QString &path);

    // Hands the ticket to the share; a failure shows "Error", a cancel nothing.
    Q_INVOKABLE void shareTicket(const QString &path);

    // The ticket sheet: whether there is a ticket at `path`, and its URL for an Image.
    Q_INVOKABLE bool ticketExists(const QString &path) const;
    Q_INVOKABLE QUrl ticketUrl(const QString &path) const;

    QStringList printerNames() const { return printerNames_; }
    QString printerListError() const { return printerListError_; }
    bool printersLoaded() const { return printersLoaded_; }
    QString selectedPrinter() const { return selectedPrinter_; }
    // Where the choice stands in its list; -1 when it is not listed.
    int selectedPrinterIndex() const { return int(printerNames_.indexOf(selectedPrinter_)); }
    QStringList bluetoothNames() const { return bluetoothNames_; }
    QString selectedBluetooth() const { return selectedBluetooth_; }
    int selectedBluetoothIndex() const { return int(bluetoothNames_.indexOf(selectedBluetooth_)); }
    // What printing uses, as read at init.
    QString printerName() const { return printerName_; }
    QString printerIp() const { return printerIp_; }
    QString printerPort() const { return printerPort_; }

    static QString spoolerDocumentName() { return QStringLiteral("Ticket Document"); }

signals:
    void printerNamesChanged();
    void selectedPrinterChanged();
    void bluetoothNamesChanged();
    void selectedBluetoothChanged();
    // The end of every print: sent (ok) or not, with the reason shown to the user.
    void printFinished(bool ok, const QString &error);
    void shareFinished();

private:
    QString read(const QString &key, const QString &fallback) const;
    bool select(QString &field, const QString &key, const QString &name);
    // The ESC/POS job of the ticket at `path`; empty with `error` set when it cannot be read.
    QByteArray ticketJob(const QString &path, QString &error) const;
    void finishPrint(const QString &error);

    PrinterEnvironment env_;
    QStringList printerNames_;
    QString printerListError_;
    bool printersLoaded_ = false;
    QString selectedPrinter_;
    QStringList bluetoothNames_;
    QString selectedBluetooth_;
    QString printerName_;
    QString printerIp_;
    QString printerPort_;
};

} // namespace tolvane
