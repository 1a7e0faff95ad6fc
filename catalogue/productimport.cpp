/*
 * Product import from a CSV file, in two phases. The check reads and parses the file on the
 * database's thread, compares its rows with the stored products and opens a dialog with conflicts,
 * a preview or errors. Confirming hands the same parsed table to a job, which writes it in batches
 * with a pause between them and adds up counters for a closing summary. The table is shared
 * read-only between threads, while dialog and progress state belongs to the controller. A job can
 * outlive the controller, so callbacks go through guarded pointers.
 */
#include "catalogue/productimport.h"

#include "app/core/moneytext.h"
#include "app/core/notifier.h"
#include "app/core/services.h"
#include "catalogue/imagefiles.h"
#include "database/appdatabase.h"
#include "platform/filedialogs.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace tolvane {

namespace {

const QString nameColumn = QStringLiteral("name");
const QString barcodeColumn = QStringLiteral("barcode");
const QString missingNameColumn = QStringLiteral("Missing required column: name");
const QString semicolonHeader =
    QStringLiteral("Columns must be separated by commas (,): this file's header is separated by semicolons (;)");
// Rows written per database request. A table of 121 rows, header included, goes out as rows 1 to
// 50, 51 to 100 and 101 to 120.
constexpr int batchRows = 50;

// Atomic because the reads happen on the database's thread while productFileReads may be called
// from another one.
std::atomic<int> fileReads{0};

// A product file read and parsed; its table is shared, read-only, by the batches that write it.
struct ReadFile
{
    // Null when the file could not be opened, read or parsed; callers test this pointer, and error
    // says why.
    std::shared_ptr<const csv::Table> table;
    csv::ReadError error;
};

ReadFile readProductFile(const QString &path)
{
    // Counted before the open, so an attempt that fails counts too.
    ++fileReads;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, {0, file.errorString()}};
    // The size is checked before readAll, so an oversized file is refused without being loaded
    // into memory. A file of exactly the limit is accepted.
    if (file.size() > maxProductFileBytes)
        return {nullptr, {0, QStringLiteral("The file is larger than %1 MB, the most a product file may be")
                                 .arg(maxProductFileBytes / (1024 * 1024))}};
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when the device fails midway; without this test a
    // cut-off file would be parsed as if it were whole.
    if (file.error() != QFileDevice::NoError)
        return {nullptr, {0, file.errorString()}};
    csv::ReadResult result = csv::read(bytes);
    if (!result.ok())
        return {nullptr, result.error};
    return {std::make_shared<const csv::Table>(std::move(*result.table)), {}};
}

// Lets a file's rows go on the database's thread: freeing a large table takes long enough to be
// seen on the screen.
void releaseRows(AppDatabase &db, std::shared_ptr<const csv::Table> &table)
{
    // The move leaves the caller's pointer null, so a second call does nothing. The rows are freed
    // there only if this was the last reference.
    if (table)
        db.post([rows = std::move(table)]() mutable { rows.reset(); });
}

QString readErrorText(const csv::ReadError &error)
{
    return error.line > 0 ? QStringLiteral("line %1: %2").arg(error.line).arg(error.message) : error.message;
}

// What the check hands back: the file, and its clashes when it has a name column.
struct CheckedFile
{
    ReadFile file;
    std::vector<ImportConflict> conflicts;
};

// One dialog line as a map of text and style, the form in which dialogLines_ holds it.
QVariantMap line(const QString &text, const QString &style = QStringLiteral("plain"))
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("style"), style}};
}

QString inQuotes(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A relative picture path names a file beside the product file (the guide's
// "products/coffee.jpg"): it is stored as that file's full path when the file is there, since a
// relative path names nothing once imported. Any other text is stored as written.
QString pictureBesideFile(const QString &text, const QString &folder)
{
    // Kept as written: an empty text, the no-image marker, a path under "assets/", an absolute
    // path, and any text when the folder is unknown.
    if (folder.isEmpty() || text.isEmpty() || text == images::noImage || text.startsWith(QLatin1String("assets/"))
        || !QDir::isRelativePath(text))
        return text;
    // cleanPath folds ".." parts, so "../pics/tea.png" beside a file in /data/lists becomes
    // /data/pics/tea.png.
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(text));
    return QFileInfo(path).isFile() ? path : text;
}

// The quantity of a row that writes one: a whole number too large for 64 bits fails the row
// rather than being stored as the default.
void checkQuantity(const csv::Row &row, const CsvHeader &header)
{
    // A missing column or a short row gives null and passes, since the row then falls back to the
    // default or the stored quantity. The exception thrown below is caught per row in
    // importProductCsvBatch.
    const csv::Cell *initQty = header.cell(row, QStringLiteral("initQty"));
    if (initQty && csv::integerOutOfRange(initQty->text))
        throw std::runtime_error(QStringLiteral("the quantity %1 does not fit in 64 bits").arg(initQty->text.trimmed()).toStdString());
}

} // namespace

