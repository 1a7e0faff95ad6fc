/*
 * Turns a document's kind or invoice code and a time into a file name, and writes finished bytes
 * to disk under it. Both name functions share one pattern, an invoice's code standing where a list
 * has its kind. Writing makes the folder first, then looks for a free name, and reports a failed
 * folder or write as a DocumentError.
 */
#include "pdf/documentfiles.h"

#include "app/core/moneytext.h"
#include "pdf/pdfwriter.h"
#include "platform/folders.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane {

// One character replaces one, so the length stays: "A/12:3" gives "A_12_3".
QString sanitisedInvoiceCode(const QString &code)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString safe = code;
    for (QChar &c : safe) {
        if (unsafe.contains(c))
            c = QLatin1Char('_');
    }
    return safe;
}

QString listFileName(const QString &kind, const QDateTime &at)
{
    return kind + QLatin1Char('_') + formatDate(at, QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".pdf");
}

QString invoiceFileName(const QString &invoiceCode, const QDateTime &at)
{
    return listFileName(sanitisedInvoiceCode(invoiceCode), at);
}

namespace {

// `fileName` in `folder`, or the first of name_2.pdf, name_3.pdf… that is free.
QString freePath(const QDir &folder, const QString &fileName)
{
    QString path = folder.filePath(fileName);
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString suffix = QFileInfo(fileName).suffix();
    // With a.pdf and a_2.pdf present, n = 2 is refused and n = 3 gives a_3.pdf.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(base + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + suffix);
    return path;
}

} // namespace

QString writeDocumentFile(const QString &kind, const QString &fileName, const QByteArray &bytes)
{
    const QString folderPath = folders::appDocuments(kind);
    // The folder is tested as well, since a plain file of that name could not hold the document.
    if (!folders::ensure(folderPath) || !QFileInfo(folderPath).isDir())
        throw pdf::DocumentError(QStringLiteral("The folder cannot be created: ") + folderPath);
    const QString path = freePath(QDir(folderPath), fileName);
    QString reason;
    if (!writeWholeFile(path, bytes, {}, &reason))
        throw pdf::DocumentError(QStringLiteral("The file cannot be written: ") + path + QStringLiteral(" (") + reason
                                 + QLatin1Char(')'));
    return path;
}

} // namespace tolvane
