import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls

// One row of an entries list: badge, description and date, the amount, edit and remove.
// IncomeTile and ExpenseTile give the colours and the arrow.
ItemDelegate {
    id: tile

    property string description
    property string dateText
    property string amountText
    property color badgeColor
    property color accent
    property string arrow

    signal edit()
    signal remove()

    hoverEnabled: false
    down: false
    leftPadding: 16
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8

    contentItem: RowLayout {
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: tile.badgeColor
            IconGlyph {
                anchors.centerIn: parent
                glyph: tile.arrow
                color: tile.accent
                size: 22
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "tileDescription"
                Layout.fillWidth: true
                text: tile.description
                font.pixelSize: 16
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                objectName: "tileDate"
                Layout.fillWidth: true
                text: tile.dateText
                font.pixelSize: 14
                color: Material.hintTextColor
                horizontalAlignment: Text.AlignLeft
            }
        }
        Label {
            objectName: "tileAmount"
            text: tile.amountText
            font.pixelSize: 16
            font.bold: true
            color: tile.accent
        }
        ToolButton {
            objectName: "editButton"
            contentItem: IconGlyph { glyph: Glyphs.edit; color: tile.Material.foreground; size: 22 }
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("edit")
            onClicked: tile.edit()
        }
        ToolButton {
            objectName: "removeButton"
            contentItem: IconGlyph { glyph: Glyphs.remove; color: ThemeController.danger; size: 22 }
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("remove")
            onClicked: tile.remove()
        }
    }
}
