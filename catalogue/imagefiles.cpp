/*
 * Copies picked pictures into an application folder and removes them once no row names them.
 * Copying tries one file name after another and reuses a file that already holds the same bytes,
 * so picking a picture twice does not pile up copies. Deleting first settles where the file really
 * lies, then asks the products and categories tables whether another row still names it. Both work
 * on the disk at once, in the calling thread.
 */
#include "catalogue/imagefiles.h"

#include "database/appdatabase.h"
#include "platform/folders.h"
#include "platform/savefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tolvane::images {

namespace {

// Empty means the file could not be opened or read. A SHA-256 digest has 32 bytes even for an
// empty file, so the two cases cannot be confused.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// Sizes are compared first, so files are hashed only when their lengths match. An unreadable file
// counts as different: without the empty check, two failed reads would compare equal.
bool sameContent(const QString &a, const QString &b)
{
    const QFileInfo ia(a), ib(b);
    if (ia.size() != ib.size())
        return false;
    const QByteArray da = digestOf(a);
    return !da.isEmpty() && da == digestOf(b);
}

QString canonicalFolder(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool hasPictureExtension(const QString &path)
{
    return pickerExtensions().contains(QFileInfo(path).suffix().toLower());
}

} // namespace

QStringList pickerExtensions()
{
    return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
            QStringLiteral("webp")};
}

QString productImagesFolder()
{
    return folders::appDocuments(QStringLiteral("products_images"));
}

QString supportFolder()
{
    return folders::support();
}

std::optional<QString> copyInto(const QString &source, const QString &folder)
{
    const QFileInfo from(source);
    if (!from.isFile() || !folders::ensure(folder))
        return std::nullopt;
    const QDir dir(folder);
    const QString base = from.completeBaseName();
    // Only the last extension is split off: "a.tar.gz" gives "a.tar" and ".gz", so its second name
    // is "a.tar-1.gz".
    const QString suffix = from.suffix().isEmpty() ? QString() : QLatin1Char('.') + from.suffix();
    const QString sourceCanonical = from.canonicalFilePath();
    // Round 0 tries the file's own name, later rounds "-1" up to "-9999"; if different files hold
    // them all, nothing is copied.
    for (int n = 0; n < 10000; ++n) {
        const QString name = n == 0 ? from.fileName() : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix);
        const QString target = dir.filePath(name);
        const QFileInfo there(target);
        if (there.exists()) {
            // The source already lies in the folder, perhaps reached through a link, so there is
            // nothing to copy.
            if (there.canonicalFilePath() == sourceCanonical)
                return target;
            if (there.isFile() && sameContent(source, target))
                return target;
            continue;   // another picture keeps its name
        }
        if (!copyWholeFile(source, target))
            return std::nullopt;
        return target;
    }
    return std::nullopt;
}

bool deleteIfUnshared(AppDatabase &db, const QString &path, qint64 exceptProductId, qint64 exceptCategoryId)
{
    if (path.isEmpty() || path == noImage || path == placeholder || path.startsWith(QLatin1String("assets/")))
        return false;
    const QFileInfo info(path);
    // isSymLink looks only at the last part of the path; links in the folders above it are
    // resolved next.
    if (!info.isAbsolute() || info.isSymLink() || !info.isFile())
        return false;
    // Where the file really is, every link and ".." resolved: that, not the stored text, decides.
    const QString real = info.canonicalFilePath();
    const QString folder = QFileInfo(real).absolutePath();
    // products_images with its subfolders (the ZIP import keeps the archive's folders).
    const QString products = canonicalFolder(productImagesFolder());
    // The added slash keeps a sibling such as "products_images2" out. A missing folder has an
    // empty canonical path, which would otherwise leave "/" and match every absolute path.
    const bool inProducts = !products.isEmpty() && real.startsWith(products + QLatin1Char('/'));
    const bool inDemo = folder == canonicalFolder(folders::appDocuments(QStringLiteral("demo")));
    const bool inSupport = folder == canonicalFolder(supportFolder()) && hasPictureExtension(path);
    if (real.isEmpty() || !(inProducts || inDemo || inSupport))
        return false;

    // Rows are looked up by the path as passed in, not by the resolved one.
    for (const Product &p : db.select<Product>({{QStringLiteral("image"), path}})) {
        if (p.id != exceptProductId)
            return false;
    }
    for (const Category &c : db.select<Category>({{QStringLiteral("image"), path}})) {
        if (c.id != exceptCategoryId)
            return false;
    }
    return QFile::remove(real);
}

} // namespace tolvane::images
