#include "catalogue/zipimport.h"

#include "app/core/notifier.h"
#include "app/core/services.h"
#include "catalogue/imagefiles.h"
#include "database/appdatabase.h"
#include "platform/filedialogs.h"
#include "platform/folders.h"
#include "platform/savefile.h"

#include <nlohmann/json.hpp>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace tolvane {

using json = nlohmann::json;

QString safeArchivePath(const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':'))
        || path.startsWith(QLatin1Char('/')))
        return {};
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String("..")
        || clean.startsWith(QLatin1String("../")) || clean.startsWith(QLatin1Char('/')))
        return {};
    return clean;
}

namespace {

class ImportFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An archive bomb or a broken archive: refused before any product is read.
class ArchiveRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

std::string text(const QString &s) { return s.toStdString(); }

// Unpacks every usable file entry of `archive` into `folder`, entry by entry.
void unpack(const QString &archive, const QString &folder, const ZipLimits &limits)
{
    QuaZip zip(archive);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdUnzip))
        throw ImportFailure("The archive cannot be read");
    if (zip.getEntriesCount() > limits.maxEntries)
        throw ArchiveRefused("The archive holds too many entries");
    qint64 total = 0;
    char buffer[64 * 1024];
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw ImportFailure("An entry of the archive cannot be read");
        if (info.name.endsWith(QLatin1Char('/')) || info.isSymbolicLink())
            continue;
        const QString relative = safeArchivePath(info.name);
        if (relative.isEmpty()) {
            qWarning().noquote() << "Archive entry passed over:" << info.name;
            continue;
        }
        const QString target = folder + QLatin1Char('/') + relative;
        if (!folders::ensure(QFileInfo(target).absolutePath()))
            throw ImportFailure("The temporary folder cannot be written");
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            throw ImportFailure("An entry of the archive cannot be unpacked");
        // Each entry is written whole or not at all: a refusal or a damaged entry thrown from
        // inside leaves nothing behind.
        const bool written = writeWholeFileFrom(target, [&](QFileDevice &out) {
            qint64 entryBytes = 0;
            for (;;) {
                const qint64 n = entry.read(buffer, sizeof buffer);
                if (n < 0)
                    throw ImportFailure("An entry of the archive cannot be unpacked");
                if (n == 0)
                    break;
                entryBytes += n;
                total += n;
                if (entryBytes > limits.maxEntryBytes || total > limits.maxTotalBytes)
                    throw ArchiveRefused("The archive unpacks to more than this device accepts");
                if (out.write(buffer, n) != n)
                    return false;
            }
            entry.close();
            if (entry.getZipError() != 0)
                throw ImportFailure("An entry of the archive is damaged");
            return true;
        });
        if (!written)
            throw ImportFailure("The temporary folder cannot be written");
    }
    if (zip.getZipError() != 0)
        throw ImportFailure("The archive cannot be read");
}

