import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// One row of the settings screen: an icon and a looked-up title, tapped to act.
ItemDelegate {
    id: row

    property string glyph
    property string titleKey

    Layout.fillWidth: true
    contentItem: RowLayout {
        spacing: 16
        IconGlyph { glyph: row.glyph; size: 24; color: Material.primary }
        Label {
            Layout.fillWidth: true
            text: qsTrId(row.titleKey)
            font.pixelSize: 15
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }
}
