// A local account service for trying the application end to end, on 127.0.0.1 only:
//   tolvane_accountservice [--port 8443] [--dir <folder>]
// The folder keeps the throw-away certificate (cert.pem, key.pem, made on the first start) and
// the accounts (accounts.json). Verification codes are printed here instead of being e-mailed.
#include "accountservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace tolvane::accountservice;

// Exits with 2 for a bad port, with 1 when no certificate can be had or the port can't be opened,
// and otherwise with the event loop's own result.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvane_accountservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the account service (HTTPS on 127.0.0.1)."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."), QStringLiteral("port"),
                                  QStringLiteral("8443"));
    QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Folder for the certificate and the accounts."),
                                 QStringLiteral("folder"), QDir::current().filePath(QStringLiteral("tolvane-accountservice")));
    parser.addOption(portOption);
    parser.addOption(dirOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool portOk = false;
    // toUInt clears portOk for text such as "abc" or "-1". The upper bound matters for the cast to
    // quint16 further down, where 65537 would wrap to 1.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535) {
        err << "Invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    const QString folder = QDir(parser.value(dirOption)).absolutePath();
    // The certificate from an earlier start comes first, so a client that was told to trust it
    // keeps working after a restart. A new one is made only when loading gives nothing.
    std::optional<Certificate> certificate = loadCertificate(folder);
    if (!certificate)
        certificate = makeCertificate(folder);
    if (!certificate) {
        err << "Could not read or make a certificate in " << folder << " (is openssl installed?)" << Qt::endl;
        return 1;
    }

    AccountService service;
    service.setDataFile(QDir(folder).filePath(QStringLiteral("accounts.json")));
    service.setPrintCodes(true);
    // A result of 0 can only mean failure here, because port 0 was refused above.
    if (service.start(*certificate, QHostAddress::LocalHost, quint16(port)) == 0) {
        err << "Could not listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    out << "Account service on https://127.0.0.1:" << service.port() << Qt::endl;
    out << "Certificate to trust: " << certificate->certificatePath << Qt::endl;
    // Requests are served from this event loop. The service is declared after app, so it is
    // destroyed before it.
    return app.exec();
}
