/*
 * Writes the active products to a CSV file. The text is built in full by a database request, and
 * the reply creates the folder, writes the bytes and reports the outcome through the callback.
 * Column names and product fields are listed in two separate functions whose order must match.
 */
#include "catalogue/productexport.h"

#include "app/core/moneytext.h"
#include "catalogue/csv.h"
#include "database/appdatabase.h"
#include "platform/folders.h"
#include "platform/savefile.h"

#include <QFileInfo>

namespace tolvane {

QString productsExportPath()
{
    return folders::appDocuments(QStringLiteral("csv")) + QStringLiteral("/products_export.csv");
}

// The order must follow the heading row in productsCsv, or values land under the wrong names. A
// missing barcode or name becomes an empty field.
QStringList productCsvRow(const Product &p)
{
    return {QString::number(p.id),
            p.barcode.value_or(QString()),
            p.name.value_or(QString()),
            p.description,
            p.image,
            QString::number(p.initQty),
            plainNumber(p.cost),
            plainNumber(p.price),
            QString::number(p.categoryid)};
}

QByteArray productsCsv(AppDatabase &db)
{
    QList<QStringList> rows;
    rows.append({QStringLiteral("id"), QStringLiteral("barcode"), QStringLiteral("name"),
                 QStringLiteral("description"), QStringLiteral("image"), QStringLiteral("initQty"),
                 QStringLiteral("cost"), QStringLiteral("price"), QStringLiteral("categoryid")});
    const std::vector<Product> products = db.activeProducts();
    // One more than the products, for the heading row; with no active product the file holds that
    // row alone.
    rows.reserve(qsizetype(products.size()) + 1);
    for (const Product &p : products)
        rows.append(productCsvRow(p));
    return csv::write(rows);
}

void exportProductsCsv(AppDatabase &db, std::function<void(const ExportResult &)> done, const QString &path)
{
    db.request<QByteArray>(
        productsCsv,
        [done, path](QByteArray &bytes) {
            // The folder comes first because the file cannot be written without it. The first step
            // that fails sets the error and leaves ok false; done is called either way.
            ExportResult result;
            result.path = path;
            const QString folder = QFileInfo(path).absolutePath();
            QString error;
            if (!folders::ensure(folder))
                result.error = QStringLiteral("Cannot create the folder %1").arg(folder);
            else if (!writeWholeFile(path, bytes, {}, &error))
                result.error = error;
            else
                result.ok = true;
            done(result);
        },
        [done, path](const std::exception &e) { done({false, path, QString::fromUtf8(e.what())}); });
}

} // namespace tolvane
