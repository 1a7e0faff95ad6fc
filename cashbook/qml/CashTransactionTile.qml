import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls

// One row of the cash box: badge, description and date, the amount and the balance after it.
// A tap does nothing.
Item {
    id: tile

    property string description
    property string dateText
    property string amountText
    property string balanceText
    property bool isIncome: true
    readonly property color accent: isIncome ? ThemeController.income : ThemeController.expense

    implicitHeight: content.implicitHeight + 16

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: tile.isIncome ? ThemeController.incomeBadge : ThemeController.expenseBadge
            IconGlyph {
                anchors.centerIn: parent
                glyph: tile.isIncome ? Glyphs.arrowUpward : Glyphs.arrowDownward   // arrow_upward, arrow_downward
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
        ColumnLayout {
            spacing: 2
            Label {
                objectName: "tileAmount"
                Layout.alignment: Qt.AlignRight
                text: tile.amountText
                font.pixelSize: 16
                font.bold: true
                color: tile.accent
            }
            Label {
                objectName: "tileBalance"
                Layout.alignment: Qt.AlignRight
                text: tile.balanceText
                font.pixelSize: 12
            }
        }
    }
}
