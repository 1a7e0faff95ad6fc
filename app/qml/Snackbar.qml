import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App

// A message at the bottom of the window that goes away by itself.
Popup {
    id: bar
    objectName: "snackbar"

    property string title
    property string message
    property bool atTop: false
    // Empty: the dark bar of the theme; a colour: that background with black text.
    property string tint: ""
    readonly property color textColor: tint === "" ? "#FFFFFF" : "#000000"

    // Messages that came while another was up, shown in turn once it has gone.
    property var pending: []

    function show(newTitle, newMessage, durationMs, top, colour) {
        pending = pending.concat([{ title: newTitle, message: newMessage, durationMs: durationMs,
                                    atTop: top === true, tint: colour ? colour : "" }])
        if (!visible)
            showNext()
    }

    function showNext() {
        if (pending.length === 0)
            return
        const next = pending[0]
        pending = pending.slice(1)
        title = next.title
        message = next.message
        atTop = next.atTop
        tint = next.tint
        hideTimer.interval = next.durationMs > 0 ? next.durationMs : 3000
        open()
        hideTimer.restart()
    }

    onClosed: showNext()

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
