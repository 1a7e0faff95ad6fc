#include "platform/printspooler.h"

#include <QDebug>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <winspool.h>
#include <vector>
#ifdef _MSC_VER
#pragma comment(lib, "winspool.lib")
#endif
#else
#include <QLibrary>
#include <cups/cups.h>
#endif

namespace tolvane {

namespace {

#ifdef Q_OS_WIN

// winspool, as the Windows spooler wants it: a RAW document of one page.
class WinspoolPrintSpooler final : public PrintSpooler
{
public:
    Listing printers() override
    {
        Listing listing;
        DWORD needed = 0;
        DWORD returned = 0;
        EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
        if (needed == 0) {
            listing.error = spoolerMessages::listSize;
            return listing;
        }
        std::vector<BYTE> buffer(needed);
        if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned)) {
            listing.error = spoolerMessages::listBuffer;
            return listing;
        }
        const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
        for (DWORD i = 0; i < returned; ++i)
            listing.names << QString::fromWCharArray(info[i].pPrinterName);
        return listing;
    }

    QString printRaw(const QString &printer, const QString &documentName, const QByteArray &data) override
    {
        std::wstring name = printer.toStdWString();
        HANDLE handle = nullptr;
        if (!OpenPrinterW(name.data(), &handle, nullptr))
            return spoolerMessages::openFailed + QString::number(GetLastError());
        std::wstring docName = documentName.toStdWString();
        std::wstring dataType = L"RAW";
        DOC_INFO_1W doc{docName.data(), nullptr, dataType.data()};
        QString error;
        if (StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
            error = spoolerMessages::startDocFailed;
        } else {
            if (!StartPagePrinter(handle)) {
                error = spoolerMessages::startPageFailed;
            } else {
                DWORD written = 0;
                // Every byte or a failure: a short write would print half a ticket.
                if (!WritePrinter(handle, const_cast<char *>(data.constData()), DWORD(data.size()), &written)
                    || written != DWORD(data.size()))
                    error = spoolerMessages::writeFailed;
                EndPagePrinter(handle);
            }
            EndDocPrinter(handle);
        }
        ClosePrinter(handle);
        return error;
    }
};

#else

// libcups, resolved when first needed: the application starts without it and says why it
// cannot print.
struct Cups
{
    using GetDests2 = int (*)(http_t *, cups_dest_t **);
    using FreeDests = void (*)(int, cups_dest_t *);
    using CreateJob = int (*)(http_t *, const char *, const char *, int, cups_option_t *);
    using StartDocument = http_status_t (*)(http_t *, const char *, int, const char *, const char *, int);
    using WriteRequestData = http_status_t (*)(http_t *, const char *, size_t);
    using FinishDocument = ipp_status_t (*)(http_t *, const char *);
    using CancelJob2 = ipp_status_t (*)(http_t *, const char *, int, int);
    using LastError = ipp_status_t (*)();
    using LastErrorString = const char *(*)();
    using SetServer = void (*)(const char *);

    GetDests2 getDests2 = nullptr;
    FreeDests freeDests = nullptr;
    CreateJob createJob = nullptr;
    StartDocument startDocument = nullptr;
    WriteRequestData writeRequestData = nullptr;
    FinishDocument finishDocument = nullptr;
    CancelJob2 cancelJob2 = nullptr;
    LastError lastError = nullptr;
    LastErrorString lastErrorString = nullptr;
    SetServer setServer = nullptr;
    QString loadError;

    static const Cups &get()
    {
        static const Cups cups = load();
        return cups;
    }

private:
    template<class F>
    static bool resolve(QLibrary &library, const char *symbol, F &into)
    {
        into = reinterpret_cast<F>(library.resolve(symbol));
        return into != nullptr;
    }

