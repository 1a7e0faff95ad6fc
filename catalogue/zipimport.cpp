/*
 * Imports products from a ZIP archive: the usable entries are unpacked to a temporary folder,
 * products.json is parsed under caps, and its products are then worked through in successive
 * requests to the database. ZipImportRun holds what lasts between requests: the shared product
 * list, the index of the next product and the result lists. A product whose name is already stored
 * stops a request and goes back as a question to ProductZipImportController, whose answer starts
 * the next request at that same product. At the end the run reports to the controller and deletes
 * itself. Its parent is the database's lifetime object, so it can outlast the controller.
 */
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

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace tolvane {

using json = nlohmann::json;

// Turns a path from the archive into a clean relative one, or an empty string when it could point
// outside the folder it is joined to. Entry names and the "image" values of products both pass
// through here, so "shoes/./a.png" in one matches "shoes/a.png" in the other.
QString safeArchivePath(const QString &path)
{
    // Backslashes and colons are refused on every platform, since on Windows they separate folders
    // and mark drives, and the same archive should give the same result everywhere.
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':'))
        || path.startsWith(QLatin1Char('/')))
        return {};
    // Cleaning comes before the check for "..", because the dots may stand inside the path:
    // "a/../b.png" becomes "b.png" and is kept, while "a/../../b.png" becomes "../b.png" and is
    // refused below.
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String("..")
        || clean.startsWith(QLatin1String("../")) || clean.startsWith(QLatin1Char('/')))
        return {};
    return clean;
}

namespace {

// A failure whose message is meant for the user: unpackArchive turns it into UnpackedArchive's
// error text instead of letting it leave the function.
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

// Gives UTF-8 for an exception's message; the handlers read what() back with fromUtf8, so accented
// letters survive the trip.
std::string text(const QString &s) { return s.toStdString(); }

// Whole division, rounded down: 20971520 bytes give "20 MB", and 1572864 bytes give "1 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MB");
}

// Unpacks every usable file entry of `archive` into `folder`, entry by entry; the entries
// passed over are added to `passedOver`.
void unpack(const QString &archive, const QString &folder, const ZipLimits &limits, QStringList &passedOver)
{
    QuaZip zip(archive);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdUnzip))
        throw ImportFailure("The archive cannot be read");
    // The count is checked before the first entry is touched, so an archive with too many entries
    // writes nothing.
    if (zip.getEntriesCount() > limits.maxEntries)
        throw ArchiveRefused("The archive holds too many entries");
    // Bytes inflated so far over all entries, held against maxTotalBytes; many entries that are
    // small on their own can still pass it.
    qint64 total = 0;
    char buffer[64 * 1024];
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw ImportFailure("An entry of the archive cannot be read");
        // Folder entries need no work of their own: the folders a file needs are made when that
        // file is unpacked.
        if (info.name.endsWith(QLatin1Char('/')))
            continue;
        // A symbolic link is treated like an unusable path, so no link from the archive is created
        // in the temporary folder, where later writes or reads could follow it elsewhere.
        const QString relative = info.isSymbolicLink() ? QString() : safeArchivePath(info.name);
        if (relative.isEmpty()) {
            qWarning().noquote() << "Archive entry passed over:" << info.name;
            passedOver << info.name;
            continue;
        }
        // products.json is refused before it is parsed, and before more of it is inflated.
        const bool productsFile = relative == QLatin1String("products.json");
        // The smaller cap wins: with 100 MB allowed per entry and 20 MB for products.json, that
        // file stops at 20 MB, and a lower entry cap would hold for it too.
        const qint64 entryLimit = productsFile ? std::min(limits.maxEntryBytes, limits.maxProductsFileBytes)
                                               : limits.maxEntryBytes;
        const QString target = folder + QLatin1Char('/') + relative;
        if (!folders::ensure(QFileInfo(target).absolutePath()))
            throw ImportFailure("The temporary folder cannot be written");
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            throw ImportFailure("An entry of the archive cannot be unpacked");
        // Each entry is written whole or not at all: a refusal or a damaged entry thrown from
        // inside leaves nothing behind.
        const bool written = writeWholeFileFrom(target, [&](QFileDevice &out) {
            // Sizes are counted from the bytes that really come out, not from the size the entry
            // declares, which an archive can state wrongly. The caps are checked before the block
            // is written, so at most one buffer beyond a cap is inflated.
            qint64 entryBytes = 0;
            for (;;) {
                const qint64 n = entry.read(buffer, sizeof buffer);
                if (n < 0)
                    throw ImportFailure("An entry of the archive cannot be unpacked");
                if (n == 0)
                    break;
                entryBytes += n;
                total += n;
                // Tested before the general caps so that an oversized products.json gets the
                // message that names the file and its limit.
                if (productsFile && entryBytes > entryLimit)
                    throw ArchiveRefused(text(QStringLiteral("products.json is larger than %1, the most this import reads")
                                                  .arg(megabytes(entryLimit))));
                if (entryBytes > entryLimit || total > limits.maxTotalBytes)
                    throw ArchiveRefused("The archive unpacks to more than this device accepts");
                if (out.write(buffer, n) != n)
                    return false;
            }
            // The checksum is verified when the entry is closed, so the error can be asked for
            // only after close(); before it, damaged data that still inflates would go unnoticed.
            entry.close();
            if (entry.getZipError() != 0)
                throw ImportFailure("An entry of the archive is damaged");
            return true;
        });
        if (!written)
            throw ImportFailure("The temporary folder cannot be written");
    }
    // goToNextFile returns false both at the end of the archive and on an error, and the zip error
    // tells the two apart. Without this check a broken directory would pass for a shorter archive.
    if (zip.getZipError() != 0)
        throw ImportFailure("The archive cannot be read");
}

