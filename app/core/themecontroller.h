#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

class Settings;

// The theme mode, light or dark, loaded once from "isDarkMode", and the palette of each.
class ThemeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mode themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY themeModeChanged)
    // The colours of the mode in use: the root window's Material colours read them.
    Q_PROPERTY(QVariantMap palette READ palette NOTIFY themeModeChanged)
    Q_PROPERTY(QVariantMap lightTheme READ lightTheme CONSTANT)
    Q_PROPERTY(QVariantMap darkTheme READ darkTheme CONSTANT)
    // The palette's colours that carry a meaning on the pages.
    Q_PROPERTY(QColor income READ income NOTIFY themeModeChanged)
    Q_PROPERTY(QColor expense READ expense NOTIFY themeModeChanged)
    Q_PROPERTY(QColor incomeBadge READ incomeBadge NOTIFY themeModeChanged)
    Q_PROPERTY(QColor expenseBadge READ expenseBadge NOTIFY themeModeChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY themeModeChanged)

public:
    enum Mode { Light, Dark };
    Q_ENUM(Mode)

    // `settings` is null only when start-up failed: the error screen shows in the light theme.
    explicit ThemeController(Settings *settings, QObject *parent = nullptr);

    // Registry init step.
    void onInit() { loadTheme(); }
    void loadTheme();

    Mode themeMode() const { return mode_; }
    bool isDark() const { return mode_ == Dark; }
    QVariantMap palette() const { return isDark() ? darkTheme() : lightTheme(); }
    static QVariantMap lightTheme();
    static QVariantMap darkTheme();
    QColor income() const { return colour("income"); }
    QColor expense() const { return colour("expense"); }
    QColor incomeBadge() const { return colour("incomeBadge"); }
    QColor expenseBadge() const { return colour("expenseBadge"); }
    QColor danger() const { return colour("danger"); }

signals:
    void themeModeChanged();

private:
    QColor colour(const char *name) const { return QColor(palette().value(QLatin1String(name)).toString()); }

    Settings *settings_;
    Mode mode_ = Light;
};

} // namespace tolvane