QString conflictTypeText(ConflictType type)
{
    return type == ConflictType::nameExistsBarcodeMismatch ? QStringLiteral("ConflictType.nameExistsBarcodeMismatch")
                                                           : QStringLiteral("ConflictType.barcodeExistsNameMismatch");
}

// Maps each header text to its position, matched exactly as written: no trimming or case folding
// happens here.
CsvHeader::CsvHeader(const csv::Row &row)
{
    for (int i = 0; i < row.cells.size(); ++i) {
        // The first of two columns with the same name wins; a later duplicate is ignored.
        if (!positions_.contains(row.cells.at(i).text))
            positions_.insert(row.cells.at(i).text, i);
        // Remembers a semicolon in any header cell. A header "name;price" parses as one cell, so
        // the name column is not found, and this flag lets the message point at the separator.
        semicolons_ = semicolons_ || row.cells.at(i).text.contains(QLatin1Char(';'));
    }
}

// Null covers two cases: the header lacks the column, or this row is shorter than the header. The
// pointer refers into the row, so the row must outlive it.
const csv::Cell *CsvHeader::cell(const csv::Row &row, const QString &column) const
{
    const auto it = positions_.constFind(column);
    if (it == positions_.constEnd() || *it >= row.cells.size())
        return nullptr;
    return &row.cells.at(*it);
}

QString importSummary(const ImportCounters &c)
{
    QString message = QStringLiteral("Imported %1 new products\nUpdated %2 existing products\nSkipped %3 rows")
                          .arg(c.imported).arg(c.updated).arg(c.skipped);
    // At most five errors are listed. With seven, the first five are shown, followed by "...and 2
    // more".
    if (!c.errors.isEmpty()) {
        message += QStringLiteral("\n\nErrors:\n") + c.errors.mid(0, 5).join(QLatin1Char('\n'));
        if (c.errors.size() > 5)
            message += QStringLiteral("\n...and %1 more").arg(c.errors.size() - 5);
    }
    return message;
}

// Builds the row for a name the database does not have. A column that is absent and a number that
// does not parse are treated alike: both take the default.
ProductsCompanion csvRowToNewProduct(const csv::Row &row, const CsvHeader &header, const QString &name)
{
    const csv::Cell *barcode = header.cell(row, barcodeColumn);
    const csv::Cell *description = header.cell(row, QStringLiteral("description"));
    const csv::Cell *image = header.cell(row, QStringLiteral("image"));
    const csv::Cell *initQty = header.cell(row, QStringLiteral("initQty"));
    const csv::Cell *cost = header.cell(row, QStringLiteral("cost"));
    const csv::Cell *price = header.cell(row, QStringLiteral("price"));
    const csv::Cell *category = header.cell(row, QStringLiteral("categoryid"));
    ProductsCompanion set;
    const QString code = barcode ? barcode->text.trimmed() : QString();
    // A product without a barcode gets its name as the barcode, so a row "Tea" with an empty
    // barcode cell is stored with barcode "Tea".
    set.barcode = code.isEmpty() ? name : code;
    set.name = name;
    set.description = description ? description->text : QString();
    set.image = image ? image->text : QStringLiteral("noimage");
    set.initQty = (initQty ? csv::wholeValue(*initQty) : std::nullopt).value_or(0);
    set.cost = (cost ? csv::decimalValue(*cost) : std::nullopt).value_or(0.0);
    set.price = (price ? csv::decimalValue(*price) : std::nullopt).value_or(0.0);
    // Category 1 is the default when the file gives no usable category number.
    set.categoryid = (category ? csv::wholeValue(*category) : std::nullopt).value_or(1);
    set.roleid = qint64(1);
    set.timestamp = QDateTime::currentDateTime();
    set.active = true;
    return set;
}

