import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// One purchase invoice: its head, its lines, its units and total.
Frame {
    id: card

    required property int index
    required property string invoice
    required property string providerName
    required property bool paid
    required property string dateText
    required property string units
    required property string totalText
    required property var lines
    property PurchaseInvoicesController controller: Router.controller("PurchaseInvoicesController") as PurchaseInvoicesController
    property real windowWidth: 1024

    // The product column takes three shares of the width, the others one each.
    function columnWidth(column) { return (availableWidth - 32) * (column === 0 ? 3 : 1) / 7 }

    objectName: "invoiceCard_" + index
    width: windowWidth > 768 ? 768 : windowWidth
    padding: 12
    Material.elevation: 2
    background: Rectangle { color: "white"; radius: 6; border.color: "#E0E0E0" }

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Repeater {
                model: [
                    { label: qsTrId("invoice"), value: card.invoice },
                    { label: qsTrId("provider"), value: card.providerName }
                ]
                delegate: Column {
                    required property var modelData
                    Layout.preferredWidth: (card.availableWidth - 18) / 4
                    Label { width: parent.width; horizontalAlignment: Text.AlignLeft; text: modelData.label; font.pixelSize: 12; color: "#757575" }
                    Label { width: parent.width; horizontalAlignment: Text.AlignLeft; text: modelData.value; font.pixelSize: 15; font.bold: true; color: "black"; elide: Text.ElideRight }
                }
            }
            Label {
                objectName: "paidState"
                Layout.preferredWidth: (card.availableWidth - 18) / 4
                text: card.paid ? qsTrId("paid") : qsTrId("pending")
                horizontalAlignment: Text.AlignLeft
                color: card.paid ? "black" : Material.color(Material.Red)
                font.pixelSize: 15
                font.bold: true
            }
            Label {
                Layout.preferredWidth: (card.availableWidth - 18) / 4
                text: card.dateText
                horizontalAlignment: Text.AlignLeft
                color: "black"
                font.pixelSize: 15
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 5
            columnSpacing: 8
            rowSpacing: 4
            Repeater {
                model: ["product", "quantity", "cost", "price", "total"]
                delegate: Label {
                    required property string modelData
                    required property int index
                    Layout.preferredWidth: card.columnWidth(index)
                    text: qsTrId(modelData)
                    horizontalAlignment: Text.AlignLeft
                    font.bold: true
                    color: "black"
                }
            }
            Repeater {
                model: card.lines.length * 5
                delegate: Label {
                    required property int index
                    readonly property var line: card.lines[Math.floor(index / 5)]
                    Layout.preferredWidth: card.columnWidth(index % 5)
                    text: [line.name, line.quantity, line.cost, line.price, line.total][index % 5]
                    horizontalAlignment: Text.AlignLeft
                    color: "black"
                    elide: Text.ElideRight
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            ExportPdfAction {
                objectName: "invoicePdfButton"
                enabled: card.controller ? card.controller.pdfAvailable : false
                onExportRequested: card.controller.exportPurchaseInvoicePdf(card.index)
            }
            Label {
                objectName: "unitsLine"
                Layout.fillWidth: true
                text: qsTrId("products") + " :  " + card.units + "  " + qsTrId("units")
                color: "black"
                font.pixelSize: 15
            }
            Label {
                objectName: "totalLine"
                text: qsTrId("total") + " : " + card.totalText + " " + qsTrId("Dhs")
                color: "black"
                font.pixelSize: 15
                font.bold: true
            }
        }
    }
}
