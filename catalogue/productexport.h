#pragma once

#include "database/records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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

// Every active product in the product file format.
QByteArray productsCsv(AppDatabase &db);

// Builds the file on the database's thread, then writes it here, replacing the earlier file only
// once the new one is written whole; `done` gets the outcome from this thread's event loop.
void exportProductsCsv(AppDatabase &db, std::function<void(const ExportResult &)> done,
                       const QString &path = productsExportPath());

} // namespace tolvane
