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
    readonly property real numberWidth: Math.max(48, (availableWidth - productWidth - 24) / 3)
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

        GridLayout {
            objectName: "invoiceLines"
            Layout.fillWidth: true
            columns: 4
            columnSpacing: 8
            rowSpacing: 6
            Repeater {
                model: ["product", "qty", "price", "total"]
                delegate: Label {
                    required property string modelData
                    required property int index
                    Layout.preferredWidth: index === 0 ? card.productWidth : card.numberWidth
                    text: qsTrId(modelData)
                    font.bold: true
                    font.pixelSize: 13
                    horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                    elide: Text.ElideRight
                }
            }
            Repeater {
                model: card.lines.length * 4
                delegate: Label {
                    required property int index
                    readonly property var line: card.lines[Math.floor(index / 4)]
                    readonly property int column: index % 4
                    objectName: "line_" + Math.floor(index / 4) + "_" + column
                    Layout.preferredWidth: column === 0 ? card.productWidth : card.numberWidth
                    text: column === 0 ? line.product
                        : column === 1 ? line.qty
                        : (column === 2 ? line.price : line.total) + " " + card.currency
                    font.pixelSize: 13
                    maximumLineCount: column === 0 ? 2 : 1
                    wrapMode: column === 0 ? Text.Wrap : Text.NoWrap
                    elide: Text.ElideRight
                    horizontalAlignment: column === 0 ? Text.AlignLeft : Text.AlignRight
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
