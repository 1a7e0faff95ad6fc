/*
 * Turns a stored ticket image into a print job and sends it to the system spooler or a network
 * printer, and keeps the printer choices the settings page shows. initPrinters has to run before a
 * print, because it copies the stored name, address and port into the members both print paths
 * use. printTicket picks the path by the stored connection kind; each path builds its job with
 * ticketJob and reports through finishPrint, where an empty text means success. Exceptions from
 * the spooler or the share are caught here and become messages, so they do not reach the page.
 */
#include "pos/printercontroller.h"

#include "app/core/notifier.h"
#include "app/core/services.h"
#include "app/core/settingskeys.h"
#include "app/core/feedback.h"
#include "database/settings.h"
#include "platform/printspooler.h"
#include "platform/share.h"
#include "pos/escpos.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace tolvane {

// Both pointers come from need, so a null share or spooler can only arrive through an environment
// the caller built itself. The limits keep their defaults, 5000 ms to connect and 10000 ms to
// send.
PrinterEnvironment printerEnvironment(const Services &services)
{
    PrinterEnvironment env;
    env.share = &services.need<Share>();
    env.spooler = &services.need<PrintSpooler>();
    return env;
}

PrinterController::PrinterController(const Services &services, QObject *parent)
    : PrinterController(services, printerEnvironment(services), parent)
{
}

PrinterController::PrinterController(const Services &services, PrinterEnvironment env, QObject *parent)
    : PageController(services, parent), env_(std::move(env))
{
}

PrinterController::~PrinterController() = default;

QString PrinterController::read(const QString &key, const QString &fallback) const
{
    return settings_.valueOr(key, fallback);
}

// This is the one place that sets printerName_. selectWindowsPrinter changes only the stored value
// and selectedPrinter_, so after a new choice printTicketToSpooler goes on using the old name
// until this runs again.
void PrinterController::initPrinters()
{
    loadWindowsPrinters();
    // Read even when the list failed: a network printer needs no spooler.
    selectedPrinter_ = read(keys::printer, QString());
    printerName_ = selectedPrinter_;
    printerIp_ = read(keys::printerIp, QString());
    printerPort_ = read(keys::printerPort, QStringLiteral("9100"));
    emit selectedPrinterChanged();
}

bool PrinterController::loadWindowsPrinters()
{
    // A missing spooler, a reported error and an exception all end up in listing.error. When
    // printers() throws, nothing was assigned, so the names stay empty and the page's old list is
    // replaced by an empty one.
    PrintSpooler::Listing listing;
    try {
        if (env_.spooler)
            listing = env_.spooler->printers();
        else
            listing.error = spoolerMessages::listSize;
    } catch (const std::exception &e) {
        listing.error = QString::fromUtf8(e.what());
    }
    printerNames_ = listing.names;
    printerListError_ = listing.error;
    // Set after a failed listing too: it says that an attempt has ended, and printerListError_
    // tells how.
    printersLoaded_ = true;
    // Once per listing; the page shows its spinner, not the message.
    if (!listing.error.isEmpty())
        qDebug().noquote() << (listing.detail.isEmpty() ? listing.error : listing.error + QLatin1Char(' ') + listing.detail);
    emit printerNamesChanged();
    emit selectedPrinterChanged();   // its place in the new list
    return listing.error.isEmpty();
}

// Shared by both pickers. `field` is the member to update, and true tells the caller to emit its
// own signal. An empty name is ignored without a message and leaves the stored choice alone.
bool PrinterController::select(QString &field, const QString &key, const QString &name)
{
    if (name.isEmpty())
        return false;
    // The choice shows once it is stored; a failed write keeps the previous one.
    if (!settings_.writeValue(key, name)) {
        showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
        return false;
    }
    field = name;
    return true;
}

void PrinterController::selectWindowsPrinter(const QString &name)
{
    if (select(selectedPrinter_, keys::printer, name))
        emit selectedPrinterChanged();
}

void PrinterController::selectBluetoothPrinter(const QString &name)
{
    if (select(selectedBluetooth_, keys::bluetoothPrinter, name))
        emit selectedBluetoothChanged();
}

void PrinterController::printTicket(const QString &path)
{
    const QString connection = read(keys::printerConnection, QStringLiteral("usb"));
    // Started from the event loop, as the sheet's button does not wait for the print.
    QPointer<PrinterController> self(this);
    if (connection == QLatin1String("usb")) {
        QTimer::singleShot(0, this, [self, path] {
            if (self)
                self->printTicketToSpooler(path);
        });
    } else if (connection == QLatin1String("lan")) {
        QTimer::singleShot(0, this, [self, path] {
            if (self)
                self->printTicketOverNetwork(path);
        });
    }
    // "bluetooth" and anything else: there is no way to print.
}

