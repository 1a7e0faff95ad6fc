#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>
#include <utility>

namespace tolvane::accountservice {

// A throw-away key pair and self-signed certificate for 127.0.0.1 and localhost, made with the
// openssl command into `folder` (cert.pem, key.pem). Nothing when openssl is missing or fails.
struct Certificate
{
    QSslCertificate certificate;
    QSslKey key;
    QString certificatePath;
    QString keyPath;
};
std::optional<Certificate> makeCertificate(const QString &folder);
// Reads cert.pem and key.pem of `folder`.
std::optional<Certificate> loadCertificate(const QString &folder);

// One request as it arrived.
struct RecordedRequest
{
    QByteArray method;
    QString path;                                  // e.g. "/Tolvane/api/v1/auth/login.php"
    QByteArray body;                               // raw
    QList<std::pair<QString, QString>> fields;     // decoded form fields, in wire order
    QList<std::pair<QByteArray, QByteArray>> headers;

    QString file() const { return path.section(QLatin1Char('/'), -1); }
    QString field(const QString &name) const;
    QStringList fieldNames() const;
};

// A local stand-in for the account service: the six form endpoints under
// "/Tolvane/api/v1/auth/" and the privacy texts under "/legal/", over HTTPS on one address.
// Accounts live in memory, or in a JSON file when one is given (passwords only as salted
// PBKDF2 digests). Each endpoint can be told to answer otherwise: a status and body of the
// caller's, no answer at all, or a dropped connection.
class AccountService : public QAbstractHttpServer
{
    Q_OBJECT

public:
    enum class Behaviour { Normal, Scripted, Hang, Drop };

    explicit AccountService(QObject *parent = nullptr);
    ~AccountService() override;

    // HTTPS with the given certificate; answers the port (0 on failure).
    quint16 start(const Certificate &certificate, const QHostAddress &address = QHostAddress::LocalHost,
                  quint16 port = 0);
    // Stops listening: new connections are refused. start() again to resume on the same port.
    void stop();
    quint16 port() const { return port_; }

    // Keeps the accounts in this file (read now, written after each change).
    bool setDataFile(const QString &path);

    // How one endpoint ("login.php", "tolvane_en.txt", …) answers from now on.
    void setBehaviour(const QString &file, Behaviour behaviour);
    void script(const QString &file, int status, const QByteArray &body,
                const QByteArray &contentType = "application/json");
    void resetBehaviours();

    void setSalesReps(const QJsonArray &reps);
    void setPrivacyText(const QString &languageCode, const QString &text);
    void setTokenLifetime(qint64 seconds) { tokenLifetime_ = seconds; }
    // Log each verification code on standard output (the executable's stand-in for e-mail).
    void setPrintCodes(bool print) { printCodes_ = print; }

    // Adds an account directly; answers its id.
    qint64 addAccount(const QString &name, const QString &email, const QString &password);
    bool hasAccount(const QString &email) const;
    bool passwordMatches(const QString &email, const QString &password) const;
    std::optional<QString> pendingCode(const QString &email) const;

    const QList<RecordedRequest> &requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // The last request to `file`, when there was one.
    std::optional<RecordedRequest> lastRequest(const QString &file) const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Account
    {
        qint64 id = 0;
        QString name;
        QString email;
        QByteArray salt;
        QByteArray digest;
        QString phone;
        QString company;
        QString salesRep;
        QString deviceId;
        QString lang;
        bool resetAllowed = false;   // a code was checked; the next reset may go ahead
    };
    struct Scripted
    {
        Behaviour behaviour = Behaviour::Normal;
        int status = 200;
        QByteArray body;
        QByteArray contentType;
    };
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
    };

    Answer answerForm(const QString &file, const RecordedRequest &request);
    Answer answerPrivacy(const QString &file) const;
    Account *findByEmail(const QString &email);
    const Account *findByEmail(const QString &email) const;
    Account *findById(const QString &id);
    QString makeToken(const Account &account) const;
    static QByteArray digestOf(const QString &password, const QByteArray &salt);
    void save() const;
    void load();

    QList<Account> accounts_;
    qint64 nextId_ = 1;
    QHash<QString, QString> codes_;
    QHash<QString, Scripted> behaviours_;
    QJsonArray salesReps_;
    QMap<QString, QString> privacyTexts_;
    QList<RecordedRequest> requests_;
    QByteArray tokenKey_;
    qint64 tokenLifetime_ = 24 * 3600;
    bool printCodes_ = false;
    QString dataFile_;
    QHostAddress address_;
    quint16 port_ = 0;
    Certificate certificate_;
};

} // namespace tolvane::accountservice
