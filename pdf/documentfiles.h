#pragma once

// Where the documents are written and under which names.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tolvane {

// An invoice code made safe for a file name: / \ : * ? " < > | become "_".
QString sanitisedInvoiceCode(const QString &code);

// A list's file: kind + "_" + time + ".pdf"; an invoice's: its sanitised code + "_" + time +
// ".pdf"; the time is `at` as "yyyyMMdd_HHmmss".
QString listFileName(const QString &kind, const QDateTime &at);
QString invoiceFileName(const QString &invoiceCode, const QDateTime &at);

// Writes `bytes` as `fileName` into the kind's folder under Documents/tolvane, creating the
// folders. A name already taken gets "_2", "_3"… before ".pdf": no document is replaced. The
// write goes through a save file, so a failure leaves nothing behind. Gives the path written;
// throws pdf::DocumentError with a message for the user.
QString writeDocumentFile(const QString &kind, const QString &fileName, const QByteArray &bytes);

} // namespace tolvane
