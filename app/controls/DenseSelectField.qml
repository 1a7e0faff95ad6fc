import QtQuick
import QtQuick.Controls.Material
import Tolvane.Controls

// The compact select field of table rows: read-only, only a tap (which opens the sheet)
// changes it.
SelectFieldBase {
    id: field
    readOnly: true
    pickerTitle: ""
    placeholderText: nameController.text
    font.pixelSize: 14
    padH: 4
    padV: 2
    cornerRadius: 4
    borderColor: Material.theme === Material.Dark ? Material.foreground : "black"
    trailingSize: 20
    trailingColor: Material.primary
}
