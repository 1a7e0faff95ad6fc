/*
 * Lists printers and sends raw jobs through winspool on Windows and through libcups elsewhere, the
 * choice being made at compile time. Failures travel as text, in the listing's error or as the
 * returned string. On the CUPS side a request first gets the table of library functions, then
 * names the server, then opens a connection that closes itself on return. A job must go through
 * create, start document, write and finish in that order, and is cancelled when a step after its
 * creation fails.
 */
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
        // The call without a buffer is expected to fail and only fills in the size, so its result
        // is ignored and `needed` alone decides.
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
        // The buffer starts with `returned` structures whose name pointers lead into the same
        // buffer, so the names are copied out before it is freed.
        const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
        for (DWORD i = 0; i < returned; ++i)
            listing.names << QString::fromWCharArray(info[i].pPrinterName);
        return listing;
    }

    QString printRaw(const QString &printer, const QString &documentName, const QByteArray &data) override
    {
        // The Win32 calls take pointers to writable text, so the strings are copied into locals
        // that outlive the job.
        std::wstring name = printer.toStdWString();
        HANDLE handle = nullptr;
        if (!OpenPrinterW(name.data(), &handle, nullptr))
            return spoolerMessages::openFailed + QString::number(GetLastError());
        std::wstring docName = documentName.toStdWString();
        std::wstring dataType = L"RAW";
        DOC_INFO_1W doc{docName.data(), nullptr, dataType.data()};
        QString error;
        // Only what was started is ended, innermost first: page, document, handle. A failed write
        // still passes through all three, and its message survives because the closing calls'
        // results are not looked at.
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
    using Server = const char *(*)();
    using Port = int (*)();
    using Encryption = http_encryption_t (*)();
    using Connect2 = http_t *(*)(const char *, int, http_addrlist_t *, int, http_encryption_t, int, int, int *);
    using Close = void (*)(http_t *);

    // These pointers may be called only when `loadError` is empty; after a failed load some or all
    // of them are still null.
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
    Server server = nullptr;
    Port port = nullptr;
    Encryption encryption = nullptr;
    Connect2 connect2 = nullptr;
    Close close = nullptr;
    // The "CUPS: " prefix keeps this non-empty after a failure even if the library gives no
    // reason, so an empty text means every pointer is set.
    QString loadError;

    static const Cups &get()
    {
        // Loaded once, by whichever thread comes first, and a failure is kept too: a libcups
        // installed while the application runs is found only at the next start.
        static const Cups cups = load();
        return cups;
    }

private:
    template<class F>
    static bool resolve(QLibrary &library, const char *symbol, F &into)
    {
        // The cast takes the symbol's type on trust, so each alias above must match the libcups
        // prototype exactly; the compiler cannot notice a mismatch here.
        into = reinterpret_cast<F>(library.resolve(symbol));
        return into != nullptr;
    }

    static Cups load()
    {
        Cups cups;
        // Kept loaded for the process.
        static QLibrary library(QStringLiteral("cups"), 2);
        // Major version 2 makes QLibrary look for libcups.so.2 on Linux, so the unversioned link
        // of the development package is not needed.
        if (!library.load()) {
            cups.loadError = QStringLiteral("CUPS: ") + library.errorString();
            return cups;
        }
        // The chain stops at the first missing symbol, so the error string read below is about
        // that symbol and the pointers after it stay null.
        const bool all = resolve(library, "cupsGetDests2", cups.getDests2)
                         && resolve(library, "cupsFreeDests", cups.freeDests)
                         && resolve(library, "cupsCreateJob", cups.createJob)
                         && resolve(library, "cupsStartDocument", cups.startDocument)
                         && resolve(library, "cupsWriteRequestData", cups.writeRequestData)
                         && resolve(library, "cupsFinishDocument", cups.finishDocument)
                         && resolve(library, "cupsCancelJob2", cups.cancelJob2)
                         && resolve(library, "cupsLastError", cups.lastError)
                         && resolve(library, "cupsLastErrorString", cups.lastErrorString)
                         && resolve(library, "cupsSetServer", cups.setServer)
                         && resolve(library, "cupsServer", cups.server)
                         && resolve(library, "ippPort", cups.port)
                         && resolve(library, "cupsEncryption", cups.encryption)
                         && resolve(library, "httpConnect2", cups.connect2)
                         && resolve(library, "httpClose", cups.close);
        if (!all)
            cups.loadError = QStringLiteral("CUPS: ") + library.errorString();
        return cups;
    }
};