// Builds a full replacement for the stored row. Text comes from the file when the cell exists,
// even if that cell is empty, while a number that is absent or does not parse keeps the stored
// value.
ProductsCompanion csvRowToProductUpdate(const csv::Row &row, const CsvHeader &header, const Product &stored)
{
    const csv::Cell *barcode = header.cell(row, barcodeColumn);
    const csv::Cell *description = header.cell(row, QStringLiteral("description"));
    const csv::Cell *image = header.cell(row, QStringLiteral("image"));
    const csv::Cell *initQty = header.cell(row, QStringLiteral("initQty"));
    const csv::Cell *cost = header.cell(row, QStringLiteral("cost"));
    const csv::Cell *price = header.cell(row, QStringLiteral("price"));
    ProductsCompanion set;
    // The stored id ties the update to the existing row; the name stays the stored one, as it is
    // what the row was matched on.
    set.id = stored.id;
    set.name = stored.name;
    set.barcode = barcode ? std::optional<QString>(barcode->text.trimmed()) : stored.barcode;
    set.description = description ? description->text : stored.description;
    set.image = image ? image->text : stored.image;
    set.initQty = (initQty ? csv::wholeValue(*initQty) : std::nullopt).value_or(stored.initQty);
    set.cost = (cost ? csv::decimalValue(*cost) : std::nullopt).value_or(stored.cost);
    set.price = (price ? csv::decimalValue(*price) : std::nullopt).value_or(stored.price);
    // Category and role stay as stored, so a categoryid column in the file affects new products
    // but not existing ones.
    set.categoryid = stored.categoryid;
    set.roleid = stored.roleid;
    set.timestamp = QDateTime::currentDateTime();
    // Set whatever the stored row held, so an updated product ends up active.
    set.active = true;
    return set;
}

// Decides row by row between update, insert and skip. Rows are looked up in the database as they
// are reached, so a row sees what earlier rows wrote: a new name listed twice with the same
// barcode is inserted first and updated second.
void importProductCsvBatch(AppDatabase &db, const QList<csv::Row> &rows, int firstRowNumber,
                           const CsvHeader &header, ImportCounters &counters, const QString &fileFolder)
{
    const bool hasBarcode = header.has(barcodeColumn);
    for (int i = 0; i < rows.size(); ++i) {
        const csv::Row &row = rows.at(i);
        // The number used in error messages is the row's index in the whole table, where the
        // header is 0; the first data row is therefore row 1 and the first of the second batch row
        // 51.
        const int n = firstRowNumber + i;
        // The catch sits outside the row's transaction, so an exception passes through
        // db.transaction before it becomes an error line, and the loop goes on with the next row.
        try {
            db.transaction([&] {
                const csv::Cell *nameCell = header.cell(row, nameColumn);
                if (!nameCell)
                    throw std::runtime_error("the row has no name cell");
                const QString name = nameCell->text.trimmed();
                std::optional<QString> barcode;
                if (hasBarcode) {
                    const csv::Cell *barcodeCell = header.cell(row, barcodeColumn);
                    if (!barcodeCell)
                        throw std::runtime_error("the row has no barcode cell");
                    barcode = barcodeCell->text.trimmed();
                }
                // A blank name is skipped quietly, counted but with no error line.
                if (name.isEmpty()) {
                    ++counters.skipped;
                    return;
                }
                // The name is tested before the barcode: when the name matches one product and the
                // barcode another, the row is judged against the product found by name.
                const std::optional<Product> byName = db.findProductByName(name);
                std::optional<Product> byBarcode;
                if (barcode && !barcode->isEmpty())
                    byBarcode = db.findProductByBarcode(*barcode);
                if (byName) {
                    if (barcode == byName->barcode) {
                        // Checked before the companion is built, because the fallback there would
                        // otherwise hide an oversized number behind the stored quantity.
                        checkQuantity(row, header);
                        ProductsCompanion set = csvRowToProductUpdate(row, header, *byName);
                        // The picture is resolved only when the file supplied one; a path kept
                        // from the stored row must not be read as relative to this file's folder.
                        if (header.cell(row, QStringLiteral("image")))
                            set.image = pictureBesideFile(set.image.value().value_or(QString()), fileFolder);
                        db.updateProduct(set);
                        ++counters.updated;
                    } else {
                        counters.errors << QStringLiteral("Row %1: Name %2 exists with different barcode").arg(n).arg(inQuotes(name));
                        ++counters.skipped;
                    }
                } else if (byBarcode) {
                    // A new name with a barcode already in use is refused with an error naming the
                    // owner, instead of inserting a second product with that barcode.
                    counters.errors << QStringLiteral("Row %1: Barcode %2 belongs to %3")
                                           .arg(n).arg(inQuotes(*barcode), inQuotes(byBarcode->name.value_or(QString())));
                    ++counters.skipped;
                } else {
                    checkQuantity(row, header);
                    ProductsCompanion set = csvRowToNewProduct(row, header, name);
                    set.image = pictureBesideFile(set.image.value().value_or(QString()), fileFolder);
                    db.insertProduct(set);
                    ++counters.imported;
                }
            });
        } catch (const std::exception &error) {
            counters.errors << QStringLiteral("Error processing row: Row %1: %2").arg(n).arg(QString::fromUtf8(error.what()));
        }
    }
}

