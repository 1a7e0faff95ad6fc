#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tolvane {

// How long a network print may take: the connection, then the sending of every byte.
struct NetworkPrintLimits
{
    int connectMs = 5000;
    int sendMs = 10000;
};

// Sends `data` to a receipt printer at host:port over TCP and closes the connection. `done` runs
// once, on the event loop, with an empty text when every byte went out, else the reason (the
// address and the socket's error, or the time limit that ran out).
void sendToNetworkPrinter(const QString &host, quint16 port, const QByteArray &data, NetworkPrintLimits limits,
                          std::function<void(const QString &error)> done);

// A TCP port: a whole number from 1 to 65535, digits only.
std::optional<quint16> parsePrinterPort(const QString &text);

} // namespace tolvane