// Where a parse error stands, as a person counts: lines from 1, characters from 1.
QString positionOf(const QByteArray &bytes, std::size_t byte)
{
    // `byte` counts the characters read, the offending one included.
    const qsizetype at = std::clamp<qsizetype>(qsizetype(byte) - 1, 0, bytes.size());
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < at; ++i) {
        const char c = bytes.at(i);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {   // a UTF-8 continuation byte is no new character
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// Builds products.json's values as the library's own reader does, counting them and the depth
// as it goes: the first value past a cap stops the parse, so memory stays bounded whatever the
// text holds. (The library's filtering callback is no help: it scans the open array at each
// object's end, which takes hours for a long list.)
class CappedReader : public nlohmann::detail::json_sax_dom_parser<json>
{
    using Base = nlohmann::detail::json_sax_dom_parser<json>;

public:
    // The limits are kept by reference, so they must outlive the reader; parseProducts holds both
    // for the length of one call.
    CappedReader(json &root, const ZipLimits &limits) : Base(root), limits_(limits) {}

    // These methods hide the base's instead of overriding virtual ones. That works because
    // sax_parse is a template on the handler's type and calls them on CappedReader itself; handed
    // over as its base, the reader would count nothing.
    bool null() { return counted() && Base::null(); }
    bool boolean(bool v) { return counted() && Base::boolean(v); }
    bool number_integer(number_integer_t v) { return counted() && Base::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return counted() && Base::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t &s) { return counted() && Base::number_float(v, s); }
    bool string(string_t &v) { return counted() && Base::string(v); }
    bool binary(binary_t &v) { return counted() && Base::binary(v); }
    bool start_object(std::size_t n) { return entered() && Base::start_object(n); }
    // Each end undoes the depth its start added, so the depth is that of the containers open now,
    // while values_ only grows. Siblings therefore do not add up: "[[],[]]" reaches depth 2 and
    // counts 3 values.
    bool end_object() { --depth_; return Base::end_object(); }
    bool start_array(std::size_t n) { return entered() && Base::start_array(n); }
    bool end_array() { --depth_; return Base::end_array(); }

private:
    // Throws instead of returning false, so the refusal keeps its own message and type. The count
    // includes the value at hand: with a cap of 3, the fourth value is refused before the base
    // stores it.
    bool counted()
    {
        if (++values_ > limits_.maxJsonValues)
            throw ArchiveRefused(text(QStringLiteral("products.json holds more than %1 values, the most this import reads")
                                          .arg(limits_.maxJsonValues)));
        return true;
    }
    // A container counts against both caps, once as a level and once as a value, so a long list of
    // empty arrays is bounded as well.
    bool entered()
    {
        if (++depth_ > limits_.maxJsonDepth)
            throw ArchiveRefused(text(QStringLiteral("products.json is nested more than %1 levels deep, the most this import reads")
                                          .arg(limits_.maxJsonDepth)));
        return counted();
    }

    const ZipLimits &limits_;
    int values_ = 0;
    int depth_ = 0;
};

// Parses into one document under the reader's caps. Library errors become ImportFailure, while an
// ArchiveRefused thrown by the reader is no json::exception and passes through to unpackArchive.
json parseProducts(const QByteArray &bytes, const ZipLimits &limits)
{
    json document;
    CappedReader reader(document, limits);
    try {
        json::sax_parse(bytes.constBegin(), bytes.constEnd(), &reader);
    } catch (const json::parse_error &error) {
        // parse_error derives from json::exception, so its handler has to stand first or the
        // position would be lost. The other handler takes errors without a byte position, such as
        // a number too large for a double.
        throw ImportFailure(text(QStringLiteral("products.json is not valid JSON (%1)").arg(positionOf(bytes, error.byte))));
    } catch (const json::exception &) {
        throw ImportFailure("products.json is not valid JSON");
    }
    return document;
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

// A number written with a fraction, even 3.0, is read as floating point and is refused here rather
// than cut to a whole one.
std::optional<qint64> optionalWhole(const json &product, const char *key)
{
    const auto it = product.find(key);
    if (it == product.end() || it->is_null())
        return std::nullopt;
    // A whole number above the 64-bit range is read as unsigned: taken as it is it would wrap.
    if (!it->is_number_integer()
        || (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())))
        throw std::runtime_error(std::string("\"") + key + "\" is not a whole number of 64 bits");
    return it->get<qint64>();
}

// Whole numbers are accepted as well, so a price of 5 is read as 5.0.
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

// Makes the target's folder first, because a picture keeps the subfolder it has in the archive and
// that folder may not exist yet under the images.
bool copyFile(const QString &source, const QString &target)
{
    if (!folders::ensure(QFileInfo(target).absolutePath()))
        return false;
    return copyWholeFile(source, target);
}

// Shows at most the first five names, one per line, so a long import still gives a short report;
// the counts beside them are taken from the full lists.
QString listOf(const QStringList &names)
{
    return names.mid(0, 5).join(QLatin1Char('\n'));
}

// A folder that does not exist is no error, and one that cannot be removed is only logged:
// leftovers must not turn a finished import into a failed one.
void removeFolder(const QString &folder)
{
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        qDebug().noquote() << "No se pudo borrar el directorio temporal: " + folder;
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
    // A product that fails is put in both `errors` and `skipped`, so the report's counts can add
    // up to more than the number of products.
    QStringList inserted, updated, skipped, errors;
    QStringList missingPictures;   // "image" values of written products that the archive lacks
};

// The modify question's answer about products[from].
struct Answer
{
    // The row as it was when the question was asked; modifyStored takes from it the values that
    // the archive's product leaves out.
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

// Looks only at files, and copies nothing yet. An "image" of another type than text throws, which
// fails the product before it is written.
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
    // isFile follows a link to its target and would accept one, hence the separate test for links.
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    return Picture{source, at.images + QLatin1Char('/') + relative};
}

// Runs after the product is written, so a picture that is absent or cannot be copied leaves the
// product in place and only adds to the report. A product without an "image" value adds nothing.
void copyPicture(const json &product, const std::optional<Picture> &picture, const QString &name, Handled &handled)
{
    if (!picture) {
        if (const std::optional<QString> image = optionalText(product, "image"))
            handled.missingPictures << *image;
        return;
    }
    if (!copyFile(picture->source, picture->destination))
        handled.errors << QStringLiteral("Error con producto %1: the picture could not be copied").arg(name);
}

// The members are read and checked before insertProduct, so one of a wrong type throws while the
// database is still untouched. The name joins `inserted` only after the insert has gone through.
void insertNew(AppDatabase &db, const json &product, const QString &name, const ImportFolders &at, Handled &handled)
{
    const auto picture = pictureOf(product, at);
    ProductsCompanion set;
    set.name = name;
    // Without a barcode the product's name stands in for it.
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
    copyPicture(product, picture, name, handled);
}

// Writes the archive's values over the stored row, keeping the stored name, barcode, description,
// picture, quantity, cost, price and category where the archive gives none. The active flag, role
// and timestamp are set as for a new product.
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
    copyPicture(product, picture, stored.name.value_or(QString()), handled);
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
        // The answered product is dealt with apart from the loop below, which would look its name
        // up again, find it stored and ask the same question once more.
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
        // The answered product is done whether it was modified, declined or failed; staying on it
        // would repeat the question.
        ++i;
    }
    for (int n = 0; i < products.size() && n < productsPerRequest; ++n, ++i) {
        const json &product = products[i];
        // Stands in for the name in the report until a readable one is found, so a product that is
        // no object, or whose name is a number, still has an entry.
        QString shownName = QStringLiteral("desconocido");
        try {
            if (!product.is_object())
                throw std::runtime_error("the product is not an object");
            // The name is taken here without throwing, and checked by optionalText after it, so
            // that later errors can be reported under it.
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
                    // Leaves i on the product in question, so `next` points at it and the answer
                    // is applied to the right one. If the product at index 3 has a stored name,
                    // the request ends with next = 3, and the following one begins there with the
                    // answer.
                    break;
                }
                handled.skipped << *name;
                continue;
            }
            insertNew(db, product, *name, at, handled);
        } catch (const std::exception &error) {
            // An error costs this product alone and the loop goes on to the following one. Both
            // texts are filled in by one arg call, so a "%2" within a name is not taken for a
            // placeholder.
            handled.errors << QStringLiteral("Error con producto %1: %2").arg(shownName, QString::fromUtf8(error.what()));
            handled.skipped << shownName;
        }
    }
    handled.next = i;
    return handled;
}

} // namespace