// Members, each absent, null or of its type; another type fails the product.
std::optional<QString> optionalText(const json &product, const char *key)
{
    const auto it = product.find(key);
    if (it == product.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> optionalWhole(const json &product, const char *key)
{
    const auto it = product.find(key);
    if (it == product.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    return it->get<qint64>();
}

std::optional<double> optionalNumber(const json &product, const char *key)
{
    const auto it = product.find(key);
    if (it == product.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number())
        throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    return it->get<double>();
}

std::optional<bool> optionalFlag(const json &product, const char *key)
{
    const auto it = product.find(key);
    if (it == product.end() || it->is_null())
        return std::nullopt;
    if (!it->is_boolean())
        throw std::runtime_error(std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

bool copyFile(const QString &source, const QString &target)
{
    if (!folders::ensure(QFileInfo(target).absolutePath()))
        return false;
    return copyWholeFile(source, target);
}

QString listOf(const QStringList &names)
{
    return names.mid(0, 5).join(QLatin1Char('\n'));
}

void removeFolder(const QString &folder)
{
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        qDebug().noquote() << "No se pudo borrar el directorio temporal: " + folder;
}

// The products of an unpacked archive, or why there are none.
struct Unpacked
{
    std::shared_ptr<const json> products;
    QString error;
};

// Unpacks `archive` into `temp` and reads its products.json. A refused archive leaves no folder
// behind.
Unpacked unpackProducts(const QString &archive, const QString &temp, const ZipLimits &limits, const QString &notFound)
{
    try {
        if (!folders::ensure(temp))
            throw ImportFailure("The temporary folder cannot be made");
        unpack(archive, temp, limits);
        const QString productsFile = temp + QStringLiteral("/products.json");
        if (!QFileInfo(productsFile).isFile() || QFileInfo(productsFile).isSymLink())
            throw ImportFailure(text(notFound));
        QFile file(productsFile);
        if (!file.open(QIODevice::ReadOnly))
            throw ImportFailure(text(file.errorString()));
        const QByteArray bytes = file.readAll();
        json document;
        try {
            document = json::parse(bytes.constBegin(), bytes.constEnd());
        } catch (const json::exception &error) {
            throw ImportFailure(std::string("products.json is not JSON: ") + error.what());
        }
        if (!document.is_object() || !document.contains("products") || !document["products"].is_array())
            throw ImportFailure("products.json holds no \"products\" list");
        return {std::make_shared<const json>(std::move(document["products"])), {}};
    } catch (const ArchiveRefused &error) {
        removeFolder(temp);
        return {nullptr, QString::fromUtf8(error.what())};
    } catch (const std::exception &error) {
        return {nullptr, QString::fromUtf8(error.what())};
    }
}

// Where an import's files go, known before its work leaves the UI thread.
struct ImportFolders
{
    QString temp;
    QString images;
};

// What handling a run of products did, in their order.
struct Handled
{
    size_t next = 0;                    // the first product not handled
    std::optional<Product> question;    // the stored product of that one's name: ask
    QString questionName;
    QStringList inserted, updated, skipped, errors;
};

// The modify question's answer about products[from].
struct Answer
{
    Product stored;
    bool modify = false;
};

// Products handled by one request: the others waiting for the database get their turn between.
constexpr int productsPerRequest = 50;

// The picture a product names: its source in the temporary folder and its place in
// products_images, or nothing when the value is absent, refused or not in the archive.
struct Picture
{
    QString source;
    QString destination;
};

std::optional<Picture> pictureOf(const json &product, const ImportFolders &at)
{
    const std::optional<QString> image = optionalText(product, "image");
    if (!image)
        return std::nullopt;
    const QString relative = safeArchivePath(*image);
    if (relative.isEmpty())
        return std::nullopt;
    const QString source = at.temp + QLatin1Char('/') + relative;
    const QFileInfo info(source);
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    return Picture{source, at.images + QLatin1Char('/') + relative};
}

void copyPicture(const std::optional<Picture> &picture, const QString &name, Handled &handled)
{
    if (picture && !copyFile(picture->source, picture->destination))
        handled.errors << QStringLiteral("Error con producto %1: the picture could not be copied").arg(name);
}

void insertNew(AppDatabase &db, const json &product, const QString &name, const ImportFolders &at, Handled &handled)
{
    const auto picture = pictureOf(product, at);
    ProductsCompanion set;
    set.name = name;
    set.barcode = optionalText(product, "barcode").value_or(name);
    set.description = optionalText(product, "description").value_or(QString());
    set.image = picture ? picture->destination : images::placeholder;
    set.initQty = optionalWhole(product, "initQty").value_or(0);
    set.cost = optionalNumber(product, "cost").value_or(0.0);
    set.price = optionalNumber(product, "price").value_or(0.0);
    set.categoryid = optionalWhole(product, "categoryid").value_or(1);
    set.active = optionalFlag(product, "active").value_or(true);
    set.roleid = qint64(1);
    set.timestamp = QDateTime::currentDateTime();
    db.insertProduct(set);
    handled.inserted << name;
    copyPicture(picture, name, handled);
}

void modifyStored(AppDatabase &db, const json &product, const Product &stored, const ImportFolders &at, Handled &handled)
{
    const auto picture = pictureOf(product, at);
    ProductsCompanion set;
    set.id = stored.id;
    set.name = stored.name;
    const auto barcode = optionalText(product, "barcode");
    set.barcode = barcode ? barcode : stored.barcode;
    set.description = optionalText(product, "description").value_or(stored.description);
    set.image = picture ? picture->destination : stored.image;
    set.initQty = optionalWhole(product, "initQty").value_or(stored.initQty);
    set.cost = optionalNumber(product, "cost").value_or(stored.cost);
    set.price = optionalNumber(product, "price").value_or(stored.price);
    set.categoryid = optionalWhole(product, "categoryid").value_or(stored.categoryid);
    set.active = optionalFlag(product, "active").value_or(true);
    set.roleid = qint64(1);
    set.timestamp = QDateTime::currentDateTime();
    db.updateProduct(set);
    handled.updated << stored.name.value_or(QString());
    copyPicture(picture, stored.name.value_or(QString()), handled);
}

// On the database's thread: the answered product first, then new products from there on until
// one has a stored name (`ask`: the question goes back; otherwise it is skipped) or the run's
// share is done.
Handled handleProducts(AppDatabase &db, const json &products, size_t from, const std::optional<Answer> &answer,
                       bool ask, const ImportFolders &at)
{
    Handled handled;
    size_t i = from;
    if (answer) {
        const QString name = answer->stored.name.value_or(QString());
        if (!answer->modify) {
            handled.skipped << name;
        } else {
            try {
                modifyStored(db, products[i], answer->stored, at, handled);
            } catch (const std::exception &error) {
                handled.errors << QStringLiteral("Error con producto %1: %2").arg(name, QString::fromUtf8(error.what()));
                handled.skipped << name;
            }
        }
        ++i;
    }
    for (int n = 0; i < products.size() && n < productsPerRequest; ++n, ++i) {
        const json &product = products[i];
        QString shownName = QStringLiteral("desconocido");
        try {
            if (!product.is_object())
                throw std::runtime_error("the product is not an object");
            const auto nameIt = product.find("name");
            if (nameIt != product.end() && nameIt->is_string())
                shownName = QString::fromStdString(nameIt->get<std::string>());
            const std::optional<QString> name = optionalText(product, "name");
            if (!name)
                throw std::runtime_error("the product has no name");
            const std::optional<Product> stored = db.findProductByName(*name);
            if (stored) {
                if (ask) {
                    handled.question = stored;
                    handled.questionName = *name;
                    break;
                }
                handled.skipped << *name;
                continue;
            }
            insertNew(db, product, *name, at, handled);
        } catch (const std::exception &error) {
            handled.errors << QStringLiteral("Error con producto %1: %2").arg(shownName, QString::fromUtf8(error.what()));
            handled.skipped << shownName;
        }
    }
    handled.next = i;
    return handled;
}

} // namespace

// One import from the file choice to the report; it asks the controller while that exists, and
// takes "skip" for every question once it is gone. Unpacking and the products' reads and writes
// run on the database's thread, in the archive's order; the questions are asked here.
class ZipImportRun : public QObject
{
public:
    ZipImportRun(AppDatabase &db, Notifier *notifier, ProductZipImportController *owner, ZipLimits limits)
        : db_(db), notifier_(notifier), owner_(owner), limits_(limits)
    {
    }

    void start(const QString &archive)
    {
        at_.temp = folders::appDocuments(QStringLiteral("import")) + QStringLiteral("/import_")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        at_.images = images::productImagesFolder();
        const QString notFound = translated(QStringLiteral("products_file_not_found"));
        QPointer<ZipImportRun> self(this);
        db_.request<Unpacked>(
            [archive, temp = at_.temp, limits = limits_, notFound](AppDatabase &) {
                return unpackProducts(archive, temp, limits, notFound);
            },
            [self](Unpacked &unpacked) {
                if (!self)
                    return;
                if (!unpacked.products) {
                    self->fail(unpacked.error);
                    return;
                }
                self->products_ = std::move(unpacked.products);
                self->next(std::nullopt);
            },
            [self](const std::exception &error) {
                if (self)
                    self->fail(QString::fromUtf8(error.what()));
            });
    }

    void ownerGone() { owner_ = nullptr; }

private:
    // Handles the products from `index_` on, `answer` being the one to products[index_].
    void next(std::optional<Answer> answer)
    {
        QPointer<ZipImportRun> self(this);
        db_.request<Handled>(
            [products = products_, from = index_, answer = std::move(answer), ask = bool(owner_), at = at_](AppDatabase &db) {
                return handleProducts(db, *products, from, answer, ask, at);
            },
            [self](Handled &handled) {
                if (self)
                    self->handled(handled);
            },
            [self](const std::exception &error) {
                if (self)
                    self->fail(QString::fromUtf8(error.what()));
            });
    }

    void handled(Handled &handled)
    {
        inserted_ += handled.inserted;
        updated_ += handled.updated;
        skipped_ += handled.skipped;
        errors_ += handled.errors;
        index_ = handled.next;
        if (handled.question) {
            if (!owner_) {
                skipped_ << handled.questionName;
                ++index_;
                next(std::nullopt);
                return;
            }
            QPointer<ZipImportRun> self(this);
            owner_->askModifyExistingProduct(handled.questionName, [self, kept = *handled.question](bool modify) {
                if (self)
                    self->next(Answer{kept, modify});
            });
            return;
        }
        if (index_ < products_->size())
            next(std::nullopt);
        else
            finish();
    }

    void finish()
    {
        const auto heading = [](const char *key) { return translated(QString::fromLatin1(key)); };
        QString report;
        report += QStringLiteral("🟢 %1: %2\n").arg(heading("inserted")).arg(inserted_.size());
        report += QStringLiteral("🟡 %1: %2\n").arg(heading("updated")).arg(updated_.size());
        report += QStringLiteral("⏭️ %1: %2\n").arg(heading("skipped")).arg(skipped_.size());
        report += QStringLiteral("❌ %1: %2\n").arg(heading("errors")).arg(errors_.size());
        report += QStringLiteral("\n%1:\n%2\n").arg(heading("inserted"), listOf(inserted_));
        report += QStringLiteral("\n%1:\n%2\n").arg(heading("updated"), listOf(updated_));
        report += QStringLiteral("\n%1:\n%2\n").arg(heading("skipped"), listOf(skipped_));
        report += QStringLiteral("\n%1:\n%2\n").arg(heading("errors"), listOf(errors_));
        // The temporary folder goes before the report is shown.
        QPointer<ZipImportRun> self(this);
        const auto ended = [self, report] {
            if (self)
                self->ended(report, QString());
        };
        db_.request<bool>(
            [temp = at_.temp](AppDatabase &) {
                removeFolder(temp);
                return true;
            },
            [ended](bool &) { ended(); }, [ended](const std::exception &) { ended(); });
    }

    void fail(const QString &error)
    {
        qWarning().noquote() << error;
        if (notifier_)
            notifier_->show(QStringLiteral("Error"), error);
        ended(QString(), error);
    }

    void ended(const QString &report, const QString &error)
    {
        if (owner_)
            owner_->runEnded(report, error);
        deleteLater();
    }

    AppDatabase &db_;
    Notifier *notifier_;
    QPointer<ProductZipImportController> owner_;
    ZipLimits limits_;
    ImportFolders at_;
    std::shared_ptr<const json> products_;
    size_t index_ = 0;
    QStringList inserted_, updated_, skipped_, errors_;
};

ProductZipImportController::ProductZipImportController(const Services &services, QObject *parent)
    : PageController(services, parent), dialogs_(services.need<FileDialogs>())
{
}

ProductZipImportController::~ProductZipImportController()
{
    // A question still open is answered "skip", so the import ends with the products it has.
    if (auto *run = static_cast<ZipImportRun *>(run_.data()))
        run->ownerGone();
    if (pendingAnswer_) {
        auto answer = std::move(pendingAnswer_);
        pendingAnswer_ = nullptr;
        answer(false);
    }
}

void ProductZipImportController::importProductsFromZip()
{
    QPointer<ProductZipImportController> self(this);
    try {
        dialogs_.pickFileToOpen(QStringLiteral("ZIP"), {QStringLiteral("zip")}, [self](const std::optional<QString> &path) {
            if (self && path)
                self->runProductZipImport(*path);
        });
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Error al importar desde ZIP: ") + QString::fromUtf8(error.what());
    }
}

void ProductZipImportController::runProductZipImport(const QString &archive)
{
    running_ = true;
    emit runningChanged();
    auto *run = new ZipImportRun(db_, &notifier_, this, limits_);
    run->setParent(&db_.lifetime());
    run_ = run;
    run->start(archive);
}

void ProductZipImportController::askModifyExistingProduct(const QString &name, std::function<void(bool)> answer)
{
    modifyTitle_ = translated(QStringLiteral("product_exist_db")) + QStringLiteral(": ") + name;
    pendingAnswer_ = std::move(answer);
    emit questionChanged();
}

void ProductZipImportController::answerModify(bool modify)
{
    if (!pendingAnswer_)
        return;
    auto answer = std::move(pendingAnswer_);
    pendingAnswer_ = nullptr;
    emit questionChanged();
    answer(modify);
}

void ProductZipImportController::runEnded(const QString &report, const QString &error)
{
    running_ = false;
    emit runningChanged();
    if (error.isEmpty()) {
        reportText_ = report;
        emit reportChanged();
    }
    emit finished(error);
}

} // namespace tolvane
