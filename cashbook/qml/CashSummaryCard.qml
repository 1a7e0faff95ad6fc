import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// One total of the cash box: icon and title on one line, the amount under it. Compact in a
// window at most 1500 wide.
Pane {
    id: card

    property string title
    property string amountText
    property color accent
    property string icon
    readonly property bool compact: (Window.window ? Window.window.width : 0) <= 1500

    padding: compact ? 8 : 14
    Material.elevation: 2
    background: Rectangle {
        color: card.Material.backgroundColor
        radius: 12
        border.color: "#DDDDDD"
    }

    contentItem: ColumnLayout {
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            spacing: card.compact ? 4 : 12
            IconGlyph {
                glyph: card.icon
                color: card.accent
                size: card.compact ? 15 : 20
            }
            Label {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.title
                font.pixelSize: card.compact ? 10 : 20
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        Label {
            objectName: "cardAmount"
            Layout.fillWidth: true
            text: card.amountText
            font.pixelSize: card.compact ? 12 : 20
            font.bold: true
            color: card.accent
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }
}