int productFileReads()
{
    return fileReads;
}

// Finds the clashes without writing anything. Rows are compared with the stored products, not with
// each other, and rows without a name are passed over. Confirming a file with conflicts still runs
// the import, which skips the clashing rows and reports them.
std::vector<ImportConflict> findImportConflicts(AppDatabase &db, const csv::Table &table)
{
    std::vector<ImportConflict> conflicts;
    if (table.rows.isEmpty())
        return conflicts;
    const CsvHeader header(table.rows.first());
    const bool hasBarcode = header.has(barcodeColumn);
    // Starts at 1 because row 0 is the header; the index is stored as the conflict's rowIndex.
    for (int i = 1; i < table.rows.size(); ++i) {
        const csv::Row &row = table.rows.at(i);
        const csv::Cell *nameCell = header.cell(row, nameColumn);
        if (!nameCell || nameCell->text.trimmed().isEmpty())
            continue;
        const QString name = nameCell->text.trimmed();
        std::optional<QString> barcode;
        if (const csv::Cell *b = header.cell(row, barcodeColumn))
            barcode = b->text.trimmed();
        const std::optional<Product> stored = db.findProductByName(name);
        if (!stored) {
            if (hasBarcode && barcode && !barcode->isEmpty()) {
                const std::optional<Product> owner = db.findProductByBarcode(*barcode);
                // Name and barcode lookups are separate queries, so the owner's name is compared
                // again before a clash is recorded.
                if (owner && owner->name != name)
                    conflicts.push_back({i, name, ConflictType::barcodeExistsNameMismatch, std::nullopt, barcode, owner->name});
            }
        } else if (hasBarcode && barcode && stored->barcode && *stored->barcode != *barcode) {
            conflicts.push_back({i, name, ConflictType::nameExistsBarcodeMismatch, stored->barcode, barcode, std::nullopt});
        }
    }
    return conflicts;
}

// --- the import job ------------------------------------------------------------------------------

// One import in progress. It lives on its own (the page may close) and deletes itself at the
// end; it reports to the controller only while that still exists. Reading and every batch run on
// the database's thread; the pause between batches is a timer here, so this thread never waits.
class CsvImportJob : public QObject
{
public:
    // Keeps the file's folder rather than its path, as that is what relative picture paths are
    // resolved against.
    CsvImportJob(AppDatabase &db, Notifier *notifier, ProductImportController *owner, int pauseMs, const QString &path)
        : db_(db), notifier_(notifier), owner_(owner), pauseMs_(pauseMs), folder_(QFileInfo(path).absolutePath())
    {
    }

    void read(const QString &path)
    {
        // The job may be destroyed while the request is running, so the callbacks hold a guarded
        // pointer and do nothing once it is gone.
        QPointer<CsvImportJob> self(this);
        db_.request<ReadFile>(
            [path](AppDatabase &) { return readProductFile(path); },
            [self](ReadFile &file) {
                if (!self)
                    return;
                if (!file.table)
                    self->fail(readErrorText(file.error));
                else
                    self->begin(std::move(file.table));
            },
            [self](const std::exception &error) {
                if (self)
                    self->fail(QString::fromUtf8(error.what()));
            });
    }

