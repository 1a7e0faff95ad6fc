#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tolvane {

// How long a network print may take: the connection, then the sending of every byte until the
// printer has taken it.
struct NetworkPrintLimits
{
    int connectMs = 5000;
    int sendMs = 10000;
};

// Sends `data` to a receipt printer at host:port over TCP and closes the connection. `done` runs
// once, on the event loop, with an empty text when the printer took every byte (where the system
// can tell; elsewhere when every byte went out), else the reason: the address as given and, in
// the user's language, the socket's error, a printer that closed or reset the connection first,
// or the time limit that ran out.
// Nothing waits on the caller's thread: the send lives on the event loop until `done`.
void sendToNetworkPrinter(const QString &host, quint16 port, const QByteArray &data, NetworkPrintLimits limits,
                          std::function<void(const QString &error)> done);

// A TCP port: a whole number from 1 to 65535, digits only.
std::optional<quint16> parsePrinterPort(const QString &text);

} // namespace tolvane
