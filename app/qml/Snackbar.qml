import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App

// A message at the bottom of the window that goes away by itself. It stays clear of the
// controls pages name with Notifier.keepClear (the totals and payment buttons, a sheet's
// buttons): it goes just above them, or to the top when there is no room.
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
        place()
        hideTimer.restart()
    }

    // Placed when shown and when its height changes; a control that moves meanwhile is met
    // by the next message.
    property real placedY: 16
    function place() {
        if (!parent)
            return
        const preferred = atTop ? 16 : parent.height - height - 16
        placedY = Notifier.snackbarY(parent, x, width, preferred, height, 16)
    }

    onClosed: showNext()
    onHeightChanged: if (visible) place()

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: placedY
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