    static Cups load()
    {
        Cups cups;
        // Kept loaded for the process.
        static QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load()) {
            cups.loadError = QStringLiteral("CUPS: ") + library.errorString();
            return cups;
        }
        const bool all = resolve(library, "cupsGetDests2", cups.getDests2)
                         && resolve(library, "cupsFreeDests", cups.freeDests)
                         && resolve(library, "cupsCreateJob", cups.createJob)
                         && resolve(library, "cupsStartDocument", cups.startDocument)
                         && resolve(library, "cupsWriteRequestData", cups.writeRequestData)
                         && resolve(library, "cupsFinishDocument", cups.finishDocument)
                         && resolve(library, "cupsCancelJob2", cups.cancelJob2)
                         && resolve(library, "cupsLastError", cups.lastError)
                         && resolve(library, "cupsLastErrorString", cups.lastErrorString)
                         && resolve(library, "cupsSetServer", cups.setServer);
        if (!all)
            cups.loadError = QStringLiteral("CUPS: ") + library.errorString();
        return cups;
    }
};

class CupsPrintSpooler final : public PrintSpooler
{
public:
    explicit CupsPrintSpooler(QString server) : server_(std::move(server)) {}

    Listing printers() override
    {
        Listing listing;
        const Cups &cups = Cups::get();
        if (!cups.loadError.isEmpty()) {
            listing.error = cups.loadError;
            return listing;
        }
        useServer(cups);
        cups_dest_t *dests = nullptr;
        const int count = cups.getDests2(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < count; ++i) {
            if (!dests[i].instance)   // instances are option sets of a queue, not printers
                listing.names << QString::fromUtf8(dests[i].name);
        }
        cups.freeDests(count, dests);
        if (listing.names.isEmpty()) {
            const ipp_status_t status = cups.lastError();
            // No queue at all, or a spooler that could not be asked.
            const bool failed = status >= IPP_STATUS_REDIRECTION_OTHER_SITE && status != IPP_STATUS_ERROR_NOT_FOUND;
            listing.error = failed ? spoolerMessages::listBuffer : spoolerMessages::listSize;
            if (failed)
                qDebug().noquote() << listing.error << cups.lastErrorString();
        }
        return listing;
    }

    QString printRaw(const QString &printer, const QString &documentName, const QByteArray &data) override
    {
        const Cups &cups = Cups::get();
        if (!cups.loadError.isEmpty())
            return cups.loadError;
        useServer(cups);
        const QByteArray name = printer.toUtf8();
        const QByteArray title = documentName.toUtf8();
        const int job = cups.createJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
        if (job == 0)
            return spoolerMessages::openFailed + QString::number(int(cups.lastError()));
        if (cups.startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE) {
            cancel(cups, name, job);
            return spoolerMessages::startDocFailed;
        }
        const bool written = cups.writeRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size()))
                             == HTTP_STATUS_CONTINUE;
        // The document is finished either way, so the request ends; only then is a failed write
        // or a refused document known.
        const ipp_status_t finished = cups.finishDocument(CUPS_HTTP_DEFAULT, name.constData());
        if (!written || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
            qDebug().noquote() << spoolerMessages::writeFailed << cups.lastErrorString();
            cancel(cups, name, job);
            return spoolerMessages::writeFailed;
        }
        return {};
    }

private:
    void useServer(const Cups &cups) const
    {
        if (!server_.isEmpty())
            cups.setServer(server_.toUtf8().constData());
    }

    static void cancel(const Cups &cups, const QByteArray &name, int job)
    {
        cups.cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    }

    QString server_;
};

#endif

} // namespace

std::unique_ptr<PrintSpooler> makeSystemPrintSpooler()
{
#ifdef Q_OS_WIN
    return std::make_unique<WinspoolPrintSpooler>();
#else
    return std::make_unique<CupsPrintSpooler>(QString());
#endif
}

#ifndef Q_OS_WIN
std::unique_ptr<PrintSpooler> makeCupsPrintSpooler(const QString &server)
{
    return std::make_unique<CupsPrintSpooler>(server);
}
#endif

} // namespace tolvane
