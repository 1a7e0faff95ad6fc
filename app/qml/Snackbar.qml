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
    property bool atTop: false
    // Empty: the dark bar of the theme; a colour: that background with black text.
    property string tint: ""
    readonly property color textColor: tint === "" ? "#FFFFFF" : "#000000"

    function show(newTitle, newMessage, durationMs, top, colour) {
        title = newTitle
        message = newMessage
        atTop = top === true
        tint = colour ? colour : ""
        hideTimer.interval = durationMs > 0 ? durationMs : 3000
        open()
        hideTimer.restart()
    }

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: atTop ? 16 : parent.height - height - 16
    width: Math.min(parent.width - 32, 560)
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.theme: Material.Dark

    background: Rectangle {
        radius: 8
        color: bar.tint === "" ? "#323232" : bar.tint
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 4
        Label {
            Layout.fillWidth: true
            text: bar.title
            font.bold: true
            color: bar.textColor
            visible: text.length > 0
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: bar.message
            color: bar.textColor
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }

    Timer {
        id: hideTimer
        interval: 3000
        onTriggered: bar.close()
    }
}
