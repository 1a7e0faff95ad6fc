/*
 * Sends form posts and text downloads to the account service and reduces each outcome to a status,
 * a JSON object or a text. A post first asks the connectivity probe, and only a definite yes leads
 * on to sending; a text download skips that step. Both kinds of request share one TLS setup and
 * one pair of limits on time and size. Reaching a limit aborts the reply, which still emits its
 * finished signal, so the handler there gives the answer and frees the reply in that case too.
 */
#include "accounts/apiclient.h"

#include <QFile>
#include <QHostInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>

#ifndef TOLVANE_API_HOST
// These defaults apply only where the build defines no value of its own; fromBuild reads all four.
#define TOLVANE_API_HOST "accounts.tolvane.example"
#endif
#ifndef TOLVANE_API_PORT
#define TOLVANE_API_PORT -1
#endif
#ifndef TOLVANE_PROBE_HOST
#define TOLVANE_PROBE_HOST "example.com"
#endif
#ifndef TOLVANE_API_CA_FILE
#define TOLVANE_API_CA_FILE ""
#endif

namespace tolvane {

QByteArray encodeForm(const FormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // After the first pair the body holds at least "=", so this test puts "&" between pairs
        // and none at the start.
        if (!body.isEmpty())
            body += '&';
        // "a+b" goes out as "a%2Bb", and a space as "%20", not as "+".
        body += QUrl::toPercentEncoding(name);
        body += '=';
        body += QUrl::toPercentEncoding(value);
    }
    return body;
}

std::optional<QJsonObject> decodeReplyObject(const QByteArray &body, const QByteArray &contentType)
{
    QString charset;
    // For `application/json; charset="ISO-8859-1"` the second part matches, mid(8) drops the eight
    // characters of "charset=", and the quotes are removed. Should several parts name a charset,
    // the last one counts.
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.toLower().startsWith("charset="))
            charset = QString::fromLatin1(trimmed.mid(8)).remove(QLatin1Char('"')).trimmed();
    }
    QString text;
    if (charset.isEmpty()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(body);
        // Invalid bytes refuse the whole reply; otherwise replacement characters would slip into
        // the values.
        if (utf8.hasError())
            return std::nullopt;
    } else {
        QStringDecoder decoder(charset.toLatin1().constData());
        // A charset name the decoder does not know is refused, not read as UTF-8.
        if (!decoder.isValid())
            return std::nullopt;
        text = decoder.decode(body);
        if (decoder.hasError())
            return std::nullopt;
    }
    QJsonParseError error;
    // fromJson expects UTF-8, so the text is encoded again whatever charset it came in. Valid JSON
    // that is not an object, such as [1], is refused as well.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

namespace {

// Races a host look-up against a timer and reports whichever comes first.
class HostLookupProbe : public ConnectivityProbe
{
public:
    HostLookupProbe(QString hostName, int timeoutMs)
        : hostName_(std::move(hostName)), timeoutMs_(timeoutMs)
    {
    }

    void check(std::function<void(Answer)> done) override
    {
        // One context per look-up: deleting it drops whichever of answer and time limit is late.
        auto *context = new QObject;
        // This runs inside callbacks bound to the context, so its deletion is put off until
        // control is back in the event loop.
        auto finish = [context, done](Answer answer) {
            context->deleteLater();
            done(answer);
        };
        // The context lives on briefly after the first answer, so the other callback could still
        // arrive. Whichever swaps the shared flag to true first answers; the second returns, and
        // `done` is not called twice.
        auto finished = std::make_shared<bool>(false);
        const int id = QHostInfo::lookupHost(hostName_, context, [finish, finished](const QHostInfo &info) {
            if (std::exchange(*finished, true))
                return;
            // Every look-up error counts as offline, a host that is not found included.
            if (info.error() != QHostInfo::NoError) {
                finish(Answer::Offline);
                return;
            }
            const QList<QHostAddress> addresses = info.addresses();
            finish(!addresses.isEmpty() && !addresses.first().isNull() ? Answer::Online
                                                                          : Answer::Inconclusive);
        });
        QTimer::singleShot(timeoutMs_, context, [finish, finished, id] {
            if (std::exchange(*finished, true))
                return;
            // Running out of time proves nothing about the network, so postForm reports this as
            // serverException and not as offlinefailure.
            QHostInfo::abortHostLookup(id);
            finish(Answer::Inconclusive);
        });
    }

private:
    QString hostName_;
    int timeoutMs_;
};

} // namespace

std::unique_ptr<ConnectivityProbe> makeHostLookupProbe(const QString &hostName, int timeoutMs)
{
    return std::make_unique<HostLookupProbe>(hostName, timeoutMs);
}

ApiClientSettings ApiClientSettings::fromBuild()
{
    ApiClientSettings settings;
    settings.host = QStringLiteral(TOLVANE_API_HOST);
    settings.port = TOLVANE_API_PORT;
    settings.probeHost = QStringLiteral(TOLVANE_PROBE_HOST);
    const QString caFile = QStringLiteral(TOLVANE_API_CA_FILE);
    if (!caFile.isEmpty())
        settings.extraCaCertificates = QSslCertificate::fromPath(caFile, QSsl::Pem);
    return settings;
}

ApiClient::ApiClient(QObject *parent)
    : ApiClient(ApiClientSettings::fromBuild(), {}, parent)
{
}

