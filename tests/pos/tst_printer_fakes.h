#pragma once

#include "platform/printspooler.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

namespace tolvane::test {

// A receipt printer on 127.0.0.1: keeps every byte of each connection until the peer closes it.
class FakePrinter : public QObject
{
public:
    FakePrinter()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                ++connections;
                auto *bytes = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket, [socket, bytes] { bytes->append(socket->readAll()); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket, bytes] {
                    bytes->append(socket->readAll());
                    jobs << *bytes;
                    delete bytes;
                    socket->deleteLater();
                });
            }
        });
    }
    bool listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server_.serverPort(); }
    void close() { server_.close(); }

    int connections = 0;
    QList<QByteArray> jobs;

private:
    QTcpServer server_;
};

// A listening socket on 127.0.0.1 at a free port; `receiveBuffer` (bytes, 0 for the system's
// default) is set before listening, so every accepted connection has it. -1 on failure.
inline int listenOnLoopback(int backlog, int receiveBuffer, quint16 &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0
        || (receiveBuffer > 0 && ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer) != 0)
        || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// A listener on 127.0.0.1 that never accepts: with its queue filled, a new connection waits
// forever; a connection in the queue takes bytes only until the system's buffers are full.
class StallingListener
{
public:
    explicit StallingListener(int backlog) { fd_ = listenOnLoopback(backlog, 0, port_); }
    ~StallingListener()
    {
        for (int fd : fillers_)
            ::close(fd);
        if (fd_ >= 0)
            ::close(fd_);
    }
    quint16 port() const { return port_; }

    // Connections that take the queue's places.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(port_);
            ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
            fillers_ << fd;
        }
    }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    QList<int> fillers_;
};

// A spooler that lists what it is told to and keeps each raw job.
class FakeSpooler : public PrintSpooler
{
public:
    Listing printers() override { return listing; }
    QString printRaw(const QString &printer, const QString &documentName, const QByteArray &data) override
    {
        jobs << Job{printer, documentName, data};
        return answer;
    }
    struct Job
    {
        QString printer;
        QString documentName;
        QByteArray data;
    };
    Listing listing;
    QString answer;
    QList<Job> jobs;
};

} // namespace tolvane::test
