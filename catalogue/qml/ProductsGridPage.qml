import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/itemview": every active product as a card, newest first.
Page {
    id: page
    objectName: "productsGridPage"

    readonly property ProductsController controller: Router.controller("ProductsController") as ProductsController
    readonly property int columns: page.controller ? page.controller.gridColumnCount(Window.width > 0 ? Window.width : width) : 1
    property int pendingDeleteId: -1
    property string pendingDeleteImage

    header: PageBar { title: "Productos local2"; showBack: true; backGoesToPos: true }

    StatusView {
        anchors.fill: parent
        status: page.controller ? page.controller.status : St.none
        empty: page.controller ? page.controller.empty : false

        GridView {
            id: grid
            objectName: "productGrid"
            anchors.fill: parent
            clip: true
            cellWidth: width / page.columns
            cellHeight: 120
            // The last cards scroll clear of the add button.
            bottomMargin: addButton.room
            model: page.controller ? page.controller.gridRows : null
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: cardItem
                required property int index
                required property var productId
                required property string name
                required property string image
                required property string categoryName
                required property string purchasedText
                required property string soldText
                required property string stockText
                width: grid.cellWidth
                height: grid.cellHeight

                Pane {
                    anchors.fill: parent
                    anchors.margins: 4
                    Material.elevation: 2
                    padding: 8
                    TapHandler { onTapped: page.controller.openGridProductEdit(cardItem.index) }
                    RowLayout {
                        id: row
                        // The row shares its width 1 : 2 : 16 (the delete button inside the last).
                        readonly property real share: Math.max(0, width - 3 * spacing) / 19
                        anchors.fill: parent
                        spacing: 8
                        Label {
                            Layout.preferredWidth: row.share
                            text: cardItem.productId
                        }
                        // The stored file alone: an asset path or the marker shows nothing.
                        Image {
                            Layout.preferredWidth: 2 * row.share
                            Layout.fillHeight: true
                            source: cardItem.image === "" || cardItem.image === "noimage" || cardItem.image.startsWith("assets/")
                                    ? "" : "file:" + cardItem.image
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: 120
                            asynchronous: true
                        }
                        ColumnLayout {
                            Layout.preferredWidth: 16 * row.share - 48
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: cardItem.name + " - " + cardItem.categoryName + " -Stock Actual : " + cardItem.stockText + " "
                                font.pixelSize: 15
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                            Label {
                                Layout.fillWidth: true
                                text: "comprado : " + cardItem.purchasedText + " -vendido : " + cardItem.soldText + " "
                                color: Material.hintTextColor
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                        ToolButton {
                            objectName: "gridDeleteButton"
                            contentItem: IconGlyph { glyph: Glyphs.remove; color: Material.color(Material.Red) }
                            onClicked: {
                                page.pendingDeleteId = cardItem.productId
                                page.pendingDeleteImage = cardItem.image
                                deleteDialog.open()
                            }
                        }
                    }
                }
            }
        }
    }

    FloatingButton {
        id: addButton
        objectName: "addProductButton"
        glyph: Glyphs.add
        onClicked: page.controller.openProductAdd()
    }

    StandardDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: "Atencion"
        text: "Seguro que quiere borrar este producto, es irreversible"
        cancelAction: function() {}
        confirmAction: function() {
            page.controller.deleteProduct(page.pendingDeleteId, page.pendingDeleteImage)
            deleteDialog.close()
        }
    }
}
