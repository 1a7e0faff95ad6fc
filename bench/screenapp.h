#pragma once

// What a benchmark of pages runs in: the offscreen platform (unless another is asked for), the
// software renderer, the Material style and the application's fonts, and the application's
// folders redirected into a temporary one while it lives. Header only: the support library links
// no Qt Quick.

#include "app/core/fonts.h"
#include "platform/folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace tolvane::bench {

class ScreenApplication
{
public:
    ScreenApplication(int &argc, char **argv) : app_((beforeApplication(), argc), argv)
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        loadBuiltInFonts();
        folders::redirect(folder_.path());
        QDir().mkpath(folders::support());
    }
    ~ScreenApplication() { folders::redirect(QString()); }
    ScreenApplication(const ScreenApplication &) = delete;
    ScreenApplication &operator=(const ScreenApplication &) = delete;

private:
    // Both are read when the application object is made.
    static void beforeApplication()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    QGuiApplication app_;
    QTemporaryDir folder_;
};

} // namespace tolvane::bench
