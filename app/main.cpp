#include "app/core/registry.h"
#include "app/settings/settingsregistration.h"
#include "app/shell/startup.h"
#include "platform/credentialstore.h"

#ifdef TOLVANE_HAVE_ACCOUNTS
#include "accounts/accountsregistration.h"
#include "accounts/apiclient.h"
#endif

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tolvane_AppPlugin)
#ifdef TOLVANE_HAVE_CONTROLS_PLUGIN
Q_IMPORT_QML_PLUGIN(Tolvane_ControlsPlugin)
#endif
#ifdef TOLVANE_HAVE_ACCOUNTS
Q_IMPORT_QML_PLUGIN(Tolvane_AccountsPlugin)
#endif

namespace {

void loadFonts()
{
    QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf")});
    while (fonts.hasNext())
        QFontDatabase::addApplicationFont(fonts.next());
    // Roboto has no Arabic or Urdu letters: Cairo draws them.
    QFont font(QStringLiteral("Roboto"));
    font.setFamilies({QStringLiteral("Roboto"), QStringLiteral("Cairo")});
    QGuiApplication::setFont(font);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_LINUX
    // Without TZ the C library reads /etc/localtime again at every local-time conversion, which
    // dominates the reading of large tables of dates.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tolvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadFonts();

    // A desktop window has no system bars to tint and is always drawn edge to edge.
    auto steps = tolvane::standardServiceSteps([] { return tolvane::makeSystemCredentialStore(); });
#ifdef TOLVANE_HAVE_ACCOUNTS
    steps.push_back({QStringLiteral("ApiClient"), [](tolvane::Registry &registry) {
                         registry.put(std::make_unique<tolvane::ApiClient>());
                     }});
#endif
    tolvane::startServices(tolvane::registry(), steps);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    tolvane::runRootApp(tolvane::registry(), engine, [](tolvane::Router &router) {
        tolvane::registerSettingsControllers(router);
#ifdef TOLVANE_HAVE_ACCOUNTS
        tolvane::registerAccountControllers(router);
#endif
        Q_UNUSED(router);
    });
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
