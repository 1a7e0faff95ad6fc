import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// One chip of the permissions: filled with the primary colour and a white label while
// selected. A tap asks for the other state through toggled(); the owner decides.
AbstractButton {
    id: chip

    property bool selected: false
    signal toggled(bool selected)

    implicitHeight: 32
    implicitWidth: label.implicitWidth + 24
    padding: 0
    hoverEnabled: true
    onClicked: chip.toggled(!chip.selected)

    background: Rectangle {
        radius: 8
        color: chip.selected ? chip.Material.primary
                             : (chip.hovered ? Qt.rgba(0, 0, 0, 0.06) : "transparent")
        border.width: chip.selected ? 0 : 1
        border.color: "#9E9E9E"
    }
    contentItem: Label {
        id: label
        text: chip.text
        color: chip.selected ? "white" : chip.Material.foreground
        font.pixelSize: 14
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
