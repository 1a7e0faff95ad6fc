import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Catalogue

// The products table: a header with the sort taps, one page of rows, the page footer. Columns
// follow the width class: narrow shows image, product, stock, movements and remove; medium adds
// id, cost, purchased and sold; wide adds the category and the header words of the icon columns.
ColumnLayout {
    id: table

    property ProductsController controller
    property int widthClass: 2
    property int nameLimit: 40
    // The room of the page's floating button, kept free at the table's end.
    property real endRoom: 0
    readonly property bool medium: widthClass >= 1
    readonly property bool wide: widthClass === 2

    signal editRequested(int row)
    signal movementsRequested(int row)
    signal lockRequested()
    signal deleteRequested(int id, string image)

    readonly property real idWidth: medium ? 64 : 0
    readonly property real imageWidth: wide ? 64 : 48
    readonly property real categoryWidth: wide ? 160 : 0
    readonly property real numberWidth: medium ? 96 : 0
    readonly property real stockWidth: 80
    readonly property real iconWidth: 72
    readonly property real fixedWidth: idWidth + imageWidth + categoryWidth + 3 * numberWidth + stockWidth + 2 * iconWidth
    readonly property real productWidth: Math.max(wide ? 320 : 180, flick.width - fixedWidth)
    readonly property real rowWidth: fixedWidth + productWidth

    spacing: 0

    Flickable {
        id: flick
        objectName: "productsFlick"
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: table.rowWidth
        contentHeight: height
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: ScrollBar {}

        ColumnLayout {
            width: table.rowWidth
            height: flick.height
            spacing: 0

            // Header
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                color: Qt.rgba(0, 0, 0, 0.04)
                Row {
                    anchors.fill: parent
                    HeaderCell { width: table.idWidth; visible: table.medium; text: "ID"; objectName: "sort_id"; onTapped: table.controller.sortProductsBy("id") }
                    HeaderCell { width: table.imageWidth; text: qsTrId("image"); small: !table.wide; objectName: "header_image" }
                    HeaderCell { width: table.productWidth; text: qsTrId("product"); small: !table.wide; objectName: "sort_producto"; onTapped: table.controller.sortProductsBy("producto") }
                    HeaderCell { width: table.categoryWidth; visible: table.wide; text: qsTrId("category"); objectName: "sort_categoria"; onTapped: table.controller.sortProductsBy("categoria") }
                    HeaderCell { width: table.numberWidth; visible: table.medium; text: qsTrId("cost") }
                    HeaderCell { width: table.numberWidth; visible: table.medium; text: qsTrId("purchased") }
                    HeaderCell { width: table.numberWidth; visible: table.medium; text: qsTrId("sold") }
                    HeaderCell {
                        width: table.stockWidth
                        text: table.wide ? qsTrId("stock") : ""
                        glyph: table.wide ? "" : "\ue1a1"
                        tip: qsTrId("stock")
                        objectName: "sort_stockActual"
                        onTapped: table.controller.sortProductsBy("stockActual")
                    }
                    HeaderCell { width: table.iconWidth; glyph: Glyphs.schedule; tip: qsTrId("product_movements") }
                    HeaderCell { width: table.iconWidth; text: table.wide ? qsTrId("remove") : ""; glyph: table.wide ? "" : Glyphs.remove }
                }
            }

            ListView {
                id: rows
                objectName: "productRows"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: table.controller ? table.controller.tablePage : null
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    id: rowItem
                    required property int index
                    required property var productId
                    required property string name
                    required property string image
                    required property string imageSource
                    required property string categoryName
                    required property string costText
                    required property var purchased
                    required property var sold
                    required property var stock
                    required property bool locked
                    readonly property var nameParts: table.controller.nameLines(name, table.nameLimit)

                    width: rows.width
                    height: 56
                    color: index % 2 ? Qt.rgba(0, 0, 0, 0.02) : "transparent"
                    Row {
                        anchors.fill: parent
                        Label { width: table.idWidth; visible: table.medium; height: parent.height; text: rowItem.productId; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter }
                        Item {
                            width: table.imageWidth
                            height: parent.height
                            ProductImage {
                                anchors.centerIn: parent
                                width: table.wide ? 40 : 30
                                height: width
                                source: rowItem.imageSource
                            }
                        }
                        ItemDelegate {
                            objectName: "productCell"
                            width: table.productWidth
                            height: parent.height
                            padding: 4
                            onClicked: table.editRequested(rowItem.index)
                            contentItem: RowLayout {
                                spacing: 4
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Repeater {
                                        model: rowItem.nameParts
                                        Label {
                                            required property string modelData
                                            Layout.fillWidth: true
                                            text: modelData
                                            elide: Text.ElideRight
                                            font.pixelSize: rowItem.nameParts.length > 1 ? (table.widthClass === 0 ? 10 : 12)
                                                                                         : (table.widthClass === 0 ? 12 : 15)
                                            horizontalAlignment: Text.AlignLeft
                                        }
                                    }
                                }
                                IconGlyph { glyph: Glyphs.edit; size: 16; color: Material.hintTextColor }
                            }
                        }
                        Label { width: table.categoryWidth; visible: table.wide; height: parent.height; text: rowItem.categoryName; elide: Text.ElideRight; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter }
                        Label { width: table.numberWidth; visible: table.medium; height: parent.height; text: rowItem.costText; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter }
                        Label { width: table.numberWidth; visible: table.medium; height: parent.height; text: rowItem.purchased; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter }
                        Label { width: table.numberWidth; visible: table.medium; height: parent.height; text: rowItem.sold; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter }
                        Label { width: table.stockWidth; height: parent.height; text: rowItem.stock; font.bold: true; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignHCenter }
                        ToolButton {
                            objectName: "movementsButton"
                            width: table.iconWidth
                            height: parent.height
                            contentItem: IconGlyph { glyph: Glyphs.schedule; size: 22; color: Material.primary }
                            onClicked: table.movementsRequested(rowItem.index)
                        }
                        ToolButton {
                            objectName: rowItem.locked ? "lockButton" : "deleteButton"
                            width: table.iconWidth
                            height: parent.height
                            contentItem: IconGlyph {
                                glyph: rowItem.locked ? Glyphs.lock : Glyphs.remove
                                size: 22
                                color: rowItem.locked ? Material.hintTextColor : Material.color(Material.Red)
                            }
                            onClicked: rowItem.locked ? table.lockRequested() : table.deleteRequested(rowItem.productId, rowItem.image)
                        }
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Material.dividerColor }
                }
            }
        }
    }

    PageFooter {
        Layout.fillWidth: true
        pager: table.controller ? table.controller.tablePage : null
        endRoom: table.endRoom
    }
}
