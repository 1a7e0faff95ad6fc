import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Controls

// The amber add button floating at the end corner of a list.
RoundButton {
    id: button
    objectName: "floatingAddButton"
    width: 56
    height: 56
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 16
    Material.background: Material.color(Material.Amber)
    Material.elevation: 6
    contentItem: IconGlyph { glyph: "\ue145"; color: "black"; size: 24 }
}
