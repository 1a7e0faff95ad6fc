import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Pos

// The product tiles of the wide layout: 3 columns up to a 1500 px window, else 4. A tap adds
// the product (refused without stock when negative stock is off); a long press shows details.
StatusView {
    id: root

    property PosController controller

    readonly property int columns: (Window.window ? Window.window.width : 0) <= 1500 ? 3 : 4

    signal detailsRequested(string name, string description, url imageFile)

    status: controller ? controller.status : St.none
    empty: grid.count === 0

    GridView {
        id: grid
        objectName: "productGrid"
        anchors.fill: parent
        clip: true
        model: root.controller ? root.controller.gridProducts : null
        // Every tile made at once, none ahead of the scroll: a search that empties the rows while one
        // is still being made beside the frames has the view log "DelegateModel::cancel: index out range".
        cacheBuffer: 0
        cellWidth: width / root.columns
        cellHeight: cellWidth / 0.8
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: cell
            required property int index
            required property string tileName
            required property string name
            required property string description
            required property url image
            required property url imageFile
            required property string priceText
            required property string stockText
            required property bool lowStock

            objectName: "gridTile_" + index
            width: grid.cellWidth
            height: grid.cellHeight

            Pane {
                id: tile
                anchors.fill: parent
                anchors.margins: 5
                padding: 0
                Material.elevation: 3
                background: Rectangle {
                    radius: 12
                    color: Material.backgroundColor
                    border.color: "#E0E0E0"
                }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 4

                    ProductImage {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        source: cell.image
                    }
                    Label {
                        objectName: "tileName"
                        Layout.fillWidth: true
                        text: cell.tileName
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            objectName: "tilePrice"
                            Layout.fillWidth: true
                            text: cell.priceText + " " + root.controller.currency
                            color: "#2E7D32"
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            objectName: "stockBadge"
                            readonly property bool low: cell.lowStock
                            radius: height / 2
                            color: cell.lowStock ? "#D32F2F" : "#388E3C"
                            implicitHeight: badgeText.implicitHeight + 4
                            implicitWidth: Math.max(implicitHeight, badgeText.implicitWidth + 12)
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                text: cell.stockText
                                color: "white"
                                font.pixelSize: 12
                                font.bold: true
                            }
                        }
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.tapGridTile(cell.index)
                    onPressAndHold: root.detailsRequested(cell.name, cell.description, cell.imageFile)
                }
            }
        }
    }
}