// One connection to the scheduler, opened for one request and closed after it; null when no
// scheduler answers. Asked through libcups's shared default connection, a scheduler that is not
// there is reported as the close of a socket that was never opened ("Bad file descriptor"), and
// every later request tries again on it: so the connection is ours, and a refused one is the
// plain answer "no spooler".
class CupsConnection
{
public:
    // Server, port and encryption are read from libcups at this moment, so `useServer` has to run
    // before a connection is built. The 1 asks for a blocking connection, and the timeout limits
    // the connecting in milliseconds.
    CupsConnection(const Cups &cups, int timeoutMs)
        : cups_(cups),
          http_(cups.connect2(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, timeoutMs, nullptr))
    {
    }
    ~CupsConnection()
    {
        if (http_)
            cups_.close(http_);
    }
    // A copy would close the same connection a second time.
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    http_t *http() const { return http_; }

private:
    const Cups &cups_;
    http_t *http_;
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
        // Must come before the connection, which reads the server name back from libcups as it
        // opens.
        useServer(cups);
        const CupsConnection connection(cups, connectTimeoutMs);
        if (!connection.http()) {
            // No scheduler: no printer to list.
            listing.error = spoolerMessages::listSize;
            return listing;
        }
        // libcups allocates this array; it goes back with the same count, after the names have
        // been copied into QStrings.
        cups_dest_t *dests = nullptr;
        const int count = cups.getDests2(connection.http(), &dests);
        for (int i = 0; i < count; ++i) {
            if (!dests[i].instance)   // instances are option sets of a queue, not printers
                listing.names << QString::fromUtf8(dests[i].name);
        }
        cups.freeDests(count, dests);
        if (listing.names.isEmpty()) {
            // Asked only when no name was found, and before any other request can replace the
            // status.
            const ipp_status_t status = cups.lastError();
            // No queue at all, or a scheduler that refused the question.
            const bool failed = status >= IPP_STATUS_REDIRECTION_OTHER_SITE && status != IPP_STATUS_ERROR_NOT_FOUND;
            // For example 0x0502 (service unavailable) lies above the redirection limit 0x0200 and
            // gives `listBuffer` with the detail, while 0x0406 (not found) is the ordinary answer
            // for no queues and gives `listSize` without one.
            listing.error = failed ? spoolerMessages::listBuffer : spoolerMessages::listSize;
            if (failed)
                listing.detail = QString::fromUtf8(cups.lastErrorString());
        }
        return listing;
    }

    QString printRaw(const QString &printer, const QString &documentName, const QByteArray &data) override
    {
        const Cups &cups = Cups::get();
        if (!cups.loadError.isEmpty())
            return cups.loadError;
        useServer(cups);
        const CupsConnection connection(cups, connectTimeoutMs);
        http_t *http = connection.http();
        if (!http)
            return spoolerMessages::openFailed + QString::number(int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
        // Both UTF-8 copies are kept in locals because the calls below, cancelling included, use
        // pointers into them.
        const QByteArray name = printer.toUtf8();
        const QByteArray title = documentName.toUtf8();
        // Creates the job without options and without data yet. Job numbers start at 1, so 0 means
        // the scheduler refused, and there is nothing to cancel.
        const int job = cups.createJob(http, name.constData(), title.constData(), 0, nullptr);
        if (job == 0)
            return spoolerMessages::openFailed + QString::number(int(cups.lastError()));
        // The raw format keeps the filters off the data, and the final 1 marks this as the job's
        // last document, so the scheduler does not wait for another. "Continue" is the answer that
        // lets the data follow.
        if (cups.startDocument(http, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE) {
            // The job already exists in the queue here and would stay there without a document.
            cancel(cups, http, name, job);
            return spoolerMessages::startDocFailed;
        }
        const bool written = cups.writeRequestData(http, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
        // The document is finished either way, so the request ends; only then is a failed write
        // or a refused document known.
        const ipp_status_t finished = cups.finishDocument(http, name.constData());
        // Success is a range, not only 0: 0x0001 (attributes ignored or substituted) still counts
        // as printed, while 0x0400 (bad request) fails. Either a failed write or a failed finish
        // is enough to give up the job.
        if (!written || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
            // The error text is logged before cancelling, because the cancel is a request of its
            // own and replaces libcups's last error.
            qDebug().noquote() << spoolerMessages::writeFailed << cups.lastErrorString();
            cancel(cups, http, name, job);
            return spoolerMessages::writeFailed;
        }
        return {};
    }

private:
    // The scheduler is on this machine: it answers at once or not at all.
    static constexpr int connectTimeoutMs = 5000;

    // libcups tracks the server separately for each thread, so it is set on the thread making the
    // request, each time.
    void useServer(const Cups &cups) const
    {
        if (!server_.isEmpty())
            cups.setServer(server_.toUtf8().constData());
    }

    static void cancel(const Cups &cups, http_t *http, const QByteArray &name, int job)
    {
        // The last argument 0 cancels without purging the job's record. The result is dropped, so
        // the caller reports the failure that led here, not one from the cancel.
        cups.cancelJob2(http, name.constData(), job, 0);
    }

    // Empty leaves the choice of server to libcups.
    QString server_;
};

#endif

} // namespace

// The condition mirrors the one around the classes, since only one of the two spoolers exists in a
// build.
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
    // Nothing is contacted here: a wrong server name shows up at the first listing or job.
    return std::make_unique<CupsPrintSpooler>(server);
}
#endif

} // namespace tolvane
