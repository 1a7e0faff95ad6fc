// Renders the gallery page of the shared controls, light and dark, and saves one screenshot
// of each: <out>/gallery_light.png and <out>/gallery_dark.png. Run under xvfb-run: the
// offscreen platform drops the Material backgrounds.
#include "app/controls/tablecells.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>


namespace {
bool shoot(QQmlApplicationEngine &engine, QStandardItemModel &products, bool dark, const QString &path)
{
    engine.rootContext()->setContextProperty(QStringLiteral("galleryDark"), dark);
    engine.rootContext()->setContextProperty(QStringLiteral("galleryProducts"), &products);
    engine.load(QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
    if (engine.rootObjects().isEmpty())
        return false;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constLast());
    if (!window)
        return false;
    // Let the window lay out, load the animations and draw a few frames before the grab.
    int frames = 0;
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (++frames == 20)
            loop.quit();
    });
    QTimer kick;
    QObject::connect(&kick, &QTimer::timeout, window, &QQuickWindow::update);
    kick.start(16);
    loop.exec();
    const QImage image = window->grabWindow();
    window->close();
    return !image.isNull() && image.save(path);
}
} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);

    // A table source as the list screens hand ListTable: texts and headers in the cell roles.
    QStandardItemModel products;
    products.setItemRoleNames(tolvane::cell::roleNames());
    const auto cell = [](const QString &text) {
        auto *item = new QStandardItem;
        item->setData(text, tolvane::cell::Text);
        return item;
    };
    for (int i = 1; i <= 57; ++i) {
        products.appendRow({cell(QStringLiteral("84000%1").arg(i, 3, 10, QLatin1Char('0'))),
                            cell(QStringLiteral("Product %1").arg(i)),
                            cell(QString::number(i * 3 % 40)),
                            cell(QString::number(i * 1.25, 'f', 2))});
    }
    const QStringList titles{"Barcode", "Name", "Stock", "Price"};
    for (int column = 0; column < titles.size(); ++column)
        products.setHeaderData(column, Qt::Horizontal, titles.at(column), tolvane::cell::Text);

    for (bool dark : {false, true}) {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const QString path = out + (dark ? "/gallery_dark.png" : "/gallery_light.png");
        if (!shoot(engine, products, dark, path)) {
            std::fprintf(stderr, "gallery: could not render %s\n", qPrintable(path));
            return 1;
        }
        std::printf("gallery: wrote %s\n", qPrintable(path));
    }
    return 0;
}
