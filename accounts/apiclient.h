#pragma once

#include "app/controls/status.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace tolvane {

// Form fields in the order they go on the wire (a map would sort them).
using FormFields = QList<std::pair<QString, QString>>;

// name=value pairs joined by "&", names and values percent-encoded so that "+", "&", "=" and
// non-ASCII text reach the service exactly as typed.
QByteArray encodeForm(const FormFields &fields);

// The outcome of one POST: a failure status (offlinefailure, serverfailure or serverException)
// or the reply's JSON object.
class ApiResult
{
public:
    ApiResult(St failure) : value_(failure) {}
    ApiResult(QJsonObject reply) : value_(std::move(reply)) {}

    bool isReply() const { return std::holds_alternative<QJsonObject>(value_); }
    // The failure status; St::none for a reply.
    St failure() const { return isReply() ? St::none : std::get<St>(value_); }
    // The reply object; empty for a failure.
    QJsonObject reply() const { return isReply() ? std::get<QJsonObject>(value_) : QJsonObject(); }

private:
    std::variant<St, QJsonObject> value_;
};

// The privacy text GET: the text, or nothing on any failure.
using TextResult = std::optional<QString>;

// The connectivity check's look-up of a well-known host.
class ConnectivityProbe
{
public:
    enum class Answer {
        Online,        // an address came back
        Offline,       // the look-up failed: no network
        Inconclusive,  // no address and no error, or the look-up did not finish in time
    };
    virtual ~ConnectivityProbe() = default;
    // Calls `done` once, later, on the UI thread.
    virtual void check(std::function<void(Answer)> done) = 0;
};

// QHostInfo look-up of one host name, any address family, with a time limit.
std::unique_ptr<ConnectivityProbe> makeHostLookupProbe(const QString &hostName, int timeoutMs);

struct ApiClientSettings
{
    QString host;           // the account service
    int port = -1;          // -1: the https default
    QString probeHost;      // the connectivity check's look-up
    int timeoutMs = 20000;  // per request, and for the look-up
    // Trusted in addition to the system's authorities (a test service's own certificate).
    QList<QSslCertificate> extraCaCertificates;

    // The build's values: TOLVANE_API_HOST, TOLVANE_API_PORT, TOLVANE_PROBE_HOST and the
    // certificates of TOLVANE_API_CA_FILE when it names a readable file.
    static ApiClientSettings fromBuild();
};

// The one road to the account service: HTTPS only, certificate checks always on, every request
// with a time limit. Everything runs on the UI thread; a callback never runs after the client is
// destroyed.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    explicit ApiClient(QObject *parent = nullptr);
    explicit ApiClient(ApiClientSettings settings, std::unique_ptr<ConnectivityProbe> probe = {},
                       QObject *parent = nullptr);
    ~ApiClient() override;

    const ApiClientSettings &settings() const { return settings_; }

    // https://host[:port]/Tolvane/api/v1/auth/<file>
    QUrl endpointUrl(const QString &file) const;
    // https://host[:port]/legal/tolvane_<lang>.txt
    QUrl privacyUrl(const QString &languageCode) const;

    // The connectivity check: true, false, or nothing when it cannot tell.
    void checkInternetConnection(std::function<void(std::optional<bool>)> done);

    // Connectivity check, then the form POST. `done` runs exactly once (unless the client goes
    // first) with offlinefailure (no network, nothing sent), serverException (inconclusive
    // check, transport or TLS failure, time limit, a body that is not a JSON object),
    // serverfailure (a status other than 200 and 201) or the reply object.
    void postForm(const QUrl &url, const FormFields &fields, std::function<void(ApiResult)> done);

    // Plain GET without the connectivity check: status 200 with valid UTF-8 gives the text.
    void getText(const QUrl &url, std::function<void(TextResult)> done);

private:
    QNetworkRequest makeRequest(const QUrl &url) const;
    // The time limit of a request, and the size limit of its reply.
    void armTimeLimit(QNetworkReply *reply);
    static bool tooLarge(const QNetworkReply *reply);
    static constexpr qint64 maxReplyBytes = 1024 * 1024;
    static constexpr const char *tooLargeProperty = "tolvaneReplyTooLarge";
    void sendForm(const QUrl &url, const QByteArray &body, std::function<void(ApiResult)> done);

    ApiClientSettings settings_;
    std::unique_ptr<ConnectivityProbe> probe_;
    QNetworkAccessManager *network_ = nullptr;
};

// Reads a reply body as the content type's charset names it (UTF-8 when it names none: JSON's
// own encoding) and requires a JSON object.
std::optional<QJsonObject> decodeReplyObject(const QByteArray &body, const QByteArray &contentType);

} // namespace tolvane
