import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Pos

// The product strip of the narrow layout: the first 15 products in a horizontal row. A tap adds
// the product at once.
ListView {
    id: root
    objectName: "productStrip"

    property PosController controller

    orientation: ListView.Horizontal
    clip: true
    spacing: 6
    model: controller ? controller.stripProducts : null
    // Every tile made at once, none ahead of the scroll: a search that empties the rows while one
    // is still being made beside the frames has the view log "DelegateModel::cancel: index out range".
    cacheBuffer: 0
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AlwaysOn }

    delegate: Item {
        id: cell
        required property int index
        required property string name
        required property url image
        required property string priceText
        required property string stockText
        required property bool lowStock

        objectName: "stripTile_" + index
        width: 150
        height: root.height - 12

        Pane {
            anchors.fill: parent
            anchors.margins: 3
            padding: 0
            Material.elevation: 3
            background: Rectangle { radius: 12; color: Material.backgroundColor; border.color: "#E0E0E0" }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 6
                spacing: 4
                ProductImage {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 100
                    fillMode: Image.PreserveAspectCrop
                    source: cell.image
                }
                Label {
                    Layout.fillWidth: true
                    text: cell.name
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item { Layout.fillHeight: true }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: cell.priceText + " " + root.controller.currency
                        color: "#2E7D32"
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    IconGlyph {
                        glyph: "\ue179"   // inventory
                        size: 16
                        color: cell.lowStock ? "#D32F2F" : Material.foreground
                    }
                    Label {
                        text: cell.stockText
                        color: cell.lowStock ? "#D32F2F" : Material.foreground
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.tapStripTile(cell.index)
            }
        }
    }
}