// Does the unpacking and parsing in one step and reports through its result: on success `products`
// is set, on failure it stays null and `error` holds the message. `notFound` arrives already
// translated.
UnpackedArchive unpackArchive(const QString &archive, const QString &temp, const ZipLimits &limits, const QString &notFound)
{
    UnpackedArchive unpacked;
    try {
        if (!folders::ensure(temp))
            throw ImportFailure("The temporary folder cannot be made");
        unpack(archive, temp, limits, unpacked.passedOver);
        const QString productsFile = temp + QStringLiteral("/products.json");
        if (!QFileInfo(productsFile).isFile() || QFileInfo(productsFile).isSymLink())
            throw ImportFailure(text(notFound));
        QFile file(productsFile);
        if (!file.open(QIODevice::ReadOnly))
            throw ImportFailure(text(file.errorString()));
        // Its size was capped as it was unpacked.
        json document = parseProducts(file.readAll(), limits);
        // The order of the tests matters: contains() and the [] access make sense only once the
        // document is known to be an object.
        if (!document.is_object() || !document.contains("products") || !document["products"].is_array())
            throw ImportFailure("products.json holds no \"products\" list");
        // The list is moved out of the document, not copied, and shared as const, so the requests
        // that follow can read it on the database's thread while the run holds it too.
        unpacked.products = std::make_shared<const json>(std::move(document["products"]));
    } catch (const ArchiveRefused &error) {
        // Removes the entries already unpacked before the refusal, which may be large by then.
        // This handler must precede the general one, since ArchiveRefused is a std::exception as
        // well.
        removeFolder(temp);
        unpacked.error = QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        unpacked.error = QString::fromUtf8(error.what());
    }
    return unpacked;
}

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

    // The folders and the translated text are fetched here and copied into the work, which then
    // needs nothing of the run while it is on the other thread. The callbacks hold a QPointer
    // because the run may be gone when they arrive.
    void start(const QString &archive)
    {
        at_.temp = folders::appDocuments(QStringLiteral("import")) + QStringLiteral("/import_")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        at_.images = images::productImagesFolder();
        const QString notFound = translated(QStringLiteral("products_file_not_found"));
        QPointer<ZipImportRun> self(this);
        db_.request<UnpackedArchive>(
            [archive, temp = at_.temp, limits = limits_, notFound](AppDatabase &) {
                return unpackArchive(archive, temp, limits, notFound);
            },
            [self](UnpackedArchive &unpacked) {
                if (!self)
                    return;
                if (!unpacked.products) {
                    self->fail(unpacked.error);
                    return;
                }
                self->products_ = std::move(unpacked.products);
                self->passedOver_ = std::move(unpacked.passedOver);
                self->next(std::nullopt);
            },
            [self](const std::exception &error) {
                if (self)
                    self->fail(QString::fromUtf8(error.what()));
            });
    }

    // Called from the controller's destructor: owner_ would clear itself only later, in the
    // QObject part of the destruction.
    void ownerGone() { owner_ = nullptr; }

