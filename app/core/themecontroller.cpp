#include "app/core/themecontroller.h"

#include "app/core/registry.h"
#include "app/core/settingsaccess.h"
#include "app/core/settingskeys.h"

#include <QDebug>
#include <QJSEngine>

namespace tolvane {

ThemeController::ThemeController(QObject *parent)
    : QObject(parent)
{
}

void ThemeController::loadTheme()
{
    try {
        Settings *settings = registeredSettings();
        if (!settings)
            throw std::runtime_error("StorageService is not registered");
        const std::optional<QString> value = settings->readValue(keys::isDarkMode);
        if (!value)
            return;
        const Mode mode = *value == QStringLiteral("true") ? Dark : Light;
        if (mode != mode_) {
            mode_ = mode;
            emit themeModeChanged();
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error al cargar el tema: " + QString::fromUtf8(error.what());
    }
}

} // namespace tolvane
