/*
 * Turns the stored dark-mode text into the controller's mode and supplies the two fixed palettes
 * that QML reads. loadTheme() sets the mode and emits one signal, after which the dark flag, the
 * palette in use and the meaning colours are read again from the header's getters. Both palettes
 * are built on first use, kept for the rest of the run and share the colours added by
 * withMeaningColours().
 */
#include "app/core/themecontroller.h"

#include "app/core/settingskeys.h"
#include "database/settings.h"

#include <QDebug>
#include <QJSEngine>

namespace tolvane {

ThemeController::ThemeController(Settings *settings, QObject *parent)
    : QObject(parent)
    , settings_(settings)
{
}

void ThemeController::loadTheme()
{
    try {
        // Thrown and caught within this method: without settings there is a log line and the mode
        // stays what it was, Light at first.
        if (!settings_)
            throw std::runtime_error("StorageService is not registered");
        const std::optional<QString> value = settings_->readValue(keys::isDarkMode);
        if (!value)
            return;
        // Only the exact text "true" gives Dark; "True" or "1" gives Light. An absent value has
        // returned above and leaves the mode alone.
        const Mode mode = *value == QStringLiteral("true") ? Dark : Light;
        if (mode != mode_) {
            mode_ = mode;
            emit themeModeChanged();
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error al cargar el tema: " + QString::fromUtf8(error.what());
    }
}

namespace {

// Colours with a meaning on the pages, alike in both modes: money in, money out, a removal.
QVariantMap withMeaningColours(QVariantMap theme)
{
    // Inserting a map replaces keys that are already there, so these colours win over an entry of
    // the same name in the palette passed in.
    theme.insert({{"income", "#2E7D32"},
                  {"expense", "#C62828"},
                  {"incomeBadge", "#C8E6C9"},
                  {"expenseBadge", "#FFCDD2"},
                  {"danger", "#D32F2F"}});
    return theme;
}

} // namespace

QVariantMap ThemeController::lightTheme()
{
    static const QVariantMap theme = withMeaningColours({
        {"dark", false},
        {"fontFamily", "Roboto"},
        {"primary", "#134E34"},
        {"onPrimary", "#FFFFFF"},
        {"accent", "#134E34"},
        {"secondary", "#63228B22"},
        {"onSecondary", "#212121"},
        {"hint", "#00BFA5"},
        {"error", "#D32F2F"},
        {"background", "#FAFAFA"},
        {"surface", "#FFFFFF"},
        {"foreground", "#424242"},
        {"title", "#212121"},
        {"appBar", "#134E34"},
        {"appBarText", "#FFFFFF"},
        {"divider", "#424242"},
    });
    return theme;
}

QVariantMap ThemeController::darkTheme()
{
    // Blue-grey swatch; what is not set is the toolkit's dark default.
    static const QVariantMap theme = withMeaningColours({
        {"dark", true},
        {"fontFamily", "Roboto"},
        {"primary", "#607D8B"},
        {"onPrimary", "#FFFFFF"},
        {"accent", "#607D8B"},
        {"secondary", "#63228B22"},
        {"appBar", "#134E34"},
        {"appBarText", "#FFFFFF"},
        {"title", "#FFFFFF"},
        {"foreground", "#FFFFFF"},
    });
    return theme;
}

} // namespace tolvane
