import QtQuick
import QtQuick.Controls.Material
import Tolvane.Controls

// The role field of the users form. Typed text stays in the name controller only; the value
// controller keeps the last picked value.
SelectFieldBase {
    id: field
    pickerTitle: label
    cornerRadius: 20
    borderWidth: 0
    borderColor: "transparent"
    padH: 30
    padV: 10
    background: Rectangle {
        implicitWidth: 200
        radius: 20
        color: field.Material.theme === Material.Dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)
    }
    // margin 8 is left to the layout: Layout.margins: 8
}
