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

} // namespace

// One import from the file choice to the report; it asks the controller while that exists, and
// takes "skip" for every question once it is gone.
class ZipImportRun : public QObject
{
public:
    ZipImportRun(AppDatabase &db, Notifier *notifier, ProductZipImportController *owner, ZipLimits limits)
        : db_(db), notifier_(notifier), owner_(owner), limits_(limits)
    {
    }

    void start(const QString &archive)
    {
        started_ = QDateTime::currentMSecsSinceEpoch();
        temp_ = folders::appDocuments(QStringLiteral("import")) + QStringLiteral("/import_") + QString::number(started_);
        try {
            if (!folders::ensure(temp_))
                throw ImportFailure("The temporary folder cannot be made");
            unpack(archive, temp_, limits_);
            const QString productsFile = temp_ + QStringLiteral("/products.json");
            if (!QFileInfo(productsFile).isFile() || QFileInfo(productsFile).isSymLink())
                throw ImportFailure(translated(QStringLiteral("products_file_not_found")).toStdString());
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
            products_ = document["products"];
        } catch (const ArchiveRefused &error) {
            removeTemp();
            fail(QString::fromUtf8(error.what()));
            return;
        } catch (const std::exception &error) {
            fail(QString::fromUtf8(error.what()));
            return;
        }
        next();
    }

    void ownerGone() { owner_ = nullptr; }

private:
    // Handles the products from `index_` on until one needs an answer or all are done.
    void next()
    {
        while (index_ < products_.size()) {
            const json &product = products_[index_];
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
                const std::optional<Product> stored = db_.findProductByName(*name);
                if (stored) {
                    if (!owner_) {
                        skipped_ << *name;
                        ++index_;
                        continue;
                    }
                    QPointer<ZipImportRun> self(this);
                    const Product kept = *stored;
                    owner_->askModifyExistingProduct(*name, [self, kept](bool modify) {
                        if (self)
                            self->answered(kept, modify);
                    });
                    return;
                }
                insertNew(product, *name);
            } catch (const std::exception &error) {
                errors_ << QStringLiteral("Error con producto %1: %2").arg(shownName, QString::fromUtf8(error.what()));
                skipped_ << shownName;
            }
            ++index_;
        }
        finish();
    }

    void answered(const Product &stored, bool modify)
    {
        const json &product = products_[index_];
        const QString name = stored.name.value_or(QString());
        if (!modify) {
            skipped_ << name;
        } else {
            try {
                modifyStored(product, stored);
            } catch (const std::exception &error) {
                errors_ << QStringLiteral("Error con producto %1: %2").arg(name, QString::fromUtf8(error.what()));
                skipped_ << name;
            }
        }
        ++index_;
        next();
    }

    // The picture a product names: its source in the temporary folder and its place in
    // products_images, or nothing when the value is absent, refused or not in the archive.
    struct Picture
    {
        QString source;
        QString destination;
    };
    std::optional<Picture> pictureOf(const json &product)
    {
        const std::optional<QString> image = optionalText(product, "image");
        if (!image)
            return std::nullopt;
        const QString relative = safeArchivePath(*image);
        if (relative.isEmpty())
            return std::nullopt;
        const QString source = temp_ + QLatin1Char('/') + relative;
        const QFileInfo info(source);
        if (!info.isFile() || info.isSymLink())
            return std::nullopt;
        return Picture{source, images::productImagesFolder() + QLatin1Char('/') + relative};
    }

    void copyPicture(const std::optional<Picture> &picture, const QString &name)
    {
        if (picture && !copyFile(picture->source, picture->destination))
            errors_ << QStringLiteral("Error con producto %1: the picture could not be copied").arg(name);
    }

    void insertNew(const json &product, const QString &name)
    {
        const auto picture = pictureOf(product);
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
        db_.insertProduct(set);
        inserted_ << name;
        copyPicture(picture, name);
    }

    void modifyStored(const json &product, const Product &stored)
    {
        const auto picture = pictureOf(product);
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
        db_.updateProduct(set);
        updated_ << stored.name.value_or(QString());
        copyPicture(picture, stored.name.value_or(QString()));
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
        removeTemp();
        if (owner_)
            owner_->runEnded(report, QString());
        deleteLater();
    }

    void removeTemp()
    {
        QDir dir(temp_);
        if (dir.exists() && !dir.removeRecursively())
            qDebug().noquote() << "No se pudo borrar el directorio temporal: " + temp_;
    }

    void fail(const QString &error)
    {
        qWarning().noquote() << error;
        if (notifier_)
            notifier_->show(QStringLiteral("Error"), error);
        if (owner_)
            owner_->runEnded(QString(), error);
        deleteLater();
    }

    AppDatabase &db_;
    Notifier *notifier_;
    QPointer<ProductZipImportController> owner_;
    ZipLimits limits_;
    qint64 started_ = 0;
    QString temp_;
    json products_;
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
