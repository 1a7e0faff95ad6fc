import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Pos

// The cart of the wide layout (and, compact, of the narrow one): image, product, unit price
// (editable when the settings allow it), units, line total and a button that takes one unit off.
Item {
    id: root

    property PosController controller
    property bool compact: false
    readonly property int headerSize: compact ? 12 : 14
    readonly property real imageWidth: compact ? 0 : 48
    readonly property real buttonWidth: 40
    // Name, price, units, total share what the image and the button leave.
    readonly property real share: (width - imageWidth - buttonWidth) / 10
    // The name keeps this much from the picture on its leading side, in either direction.
    readonly property real nameGap: 8
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property alias rows: list

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 12
            color: Qt.rgba(0.07, 0.31, 0.2, 0.08)
            radius: 4
            Row {
                id: headerRow
                anchors.verticalCenter: parent.verticalCenter
                // A word longer than the picture's column gets smaller rather than cut.
                Label {
                    objectName: "imageHeader"
                    visible: !root.compact
                    width: root.imageWidth
                    text: qsTrId("image")
                    font.bold: true
                    font.pixelSize: root.headerSize
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    horizontalAlignment: Text.AlignHCenter
                }
                Label {
                    objectName: "productHeader"
                    width: root.share * 4
                    leftPadding: root.rtl ? 0 : root.nameGap
                    rightPadding: root.rtl ? root.nameGap : 0
                    text: qsTrId("product")
                    horizontalAlignment: Text.AlignLeft
                    font.bold: true
                    font.pixelSize: root.headerSize
                    elide: Text.ElideRight
                }
                // Compact cells put their price and total at the end: so do their headers,
                // over the text (the price's box is 4 px short of its column, padded 4).
                Label {
                    objectName: "priceHeader"
                    width: root.share * 2.4
                    leftPadding: root.compact && root.rtl ? 8 : 0
                    rightPadding: root.compact && !root.rtl ? 8 : 0
                    text: qsTrId("price")
                    font.bold: true
                    font.pixelSize: root.headerSize
                    horizontalAlignment: root.compact ? Text.AlignRight : Text.AlignHCenter
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "unitHeader"
                    width: root.share * 1.4
                    text: qsTrId("unit")
                    font.bold: true
                    font.pixelSize: root.headerSize
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "totalHeader"
                    width: root.share * 2.2
                    text: qsTrId("total")
                    font.bold: true
                    font.pixelSize: root.headerSize
                    horizontalAlignment: root.compact ? Text.AlignRight : Text.AlignHCenter
                    elide: Text.ElideRight
                }
                IconGlyph {
                    width: root.buttonWidth
                    glyph: Glyphs.remove
                    size: root.compact ? 16 : 18
                }
            }
        }

        ListView {
            id: list
            objectName: "cartRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.controller ? root.controller.cartModel : null
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: line
                required property int index
                required property string name
                required property url image
                required property TextController priceField
                required property string quantityText
                required property string lineTotal
                // Shown while the typed price is not one the line can take.
                readonly property string priceMessage: line.priceField && root.controller
                                                       ? root.controller.priceError(line.priceField.text) : ""
                readonly property real rowHeight: root.compact ? 40 : 52

                objectName: "cartLine_" + index
                width: list.width
                height: rowHeight + (priceMessage !== "" ? messageLabel.implicitHeight + 2 : 0)

                Row {
                    id: cells
                    y: (line.rowHeight - height) / 2
                    ProductImage {
                        visible: !root.compact
                        width: root.imageWidth
                        height: 40
                        source: line.image
                    }
                    Label {
                        objectName: "lineName"
                        width: root.share * 4
                        leftPadding: root.rtl ? 0 : root.nameGap
                        rightPadding: root.rtl ? root.nameGap : 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.name
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.pixelSize: root.compact ? 13 : 14
                    }
                    OutlinedField {
                        objectName: "linePrice"
                        width: root.share * 2.4 - 4
                        anchors.verticalCenter: parent.verticalCenter
                        controller: line.priceField
                        readOnly: !root.controller.isEditingPrice
                        horizontalAlignment: root.compact ? TextInput.AlignRight : TextInput.AlignHCenter
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        font.pixelSize: root.compact ? 13 : 14
                        padH: 4
                        padV: 4
                        borderWidth: root.compact && line.priceMessage === "" ? 0 : 1
                        borderColor: line.priceMessage !== "" ? Material.color(Material.Red)
                                                              : (Material.theme === Material.Dark ? Material.foreground : "black")
                        cornerRadius: 6
                        // Left, the field shows the price the line counts.
                        onActiveFocusChanged: if (!activeFocus) root.controller.showCountedPrice(line.index)
                    }
                    // The rest of the price's column: the cells after it stand under their headers.
                    Item { width: 4; height: 1 }
                    Label {
                        objectName: "lineUnits"
                        width: root.share * 1.4
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.quantityText
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Label {
                        objectName: "lineTotal"
                        width: root.share * 2.2
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.lineTotal
                        horizontalAlignment: root.compact ? Text.AlignRight : Text.AlignHCenter
                        elide: Text.ElideLeft
                    }
                    ToolButton {
                        objectName: "removeButton"
                        width: root.buttonWidth
                        anchors.verticalCenter: parent.verticalCenter
                        contentItem: IconGlyph { glyph: Glyphs.remove; color: "#D32F2F"; size: 20 }
                        onClicked: root.controller.removeOneFromCart(line.index)
                    }
                }
                Label {
                    id: messageLabel
                    objectName: "priceMessage"
                    visible: line.priceMessage !== ""
                    // Under the price cell, as wide as the cells after the name.
                    x: root.rtl ? cells.width - root.imageWidth - root.share * 4 - width : root.imageWidth + root.share * 4
                    y: line.rowHeight - 2
                    width: root.share * 6
                    text: line.priceMessage
                    color: Material.color(Material.Red)
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#EEEEEE"
                }
            }
        }
    }
}
