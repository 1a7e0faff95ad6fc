#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace tolvane {

// The system's print spooler: its printers, and raw jobs that reach the printer byte for byte
// (ESC/POS tickets), untouched by any filter or driver.
class PrintSpooler
{
public:
    struct Listing
    {
        QStringList names;   // in the order the system gives them
        QString error;       // empty when the list could be read
        QString detail;      // the system's own words on a failed listing, for the log
    };

    virtual ~PrintSpooler() = default;

    // The printers the spooler knows. A system without any printer answers an error, so the
    // caller can say why the list is empty.
    virtual Listing printers() = 0;
    // Sends `data` to `printer` as one raw job named `documentName`. Empty when every byte was
    // handed to the spooler, else the reason it was not.
    virtual QString printRaw(const QString &printer, const QString &documentName, const QByteArray &data) = 0;
};

// The spooler of this system: CUPS where there is one (libcups, found at run time, so a machine
// without it still starts and says why it cannot print), winspool on Windows.
std::unique_ptr<PrintSpooler> makeSystemPrintSpooler();

#ifndef Q_OS_WIN
// CUPS at `server` (a host name or the path of a local socket) instead of the default one.
std::unique_ptr<PrintSpooler> makeCupsPrintSpooler(const QString &server);
#endif

// Messages of the spooler, fixed texts (they go to the log as they are).
namespace spoolerMessages {
inline const QString listSize = QStringLiteral("Error al leer el tamaño del búfer de impresoras");
inline const QString listBuffer = QStringLiteral("Error al leer el búfer de impresoras");
// Followed by the system's error code in decimal.
inline const QString openFailed = QStringLiteral("\u26A0\uFE0F Falló al abrir la impresora: ");
inline const QString startDocFailed = QStringLiteral("\u26A0\uFE0F StartDocPrinter falló.");
inline const QString startPageFailed = QStringLiteral("\u26A0\uFE0F StartPagePrinter falló.");
inline const QString writeFailed = QStringLiteral("\u26A0\uFE0F WritePrinter falló.");
} // namespace spoolerMessages

} // namespace tolvane
