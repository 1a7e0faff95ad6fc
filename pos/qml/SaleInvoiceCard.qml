import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// One sale invoice: its code, date and payment state, the client, the lines, the units and the
// subtotal with its tax.
Frame {
    id: card

    required property int index
    required property string invoice
    required property string dateText
    required property string clientName
    required property string paidKey
    required property string units
    required property string subtotalText
    required property string taxText
    required property var lines
    required property bool last
    property SaleInvoicesController controller: null
    property real windowWidth: 1024

    readonly property real productWidth: windowWidth < 768 ? 120 : 200
    // The least width of each figure column; the grid shares what the product column leaves.
    readonly property real numberWidth: 48
    readonly property string currency: controller ? controller.currency : ""

    objectName: "saleInvoiceCard_" + index
    padding: 16
    Material.elevation: 3
    background: Rectangle {
        color: card.Material.theme === Material.Dark ? "#2A2A2A" : "white"
        radius: 8
        border.color: card.Material.theme === Material.Dark ? "#3A3A3A" : "#E0E0E0"
    }

    ColumnLayout {
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "invoiceTitle"
                    Layout.fillWidth: true
                    text: qsTrId("invoice") + " #" + card.invoice
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Label {
                    objectName: "invoiceDate"
                    Layout.fillWidth: true
                    text: card.dateText
                    font.pixelSize: 13
                    color: card.Material.hintTextColor
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Rectangle {
                objectName: "paidChip"
                readonly property bool paid: card.paidKey === "paid"
                Layout.alignment: Qt.AlignTop
                implicitWidth: chipText.implicitWidth + 20
                implicitHeight: 28
                radius: 14
                color: paid ? "#E8F5E9" : "#FFF3E0"
                border.color: paid ? "#43A047" : "#FB8C00"
                Label {
                    id: chipText
                    objectName: "paidChipText"
                    anchors.centerIn: parent
                    text: qsTrId(card.paidKey)
                    font.pixelSize: 12
                    font.bold: true
                    color: parent.paid ? "#2E7D32" : "#E65100"
                }
            }
        }

        Label {
            objectName: "clientName"
            Layout.fillWidth: true
            text: card.clientName
            font.pixelSize: 14
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }

        // The product column keeps its width and the three figures share the rest equally. Each
        // cell's width is worked out here from the grid's own width, so a name wrapping onto two
        // lines only makes its row taller.
        Column {
            id: grid
            objectName: "invoiceLines"
            readonly property real columnSpacing: 8
            readonly property real figureWidth:
                Math.max(card.numberWidth, (width - card.productWidth - 3 * columnSpacing) / 3)
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            spacing: 6
            Repeater {
                // Row 0 is the head; row r > 0 shows line r - 1.
                model: card.lines.length + 1
                delegate: Row {
                    id: lineRow
                    required property int index
                    readonly property var line: index > 0 ? card.lines[index - 1] : null
                    spacing: grid.columnSpacing
                    Repeater {
                        model: 4
                        delegate: Label {
                            required property int index
                            readonly property int column: index
                            readonly property var line: lineRow.line
                            objectName: line ? "line_" + (lineRow.index - 1) + "_" + column : ""
                            width: column === 0 ? card.productWidth : grid.figureWidth
                            text: !line ? qsTrId(["product", "qty", "price", "total"][column])
                                : column === 0 ? line.product
                                : column === 1 ? line.qty
                                : (column === 2 ? line.price : line.total) + " " + card.currency
                            font.bold: !line
                            font.pixelSize: 13
                            maximumLineCount: line && column === 0 ? 2 : 1
                            wrapMode: line && column === 0 ? Text.Wrap : Text.NoWrap
                            elide: Text.ElideRight
                            horizontalAlignment: column === 0 ? Text.AlignLeft : Text.AlignRight
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: card.Material.dividerColor
        }

        RowLayout {
            Layout.fillWidth: true
            ExportPdfAction {
                objectName: "invoicePdfButton"
                enabled: card.controller ? card.controller.pdfAvailable : false
                onExportRequested: card.controller.generateShownInvoicePdf(card.index)
            }
            Label {
                objectName: "unitsLine"
                Layout.fillWidth: true
                text: card.units + " " + qsTrId("units")
                font.pixelSize: 14
                horizontalAlignment: Text.AlignLeft
            }
            ColumnLayout {
                spacing: 2
                Label {
                    objectName: "subtotalLine"
                    Layout.alignment: Qt.AlignRight
                    text: qsTrId("subtotal") + ": " + card.subtotalText + " " + card.currency
                    font.pixelSize: 15
                    font.bold: true
                }
                Label {
                    objectName: "taxLine"
                    Layout.alignment: Qt.AlignRight
                    text: qsTrId("tax") + " (" + (card.controller ? card.controller.taxRate : "") + "%): "
                          + card.taxText + " " + card.currency
                    font.pixelSize: 13
                    color: card.Material.hintTextColor
                }
            }
        }
    }
}
