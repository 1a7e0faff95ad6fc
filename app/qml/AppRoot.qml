import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.App

ApplicationWindow {
    id: window

    readonly property var theme: ThemeController.palette

    title: "Tolvane"
    // What the window asks for; it opens cut down to the free area of a smaller screen.
    width: 1280
    height: 800
    minimumWidth: 800
    minimumHeight: 560
    visible: true

    Material.theme: theme.dark ? Material.Dark : Material.Light
    Material.primary: theme.primary
    Material.accent: theme.accent
    Material.background: theme.dark ? undefined : theme.background
    Material.foreground: theme.dark ? undefined : theme.foreground
    // The families of the language: Urdu needs a face of its own.
    font: LanguageController.font

    LayoutMirroring.enabled: LanguageController.rightToLeft
    LayoutMirroring.childrenInherit: true

    RouterStack {
        id: pages
        objectName: "stack"
        anchors.fill: parent
        visible: !StartupReport.failed
    }

    ServicesErrorPage {
        anchors.fill: parent
        visible: StartupReport.failed
        service: StartupReport.failedService
        reason: StartupReport.reason
    }

    Snackbar {
        id: snackbar
    }

    MessageDialogHost {
        id: messageDialog
    }

    Connections {
        target: Notifier
        function onShown(title, message, durationMs, atTop, background) {
            snackbar.show(title, message, durationMs, atTop, background)
        }
        function onDialogShown(title, message) {
            messageDialog.show(title, message)
        }
    }

    // No initial route is configured: the application starts on "/".
    Component.onCompleted: {
        // Before the window is first shown.
        WindowPlacement.fitToScreen(window)
        if (!StartupReport.failed)
            Router.clearAndOpen("/")
    }
}