    // Entry point for a table already parsed, used both after read and directly with the checked
    // rows. Either the first batch starts here or the job ends.
    void begin(std::shared_ptr<const csv::Table> table)
    {
        table_ = std::move(table);
        // A header alone has nothing to import: the job ends with empty title and message, and no
        // snackbar is shown. The test also has to precede the use of the first row below.
        if (table_->rows.size() < 2) {
            end(QString(), QString());
            return;
        }
        header_.emplace(table_->rows.first());
        if (!header_->has(nameColumn)) {
            snackbar(QStringLiteral("Error"), header_->semicolons() ? semicolonHeader : missingNameColumn);
            snackbar(QStringLiteral("Error"), QStringLiteral("Invalid CSV format"));
            end(QStringLiteral("Error"), QStringLiteral("Invalid CSV format"));
            return;
        }
        // Adds this file's data rows, without the header, to the shared total before any are done.
        progress(0, int(table_->rows.size()) - 1);
        step();
    }

private:
    // The next batch, or the summary once every row has been through one.
    void step()
    {
        const int total = int(table_->rows.size());
        if (start_ >= total) {
            finish(QStringLiteral("Import Complete"), importSummary(counters_));
            return;
        }
        // The batch is the half-open range from first to end: first 101 and end 121 cover the last
        // 20 rows of a 121-row table.
        const int first = start_;
        const int end = std::min(start_ + batchRows, total);
        QPointer<CsvImportJob> self(this);
        db_.request<ImportCounters>(
            [table = table_, header = *header_, first, end, folder = folder_](AppDatabase &db) {
                // Each batch counts into its own counters, which reach the job's totals only
                // through batchWritten, so a batch that fails as a whole adds nothing to them.
                ImportCounters batch;
                db.transaction([&] { importProductCsvBatch(db, table->rows.mid(first, end - first), first, header, batch, folder); });
                return batch;
            },
            [self, end](ImportCounters &batch) {
                if (self)
                    self->batchWritten(batch, end);
            },
            [self](const std::exception &error) {
                if (!self)
                    return;
                // written_ covers the batches that completed before this one. The job stops here,
                // and later batches are not tried.
                self->finish(QStringLiteral("Error"), QStringLiteral("Failed to import products: %1. Rows written before the failure: %2")
                                                          .arg(QString::fromUtf8(error.what())).arg(self->written_));
            });
    }

    void batchWritten(const ImportCounters &batch, int end)
    {
        counters_.imported += batch.imported;
        counters_.updated += batch.updated;
        counters_.skipped += batch.skipped;
        counters_.errors += batch.errors;
        written_ += batch.imported + batch.updated;
        // Must come before start_ moves on, as the size of the batch is the difference between the
        // two. Skipped and failed rows count as done as well.
        progress(end - start_, 0);
        start_ = end;
        // The job is the timer's context object, so the pending step is dropped if the job is
        // destroyed during the pause.
        QTimer::singleShot(pauseMs_, this, [this] { step(); });
    }

    // A file that could not be read: nothing was written.
    void fail(const QString &message)
    {
        const QString text = QStringLiteral("Failed to import products: ") + message;
        snackbar(QStringLiteral("Error"), text);
        end(QStringLiteral("Error"), text);
    }

    // The outcome of the batches, on the notifier's snackbar whether the page is open or not.
    void finish(const QString &title, const QString &message)
    {
        if (notifier_)
            notifier_->show(title, message);
        end(title, message);
    }

    // Goes through the page while it exists and falls back to the notifier after it has closed.
    void snackbar(const QString &title, const QString &message)
    {
        if (owner_)
            owner_->showKey(title, message);
        else if (notifier_)
            notifier_->show(title, message);
    }

    // Rows written and rows to write, added to the controller's count of all running imports.
    void progress(int done, int total)
    {
        // The job keeps its own share of the counts so that end can take exactly that much back
        // from the controller.
        done_ += done;
        total_ += total;
        if (owner_)
            owner_->importProgressed(done, total);
    }

    // The single way out of a job: it gives up the rows, withdraws its counts, tells the
    // controller and schedules its own deletion. Nothing may start another step after it.
    void end(const QString &title, const QString &message)
    {
        releaseRows(db_, table_);
        // The rows this import will not write leave the count.
        progress(-done_, -total_);
        if (owner_)
            owner_->importEnded(title, message);
        deleteLater();
    }

    AppDatabase &db_;
    Notifier *notifier_;
    QPointer<ProductImportController> owner_;
    int pauseMs_;
    std::shared_ptr<const csv::Table> table_;
    std::optional<CsvHeader> header_;
    ImportCounters counters_;
    QString folder_;
    // The next row to write; 1 because row 0 is the header.
    int start_ = 1;
    int written_ = 0;
    int done_ = 0;
    int total_ = 0;
};

