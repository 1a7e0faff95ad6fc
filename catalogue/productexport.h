#pragma once

#include "database/records.h"

#include <QString>
#include <QStringList>

namespace tolvane {

class AppDatabase;

struct ExportResult
{
    bool ok = false;
    QString path;
    QString error;
};

// <Documents>/tolvane/csv/products_export.csv
QString productsExportPath();

// The nine fields of a product's row: id, barcode, name, description, image, initQty, cost,
// price, categoryid.
QStringList productCsvRow(const Product &product);

// Every active product in the product file format, replacing the earlier file only once the new
// one is written whole.
ExportResult exportProductsCsv(AppDatabase &db, const QString &path = productsExportPath());

} // namespace tolvane
