import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// One row of the settings screen: an icon and a looked-up title, with a smaller line under it
// when the row has a subtitle, tapped to act.
ItemDelegate {
    id: row

    property string glyph
    property string titleKey
    property string subtitleKey

    Layout.fillWidth: true
    contentItem: RowLayout {
        spacing: 16
        IconGlyph { glyph: row.glyph; size: 24; color: Material.primary }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: qsTrId(row.titleKey)
                font.pixelSize: 15
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "settingsRowSubtitle"
                Layout.fillWidth: true
                visible: row.subtitleKey !== ""
                text: row.subtitleKey !== "" ? qsTrId(row.subtitleKey) : ""
                font.pixelSize: 13
                color: Material.hintTextColor
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
    }
}
