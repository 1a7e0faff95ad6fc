#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

// The theme mode, light or dark, loaded once from "isDarkMode".
class ThemeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mode themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY themeModeChanged)

public:
    enum Mode { Light, Dark };
    Q_ENUM(Mode)

    explicit ThemeController(QObject *parent = nullptr);

    // Registry init step.
    void onInit() { loadTheme(); }
    void loadTheme();

    Mode themeMode() const { return mode_; }
    bool isDark() const { return mode_ == Dark; }

signals:
    void themeModeChanged();

private:
    Mode mode_ = Light;
};

} // namespace tolvane
