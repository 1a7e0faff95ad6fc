#pragma once

#include "app/core/pagecontroller.h"
#include "catalogue/csv.h"
#include "database/records.h"

#include <QHash>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace tolvane {

class AppDatabase;
class CsvImportJob;
class FileDialogs;

enum class ConflictType { nameExistsBarcodeMismatch, barcodeExistsNameMismatch };
// "ConflictType.nameExistsBarcodeMismatch"
QString conflictTypeText(ConflictType type);

// A data row that clashes with the stored products, found before the import.
struct ImportConflict
{
    int rowIndex = 0;   // among the parsed rows, the header being 0
    QString name;
    ConflictType type = ConflictType::nameExistsBarcodeMismatch;
    std::optional<QString> existingBarcode;
    std::optional<QString> newBarcode;
    std::optional<QString> existingName;
};

// The header row: each known column at its first position.
class CsvHeader
{
public:
    explicit CsvHeader(const csv::Row &row);
    bool has(const QString &column) const { return positions_.contains(column); }
    // A header written with semicolons between its columns reads as one or more cells that
    // hold ";".
    bool semicolons() const { return semicolons_; }
    // The row's cell of `column`; null when the header lacks the column or the row is shorter.
    const csv::Cell *cell(const csv::Row &row, const QString &column) const;

private:
    QHash<QString, int> positions_;
    bool semicolons_ = false;
};

struct ImportCounters
{
    int imported = 0;
    int updated = 0;
    int skipped = 0;
    QStringList errors;
};

// The summary of an import, as its snackbar says it.
QString importSummary(const ImportCounters &counters);

// The largest product file read: its rows take 10 to 110 times its size in memory. A catalogue
// of 50,000 products is about 8 MB.
constexpr qint64 maxProductFileBytes = 16ll * 1024 * 1024;

// The rows of one batch written inside the caller's transaction. Each row is its own savepoint:
// a row that fails is reported and undoes nothing else. `firstRowNumber` is the position of
// rows[0] among the parsed rows (the first data row is 1). A relative picture path is looked
// for in `fileFolder`, the product file's folder.
void importProductCsvBatch(AppDatabase &db, const QList<csv::Row> &rows, int firstRowNumber,
                           const CsvHeader &header, ImportCounters &counters, const QString &fileFolder = {});
ProductsCompanion csvRowToNewProduct(const csv::Row &row, const CsvHeader &header, const QString &name);
ProductsCompanion csvRowToProductUpdate(const csv::Row &row, const CsvHeader &header, const Product &stored);
std::vector<ImportConflict> findImportConflicts(AppDatabase &db, const csv::Table &table);

// How many times a product file has been read in this process: each import reads its file once.
int productFileReads();

// "/importdoc": picks a product file, checks it against the stored products, shows the clashes
// or a preview, and imports it in batches of 50 rows, one transaction each, with a pause between
// batches so the screen keeps drawing. Reading, checking and every batch run on the database's
// thread; the file is read once, by the check, and its rows are what the dialog's import writes.
class ProductImportController : public tolvane::PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    // "", "conflicts", "preview" or "errors": the dialog on view.
    Q_PROPERTY(QString dialogKind READ dialogKind NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    // Lines of the dialog: {"text", "style"} with style "plain", "bold", "warning", "divider".
    Q_PROPERTY(QVariantList dialogLines READ dialogLines NOTIFY dialogChanged)
    Q_PROPERTY(bool dialogWarnings READ dialogWarnings NOTIFY dialogChanged)
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    // Data rows written so far of those the running imports hold.
    Q_PROPERTY(int rowsDone READ rowsDone NOTIFY progressChanged)
    Q_PROPERTY(int rowsToImport READ rowsToImport NOTIFY progressChanged)

public:
    explicit ProductImportController(const Services &services, QObject *parent = nullptr);
    ~ProductImportController() override;

    QString dialogKind() const { return dialogKind_; }
    QString dialogTitle() const { return dialogTitle_; }
    QVariantList dialogLines() const { return dialogLines_; }
    bool dialogWarnings() const { return dialogWarnings_; }
    bool importing() const { return running_ > 0; }
    int rowsDone() const { return rowsDone_; }
    int rowsToImport() const { return rowsToImport_; }
    QString pickedFile() const { return pickedFile_; }

    // The pause after each batch; 0 in tests and benchmarks.
    void setBatchPause(int ms) { pauseMs_ = ms; }

    Q_INVOKABLE void pickProductCsv();
    // Reads and checks the file on the database's thread; the dialog opens (or the snackbar says
    // why not) when it is done.
    void checkProductCsv(const QString &path);
    // The dialog's import button: "Import Valid Rows" or "Import Now" / "Import Anyway".
    Q_INVOKABLE void confirmDialog();
    Q_INVOKABLE void closeDialog();
    // Reads and imports the file; ends with the summary (or the failure) on a snackbar and
    // finished(). The import goes on when the page closes.
    void runProductCsvImport(const QString &path);

    // False, with the snackbar, when the header has no "name".
    bool hasNameColumn(const CsvHeader &header);

signals:
    void dialogChanged();
    void importingChanged();
    void progressChanged();
    // An import ended: the snackbar's title and message.
    void finished(const QString &title, const QString &message);

private:
    friend class CsvImportJob;
    void showCheck(std::shared_ptr<const csv::Table> table, const csv::ReadError &error,
                   const std::vector<ImportConflict> &conflicts);
    // A new import, counted in importing() until it ends.
    CsvImportJob *startImport(const QString &path);
    void importEnded(const QString &title, const QString &message);
    void importProgressed(int done, int total);
    void showImportConflicts(const std::vector<ImportConflict> &conflicts);
    void showImportPreview(const csv::Table &table, const std::vector<ImportConflict> &conflicts);
    void showImportErrors(const QStringList &errors);
    void openDialog(const QString &kind, const QString &title, const QVariantList &lines, bool warnings);

    FileDialogs &dialogs_;
    QString pickedFile_;
    // The rows the last check read, which the dialog's import writes.
    std::shared_ptr<const csv::Table> checked_;
    QString checkedPath_;
    QString dialogKind_;
    QString dialogTitle_;
    QVariantList dialogLines_;
    bool dialogWarnings_ = false;
    int pauseMs_ = 100;
    int running_ = 0;
    int rowsDone_ = 0;
    int rowsToImport_ = 0;
};

} // namespace tolvane