// --- controller --------------------------------------------------------------------------------

ProductImportController::ProductImportController(const Services &services, QObject *parent)
    : PageController(services, parent), dialogs_(services.need<FileDialogs>())
{
}

bool ProductImportController::hasNameColumn(const CsvHeader &header)
{
    if (header.has(nameColumn))
        return true;
    showKey(QStringLiteral("Error"), header.semicolons() ? semicolonHeader : missingNameColumn);
    return false;
}

void ProductImportController::pickProductCsv()
{
    QPointer<ProductImportController> self(this);
    // The page may be closed while the file dialog is open, and a cancelled dialog gives no path;
    // in both cases nothing changes.
    dialogs_.pickFileToOpen(QStringLiteral("CSV"), {QStringLiteral("csv")}, [self](const std::optional<QString> &path) {
        if (!self || !path)
            return;
        self->pickedFile_ = *path;
        self->checkProductCsv(*path);
    });
}

// The checked rows go with the controller, here: the database may already be gone when a page
// is released at the end.
ProductImportController::~ProductImportController() = default;

void ProductImportController::checkProductCsv(const QString &path)
{
    // Drops the rows of an earlier check first, so confirming while the new check runs cannot
    // import the previous file.
    releaseRows(db_, checked_);
    QPointer<ProductImportController> self(this);
    startLoad<CheckedFile>(
        [path](AppDatabase &db) {
            // Reading and comparing happen in one request on the database's thread. The comparison
            // runs only for a file with a name column, because without it no row can be matched.
            CheckedFile checked{readProductFile(path), {}};
            if (checked.file.table && CsvHeader(checked.file.table->rows.first()).has(nameColumn))
                checked.conflicts = findImportConflicts(db, *checked.file.table);
            return checked;
        },
        [self, path](CheckedFile &checked) {
            self->checkedPath_ = path;
            self->showCheck(std::move(checked.file.table), checked.file.error, checked.conflicts);
        },
        [self](const std::exception &error) {
            qWarning().noquote() << "Error checking the product file:" << error.what();
            self->setStatus(St::failure);
            self->showError(error);
        });
}

void ProductImportController::showCheck(std::shared_ptr<const csv::Table> table, const csv::ReadError &error,
                                        const std::vector<ImportConflict> &conflicts)
{
    // No table means the file was not read: a parse error with a line number opens the errors
    // dialog, and any other failure goes to a message.
    if (!table) {
        setStatus(St::failure);
        if (error.line > 0)
            showImportErrors({QStringLiteral("Line %1: %2").arg(error.line).arg(error.message)});
        else
            showKey(QStringLiteral("Error"), error.message);
        return;
    }
    setStatus(St::success);
    // The rows are kept until the dialog is confirmed or another file is checked.
    checked_ = std::move(table);
    const CsvHeader header(checked_->rows.first());
    if (!hasNameColumn(header)) {
        // Without a name column the rows are let go, which leaves checked_ null and so gives
        // confirmDialog nothing to import.
        releaseRows(db_, checked_);
        showImportErrors({header.semicolons() ? semicolonHeader : QStringLiteral("Missing required columns")});
        return;
    }
    if (!conflicts.empty())
        showImportConflicts(conflicts);
    else
        showImportPreview(*checked_, conflicts);
}

void ProductImportController::openDialog(const QString &kind, const QString &title, const QVariantList &lines,
                                         bool warnings)
{
    dialogKind_ = kind;
    dialogTitle_ = title;
    dialogLines_ = lines;
    dialogWarnings_ = warnings;
    emit dialogChanged();
}

void ProductImportController::closeDialog()
{
    // An empty kind stands for no dialog.
    openDialog(QString(), QString(), {}, false);
}

void ProductImportController::showImportConflicts(const std::vector<ImportConflict> &conflicts)
{
    QVariantList lines;
    for (const ImportConflict &c : conflicts) {
        lines << line(QStringLiteral("Row %1: %2").arg(c.rowIndex + 1).arg(c.name), QStringLiteral("bold"));
        if (c.type == ConflictType::nameExistsBarcodeMismatch)
            lines << line(QStringLiteral("• Barcode mismatch (Existing: %1 ≠ New: %2)")
                              .arg(c.existingBarcode.value_or(QString()), c.newBarcode.value_or(QString())));
        else
            lines << line(QStringLiteral("• Barcode belongs to: ") + c.existingName.value_or(QString()));
        lines << line(QString(), QStringLiteral("divider"));
    }
    openDialog(QStringLiteral("conflicts"), QStringLiteral("Import Conflicts Found"), lines, false);
}