// An empty job is the sign of failure for both print paths, which then hand `error` to
// finishPrint. The text names the file without its folder: a missing "/tmp/t7.png" gives "t7.png:
// No such file", and an empty path gives "ticket: No such file".
QByteArray PrinterController::ticketJob(const QString &path, QString &error) const
{
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = (name.isEmpty() ? QStringLiteral("ticket") : name) + QStringLiteral(": No such file");
        return {};
    }
    // Read through a QImageReader rather than straight into a QImage, as the reader can say why
    // decoding failed.
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        error = name + QStringLiteral(": ") + reader.errorString();
        return {};
    }
    return escpos::ticketJob(image);
}

// The user's message comes before the signal, so listeners of printFinished run when the error has
// already been shown. An empty `error` shows nothing and reports ok as true.
void PrinterController::finishPrint(const QString &error)
{
    if (!error.isEmpty()) {
        qDebug().noquote() << error;
        showError(error);
    }
    emit printFinished(error.isEmpty(), error);
}

// The ticket is read before the address is checked, so with both wrong the user hears about the
// ticket first. Once the job is handed over this returns at once, and finishPrint runs later from
// the callback.
void PrinterController::printTicketOverNetwork(const QString &path)
{
    try {
        QString error;
        const QByteArray job = ticketJob(path, error);
        if (job.isEmpty()) {
            finishPrint(error);
            return;
        }
        const std::optional<quint16> port = parsePrinterPort(printerPort_);
        if (printerIp_.trimmed().isEmpty() || !port) {
            // All four texts go into a single arg call, so a "%1" typed into the address is shown
            // as it is and not taken for a placeholder. A stored port of "0" or "70000" ends here.
            finishPrint(QStringLiteral("%1 : %2, %3 : %4 (1 - 65535)")
                            .arg(translated(QStringLiteral("ip")), printerIp_, translated(QStringLiteral("port")),
                                 printerPort_));
            return;
        }
        // The send lives on its own and can outlast this controller; its result is then dropped.
        QPointer<PrinterController> self(this);
        sendToNetworkPrinter(printerIp_.trimmed(), *port, job, env_.limits, [self](const QString &sendError) {
            if (self)
                self->finishPrint(sendError);
        });
    } catch (const std::exception &e) {
        finishPrint(QString::fromUtf8(e.what()));
    }
}

void PrinterController::printTicketToSpooler(const QString &path)
{
    try {
        QString error;
        const QByteArray job = ticketJob(path, error);
        if (job.isEmpty()) {
            finishPrint(error);
            return;
        }
        // Ends the print without finishPrint, because the text here is a translation key: showKey
        // shows it, and printFinished carries the bare key "select_printer".
        if (printerName_.isEmpty()) {
            qDebug().noquote() << "select_printer";
            showKey(QStringLiteral("Error"), QStringLiteral("select_printer"));
            emit printFinished(false, QStringLiteral("select_printer"));
            return;
        }
        if (!env_.spooler) {
            finishPrint(spoolerMessages::openFailed + QStringLiteral("0"));
            return;
        }
        // printRaw's result is the error text itself, so an empty one makes finishPrint report
        // success.
        finishPrint(env_.spooler->printRaw(printerName_, spoolerDocumentName(), job));
    } catch (const std::exception &e) {
        finishPrint(QString::fromUtf8(e.what()));
    }
}

void PrinterController::shareTicket(const QString &path)
{
    if (path.isEmpty() || !env_.share)
        return;
    QPointer<PrinterController> self(this);
    try {
        env_.share->shareFile(path, translated(QStringLiteral("ticket_sent")),
                              [self, path](Share::Outcome outcome, const QString &error) {
                                  if (!self)
                                      return;
                                  // Only Failed brings a message. Every other outcome, a cancel
                                  // included, goes straight to shareFinished.
                                  if (outcome == Share::Outcome::Failed) {
                                      qDebug().noquote() << "Ticket share failed:" << QFileInfo(path).fileName();
                                      self->showError(error);
                                  }
                                  emit self->shareFinished();
                              });
    } catch (const std::exception &e) {
        qDebug().noquote() << e.what();
        showKey(QStringLiteral("Error"), QStringLiteral("Unexpected error occurred"));
    }
}

bool PrinterController::ticketExists(const QString &path) const
{
    // isFile is false for a folder, so a path to one does not count as a ticket.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QUrl PrinterController::ticketUrl(const QString &path) const
{
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
}

} // namespace tolvane
