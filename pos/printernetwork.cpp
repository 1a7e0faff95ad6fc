#include "pos/printernetwork.h"

#include "app/core/apptranslations.h"
#include "app/core/moneytext.h"
#include "platform/socketqueue.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace tolvane {

namespace {

// The translation key that tells the user what went wrong with the socket.
QString reasonKey(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("printer_connection_refused");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("printer_closed_connection");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("printer_address_not_found");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("printer_timed_out");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("printer_network_unreachable");
    default:
        return QStringLiteral("printer_send_failed");
    }
}

// One send; it deletes itself when done. Bytes handed to our own system may still be refused by a
// printer that stopped reading or went away, so the print has succeeded only once the printer's
// system has acknowledged every byte, before any reset or close from the printer; then we close.
class NetworkPrint : public QObject
{
public:
    NetworkPrint(QString host, quint16 port, QByteArray data, NetworkPrintLimits limits,
                 std::function<void(const QString &)> done)
        : host_(std::move(host)), port_(port), data_(std::move(data)), limits_(limits), done_(std::move(done))
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            finish(QStringLiteral("printer_timed_out"));
        });
        // The system tells nothing when an acknowledgement comes in: look at the queue now and then.
        queueTimer_.setInterval(queuePollMs);
        connect(&queueTimer_, &QTimer::timeout, this, &NetworkPrint::checkQueue);
        connect(&socket_, &QTcpSocket::connected, this, &NetworkPrint::onConnected);
        connect(&socket_, &QTcpSocket::bytesWritten, this, &NetworkPrint::onBytesWritten);
        connect(&socket_, &QTcpSocket::disconnected, this, &NetworkPrint::onDisconnected);
        // A reset or a close by the printer before we close is a failure, whatever was sent.
        connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            finish(reasonKey(error));
        });
    }

    void start()
    {
        timer_.start(limits_.connectMs);
        socket_.connectToHost(host_, port_);
    }

private:
    static constexpr int queuePollMs = 10;

    void onConnected()
    {
        // One limit for the sending and the printer's taking of every byte.
        timer_.start(limits_.sendMs);
        if (data_.isEmpty()) {
            close();
            return;
        }
        if (socket_.write(data_) != data_.size())
            finish(reasonKey(socket_.error()));
    }

    void onBytesWritten(qint64 count)
    {
        written_ += count;
        if (written_ >= data_.size() && socket_.bytesToWrite() == 0 && !queueTimer_.isActive()) {
            if (!canCountUnacknowledgedBytes()) {
                close();   // all that can be known here: every byte left us
                return;
            }
            queueTimer_.start();
            checkQueue();
        }
    }

    void checkQueue()
    {
        const qint64 unacknowledged = unacknowledgedBytes(socket_.socketDescriptor());
        if (unacknowledged < 0)
            finish(QStringLiteral("printer_send_failed"));
        else if (unacknowledged == 0)
            close();
    }

    void close()
    {
        queueTimer_.stop();
        closing_ = true;
        socket_.disconnectFromHost();
    }

    void onDisconnected()
    {
        finish(closing_ ? QString() : QStringLiteral("printer_closed_connection"));
    }

    // `errorKey` is the translation key of what went wrong, empty when the printer took every
    // byte.
    void finish(const QString &errorKey)
    {
        if (finished_)
            return;
        finished_ = true;
        timer_.stop();
        queueTimer_.stop();
        if (!errorKey.isEmpty())
            socket_.abort();
        // The address as it was typed; the reason in the user's language.
        const QString reason =
            errorKey.isEmpty() ? QString() : QStringLiteral("%1:%2 %3").arg(host_).arg(port_).arg(translated(errorKey));
        auto done = std::move(done_);
        deleteLater();
        if (done)
            done(reason);
    }

    QString host_;
    quint16 port_;
    QByteArray data_;
    NetworkPrintLimits limits_;
    std::function<void(const QString &)> done_;
    QTcpSocket socket_{this};
    QTimer timer_{this};
    QTimer queueTimer_{this};
    qint64 written_ = 0;
    bool closing_ = false;
    bool finished_ = false;
};

} // namespace

void sendToNetworkPrinter(const QString &host, quint16 port, const QByteArray &data, NetworkPrintLimits limits,
                          std::function<void(const QString &error)> done)
{
    auto *print = new NetworkPrint(host, port, data, limits, std::move(done));
    // Started from the event loop, so `done` never runs inside the caller.
    QTimer::singleShot(0, print, [print] { print->start(); });
}

std::optional<quint16> parsePrinterPort(const QString &text)
{
    bool digitsOnly = !text.isEmpty();
    for (QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitsOnly)
        return std::nullopt;
    const std::optional<qint64> value = parseWhole(text);
    if (!value || *value < 1 || *value > 65535)
        return std::nullopt;
    return quint16(*value);
}

} // namespace tolvane
