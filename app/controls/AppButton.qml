import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The filled button of the forms; text is shown unchanged.
Button {
    id: control
    padding: 20
    font.pixelSize: 16
    Material.elevation: 0
    contentItem: Label {
        text: control.text
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: 64
        radius: 20
        color: control.down ? Qt.darker(control.Material.primary, 1.2) : control.Material.primary
        opacity: control.enabled ? 1 : 0.5
    }
}
