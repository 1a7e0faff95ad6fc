import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App

// A message at the bottom of the window that goes away by itself.
Popup {
    id: bar

    property string title
    property string message

    function show(newTitle, newMessage) {
        title = newTitle
        message = newMessage
        open()
        hideTimer.restart()
    }

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height - 24
    width: Math.min(parent.width - 32, 560)
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.theme: Material.Dark

    background: Rectangle {
        radius: 8
        color: "#323232"
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 4
        Label {
            Layout.fillWidth: true
            text: bar.title
            font.bold: true
            color: "#FFFFFF"
            visible: text.length > 0
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: bar.message
            color: "#FFFFFF"
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.close()
    }
}