// settings_ is declared before probe_ and so is initialized first. The probe must read settings_,
// because the parameter has been moved from by then.
ApiClient::ApiClient(ApiClientSettings settings, std::unique_ptr<ConnectivityProbe> probe, QObject *parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , probe_(probe ? std::move(probe) : makeHostLookupProbe(settings_.probeHost, settings_.timeoutMs))
    , network_(new QNetworkAccessManager(this))
{
    // A redirect is not followed: a form with a password must never be re-sent elsewhere.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ApiClient::~ApiClient() = default;

QUrl ApiClient::endpointUrl(const QString &file) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(settings_.host);
    url.setPort(settings_.port);
    url.setPath(QStringLiteral("/Tolvane/api/v1/auth/") + file);
    return url;
}

QUrl ApiClient::privacyUrl(const QString &languageCode) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(settings_.host);
    url.setPort(settings_.port);
    url.setPath(QStringLiteral("/legal/tolvane_") + languageCode + QStringLiteral(".txt"));
    return url;
}

void ApiClient::checkInternetConnection(std::function<void(std::optional<bool>)> done)
{
    // The look-up's context has no parent and can outlive the client; the QPointer stops a late
    // answer here.
    QPointer<ApiClient> self(this);
    probe_->check([self, done](ConnectivityProbe::Answer answer) {
        if (!self)
            return;
        switch (answer) {
        case ConnectivityProbe::Answer::Online: done(true); break;
        case ConnectivityProbe::Answer::Offline: done(false); break;
        case ConnectivityProbe::Answer::Inconclusive: done(std::nullopt); break;
        }
    });
}

QNetworkRequest ApiClient::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // Plain http, or any other scheme, never leaves the device.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Set explicitly, so that a changed default configuration cannot switch the peer check off.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!settings_.extraCaCertificates.isEmpty())
        tls.addCaCertificates(settings_.extraCaCertificates);
    request.setSslConfiguration(tls);
    return request;
}

void ApiClient::armTimeLimit(QNetworkReply *reply)
{
    // A service that accepts the connection and never answers must not leave a page loading.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    // As a child of the reply, the timer goes away with it. Progress does not restart it, so the
    // limit covers the whole request: at the default 20000 ms, a reply still arriving after 20
    // seconds is aborted.
    connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer->start(settings_.timeoutMs);
    // Nor may one that never stops answering fill the memory: a reply is read whole.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // `total` is the announced length, or -1 when unknown, so the bytes received are tested
        // too. The limit is 1048576 bytes: a reply announced as 2000000 is dropped at the first
        // progress signal, while one of exactly the limit passes.
        if (received > maxReplyBytes || total > maxReplyBytes) {
            // The mark has to be set before the abort, because abort emits finished and the
            // handler there asks tooLarge.
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
}

bool ApiClient::tooLarge(const QNetworkReply *reply)
{
    // A reply without the mark has an invalid property, which reads as false.
    return reply->property(tooLargeProperty).toBool();
}

void ApiClient::postForm(const QUrl &url, const FormFields &fields, std::function<void(ApiResult)> done)
{
    const QByteArray body = encodeForm(fields);
    QPointer<ApiClient> self(this);
    checkInternetConnection([self, url, body, done](std::optional<bool> online) {
        if (!self)
            return;
        // The empty case must come first, since the value is dereferenced below.
        if (!online.has_value()) {
            done(St::serverException);
            return;
        }
        if (!*online) {
            done(St::offlinefailure);
            return;
        }
        self->sendForm(url, body, done);
    });
}

void ApiClient::sendForm(const QUrl &url, const QByteArray &body, std::function<void(ApiResult)> done)
{
    // The URL is the caller's and need not come from endpointUrl, so the scheme is tested before a
    // request is made.
    if (url.scheme() != QLatin1String("https")) {
        done(St::serverException);
        return;
    }
    QNetworkRequest request = makeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = network_->post(request, body);
    armTimeLimit(reply);
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        // Tested first: a reply dropped for its size after a 200 would otherwise end as
        // serverException further down.
        if (tooLarge(reply)) {
            done(St::serverfailure);
            return;
        }
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status code means that no HTTP answer arrived, as after a failed connection or TLS
        // handshake.
        if (!statusAttribute.isValid()) {
            done(St::serverException);
            return;
        }
        const int status = statusAttribute.toInt();
        // Qt reports an error for a 404 too, so the status is judged before error(). A 404 gives
        // serverfailure, and so does a redirect, which is not followed. A 200 cut off by the time
        // limit passes here and becomes serverException below.
        if (status != 200 && status != 201) {
            done(St::serverfailure);
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            done(St::serverException);
            return;
        }
        const std::optional<QJsonObject> object =
            decodeReplyObject(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        if (!object) {
            done(St::serverException);
            return;
        }
        done(*object);
    });
}

void ApiClient::getText(const QUrl &url, std::function<void(TextResult)> done)
{
    if (url.scheme() != QLatin1String("https")) {
        // Posted to the event loop, so that `done` runs after getText has returned, as it does for
        // a real request.
        QTimer::singleShot(0, this, [done] { done(std::nullopt); });
        return;
    }
    QNetworkReply *reply = network_->get(makeRequest(url));
    armTimeLimit(reply);
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        // An absent status reads as 0 and fails the test for 200. Unlike in sendForm, 201 is not
        // accepted.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (tooLarge(reply) || status != 200 || reply->error() != QNetworkReply::NoError) {
            done(std::nullopt);
            return;
        }
        // The text is read as UTF-8 whatever charset the content type names, unlike a JSON reply.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(reply->readAll());
        if (utf8.hasError()) {
            done(std::nullopt);
            return;
        }
        done(text);
    });
}

} // namespace tolvane