private:
    // Handles the products from `index_` on, `answer` being the one to products[index_].
    void next(std::optional<Answer> answer)
    {
        QPointer<ZipImportRun> self(this);
        // `ask` is fixed when the request is made. If the controller goes while the work is under
        // way, a question can still come back, and handled() deals with that case.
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

    // Adds one request's results to the run's lists and decides the next step: ask, go on, or
    // finish. index_ is moved before the question is put, because the answer starts next() from
    // it.
    void handled(Handled &handled)
    {
        inserted_ += handled.inserted;
        updated_ += handled.updated;
        skipped_ += handled.skipped;
        errors_ += handled.errors;
        missingPictures_ += handled.missingPictures;
        index_ = handled.next;
        if (handled.question) {
            // The controller went after the request had been sent with `ask` set. The product is
            // skipped and stepped over here, and the new request no longer asks.
            if (!owner_) {
                skipped_ << handled.questionName;
                ++index_;
                next(std::nullopt);
                return;
            }
            QPointer<ZipImportRun> self(this);
            // The stored product is copied into the callback because `handled` does not last until
            // the user answers.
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

    // Builds the report, then has the temporary folder removed by a request, which comes after the
    // picture copies that read from it. Success and failure of that request both lead to ended(),
    // so a failed removal cannot leave the controller waiting.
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
        // What the archive held that was not taken, and the pictures it lacked.
        if (!passedOver_.isEmpty())
            report += QStringLiteral("\n%1: %2\n%3\n").arg(heading("entries_passed_over")).arg(passedOver_.size()).arg(listOf(passedOver_));
        if (!missingPictures_.isEmpty())
            report += QStringLiteral("\n%1: %2\n%3\n").arg(heading("pictures_not_in_archive")).arg(missingPictures_.size()).arg(listOf(missingPictures_));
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

    // Last step of the run on success and on failure; exactly one of the two texts is meant to be
    // filled. Deletion is deferred because this is reached from the run's own methods, which are
    // still on the stack.
    void ended(const QString &report, const QString &error)
    {
        if (owner_)
            owner_->runEnded(report, error);
        deleteLater();
    }

    AppDatabase &db_;
    // May be null, in which case a failure is still logged and passed to the controller.
    Notifier *notifier_;
    QPointer<ProductZipImportController> owner_;
    ZipLimits limits_;
    ImportFolders at_;
    std::shared_ptr<const json> products_;
    // The first product not yet handled. It changes only in handled(), between requests, so the
    // work on the database's thread gets a copy and no lock is needed.
    size_t index_ = 0;
    QStringList inserted_, updated_, skipped_, errors_, passedOver_, missingPictures_;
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
    // The run must have forgotten the controller before this answer: answer(false) calls next() at
    // once, and with owner_ still set the new request would ask a controller that is being
    // destroyed.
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
            // Without a path nothing starts, and a controller that was closed while the dialog was
            // open is left alone.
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
    // Parented to the database's lifetime object rather than to this controller, so leaving the
    // page does not break off the import.
    run->setParent(&db_.lifetime());
    run_ = run;
    run->start(archive);
}

// Keeps the answer's callback until answerModify or the destructor uses it. There is one slot,
// which is enough for a run because it waits for the answer before it handles more products.
void ProductZipImportController::askModifyExistingProduct(const QString &name, std::function<void(bool)> answer)
{
    modifyTitle_ = translated(QStringLiteral("product_exist_db")) + QStringLiteral(": ") + name;
    pendingAnswer_ = std::move(answer);
    emit questionChanged();
}

void ProductZipImportController::answerModify(bool modify)
{
    // Without an open question, as on a second tap, the call does nothing.
    if (!pendingAnswer_)
        return;
    // The slot is emptied before the callback runs, so a question set as a consequence of the
    // answer is not wiped afterwards. A moved-from function has no certain state, hence the
    // explicit nullptr.
    auto answer = std::move(pendingAnswer_);
    pendingAnswer_ = nullptr;
    emit questionChanged();
    answer(modify);
}

// An empty `error` means success and replaces the report; after a failure the earlier report text
// stays. finished is emitted in both cases, after the state is up to date, so its listeners see
// running_ already false.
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
