#include "app/core/feature.h"
#include "app/core/fonts.h"
#include "app/core/registry.h"
#include "app/shell/startup.h"
#include "platform/credentialstore.h"
#include "platform/process.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

namespace tolvane {
// The features of this build (generated from the feature libraries).
const std::vector<FeatureRegistration> &builtFeatures();
} // namespace tolvane

namespace {

void loadFonts()
{
    tolvane::loadBuiltInFonts();
    // Roboto has no Arabic or Urdu letters: Cairo draws them.
    QFont font(QStringLiteral("Roboto"));
    font.setFamilies({QStringLiteral("Roboto"), QStringLiteral("Cairo")});
    QGuiApplication::setFont(font);
}

} // namespace

int main(int argc, char *argv[])
{
    tolvane::prepareProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tolvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
    // Ties the window to its desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadFonts();

    // A desktop window has no system bars to tint and is always drawn edge to edge.
    tolvane::startServices(tolvane::registry(), tolvane::standardServiceSteps([] {
                               return tolvane::makeSystemCredentialStore();
                           }));

    int exitCode = 1;
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        tolvane::runRootApp(tolvane::registry(), engine, tolvane::builtFeatures());
        if (!engine.rootObjects().isEmpty())
            exitCode = app.exec();
    }
    // Controllers, services and the database go while the application object still exists.
    tolvane::registry().clear();
    return exitCode;
}