void ProductImportController::showImportPreview(const csv::Table &table, const std::vector<ImportConflict> &conflicts)
{
    const CsvHeader header(table.rows.first());
    const int dataRows = int(table.rows.size()) - 1;
    QVariantList lines;
    lines << line(QStringLiteral("Found %1 products").arg(dataRows));
    lines << line(QString(), QStringLiteral("spacer"));
    lines << line(QStringLiteral("Sample data:"), QStringLiteral("bold"));
    // Shows up to three data rows; a file with five lists rows 1 to 3 and then "...and 2 more".
    for (int i = 1; i <= std::min(3, dataRows); ++i) {
        const csv::Row &row = table.rows.at(i);
        const csv::Cell *name = header.cell(row, nameColumn);
        const csv::Cell *price = header.cell(row, QStringLiteral("price"));
        // The name and the price as runs of their own: an Arabic name stays before its price.
        lines << line(isolated(name ? name->text.trimmed() : QStringLiteral("(no name column)")) + QStringLiteral(" - Price: ")
                      + isolated(price ? csv::valueText(*price).trimmed() : QStringLiteral("(no price column)")));
    }
    if (dataRows > 3)
        lines << line(QStringLiteral("...and %1 more").arg(dataRows - 3));
    if (!conflicts.empty()) {
        lines << line(QString(), QStringLiteral("spacer"));
        lines << line(QStringLiteral("Potential issues:"), QStringLiteral("warning"));
        for (size_t i = 0; i < std::min<size_t>(3, conflicts.size()); ++i) {
            const ImportConflict &c = conflicts[i];
            if (c.type == ConflictType::barcodeExistsNameMismatch)
                lines << line(QStringLiteral("• Row %1: Barcode '%2' belongs to '%3'")
                                  .arg(c.rowIndex).arg(c.newBarcode.value_or(QString()), c.existingName.value_or(QString())));
            else
                lines << line(QStringLiteral("• Row %1: '%2' exists with different barcode").arg(c.rowIndex).arg(c.name));
        }
        if (conflicts.size() > 3)
            lines << line(QStringLiteral("...and %1 more issues").arg(conflicts.size() - 3));
    }
    openDialog(QStringLiteral("preview"), conflicts.empty() ? QStringLiteral("Confirm Import") : QStringLiteral("Import Warnings"),
               lines, !conflicts.empty());
}

void ProductImportController::showImportErrors(const QStringList &errors)
{
    QVariantList lines;
    for (const QString &e : errors)
        lines << line(QStringLiteral("• ") + e);
    openDialog(QStringLiteral("errors"), QStringLiteral("Import Errors"), lines, false);
}

void ProductImportController::confirmDialog()
{
    // Copied first because closeDialog clears it. The errors dialog is merely closed, and moving
    // checked_ into the job means a second confirm starts nothing.
    const QString kind = dialogKind_;
    closeDialog();
    // The rows the check read: the file is not read again.
    if ((kind == QLatin1String("conflicts") || kind == QLatin1String("preview")) && checked_)
        startImport(checkedPath_)->begin(std::move(checked_));
}

// Imports straight from a path, with no check or dialog beforehand; the job reads the file itself.
void ProductImportController::runProductCsvImport(const QString &path)
{
    startImport(path)->read(path);
}

CsvImportJob *ProductImportController::startImport(const QString &path)
{
    // Several imports may run at once, so this is a count; importEnded takes one off for each job.
    ++running_;
    emit importingChanged();
    auto *job = new CsvImportJob(db_, &notifier_, this, pauseMs_, path);
    // The job belongs to the database's lifetime object rather than to this controller, so closing
    // the page does not destroy a running import.
    job->setParent(&db_.lifetime());
    return job;
}

void ProductImportController::importProgressed(int done, int total)
{
    // The arguments are changes, not totals, and turn negative when a job ends. A job that fails
    // after 50 of 120 rows takes back 50 and 120, leaving the figures of the other imports.
    rowsDone_ += done;
    rowsToImport_ += total;
    emit progressChanged();
}

void ProductImportController::importEnded(const QString &title, const QString &message)
{
    --running_;
    emit importingChanged();
    emit finished(title, message);
}

} // namespace tolvane
