// Writes every demo and placeholder picture of the application into an assets folder.
// Usage: tolvane_imagegen <assets folder>

#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <QTextStream>

using namespace tolvane::imagegen;

namespace {

constexpr qint64 kSizeBudget = 15 * 1024;

QString loadFont(const QDir &assets)
{
    // Prefer the face shipped with the application so the logos match its UI.
    const int id = QFontDatabase::addApplicationFont(assets.filePath(QStringLiteral("fonts/Roboto-Bold.ttf")));
    // addApplicationFont returns -1 when it can't load the file, so a missing face falls through
    // to the plain name and Qt looks that up among the installed fonts.
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.first();
    }
    return QStringLiteral("Roboto");
}

bool render(const Picture &pic, const QDir &assets, QTextStream &err, qint64 &bytes)
{
    QImage img(pic.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before a picture with
    // transparent parts is painted on it.
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so that painting has ended before the image is handed
        // to the writer.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The logical sizes are qreal, so this division keeps fractions: a 128 pixel picture with
        // 256 logical units is drawn at 0.5.
        p.scale(pic.size.width() / pic.logical.width(), pic.size.height() / pic.logical.height());
        pic.draw(p);
    }

    const QString file = assets.filePath(pic.path);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        err << "cannot create the folder of " << file << Qt::endl;
        return false;
    }
    const bool webp = pic.path.endsWith(QLatin1String(".webp"));
    QImageWriter writer(file, webp ? "webp" : "png");
    // webp: lossy at 80 keeps flat art clean and small; png: 0 asks for the strongest compression.
    writer.setQuality(webp ? 80 : 0);
    if (!writer.write(img)) {
        err << "cannot write " << file << ": " << writer.errorString() << Qt::endl;
        return false;
    }
    bytes = QFileInfo(file).size();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable must be
    // set first. A value the caller has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: tolvane_imagegen <assets folder>" << Qt::endl;
        return 2;
    }
    if (!QImageWriter::supportedImageFormats().contains("webp")) {
        err << "this Qt cannot write WebP: install the Qt image formats plugin "
               "(Debian: qt6-image-formats-plugins)" << Qt::endl;
        return 1;
    }

    const QDir assets(args.at(1));
    setLogoFontFamily(loadFont(assets));

    Pictures pictures;
    addElectronics(pictures);
    addClothing(pictures);
    addGrocery(pictures);
    addFurniture(pictures);
    addToys(pictures);
    addGeneral(pictures);

    QSet<QString> seen;
    // All paths are checked before the first file is written, since a repeated path would make one
    // picture overwrite another.
    for (const Picture &pic : pictures) {
        if (seen.contains(pic.path)) {
            err << "picture listed twice: " << pic.path << Qt::endl;
            return 1;
        }
        seen.insert(pic.path);
    }

    qint64 total = 0;
    int oversize = 0;
    for (const Picture &pic : pictures) {
        qint64 bytes = 0;
        // The first failure ends the run, and files written before it stay on disk.
        if (!render(pic, assets, err, bytes))
            return 1;
        total += bytes;
        // The limit is 15360 bytes and a file of exactly that size passes. Going over is only
        // reported; the exit code stays 0.
        const bool big = bytes > kSizeBudget;
        oversize += big ? 1 : 0;
        out << pic.path << '\t' << bytes << (big ? "\t(over 15 KB)" : "") << Qt::endl;
    }
    out << pictures.size() << " files, " << total << " bytes" << Qt::endl;
    if (oversize)
        err << oversize << " file(s) over the 15 KB budget" << Qt::endl;
    return 0;
}
