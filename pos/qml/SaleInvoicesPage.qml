import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// Route "/saleinvoice": the active sales lines as one card per invoice, newest first.
Page {
    id: page
    objectName: "saleInvoicesPage"

    readonly property SaleInvoicesController controller: Router.controller("SaleInvoicesController") as SaleInvoicesController
    readonly property real sideMargin: width < 768 ? 8 : 24

    header: PageBar {
        title: qsTrId("invoices") + " • " + qsTrId("sales")
        bold: true
        drawer: drawer
    }

    AppDrawer { id: drawer }

    StatusView {
        anchors.fill: parent
        status: page.controller.status
        empty: page.controller.empty
        noRowsIsFailure: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            FormTextField {
                objectName: "invoiceSearchField"
                Layout.fillWidth: true
                Layout.leftMargin: page.sideMargin
                Layout.rightMargin: page.sideMargin
                Layout.topMargin: 8
                hint: qsTrId("search products") + "..."
                icon: Glyphs.search
                onEdited: function(text) { page.controller.filterSaleInvoices(text) }
            }
            Label {
                objectName: "invoiceCount"
                Layout.fillWidth: true
                Layout.leftMargin: page.sideMargin + 4
                Layout.rightMargin: page.sideMargin
                Layout.bottomMargin: 8
                text: page.controller.invoiceCount + " " + qsTrId("sales")
                font.pixelSize: 16
                font.bold: true
                horizontalAlignment: Text.AlignLeft
            }
            ListView {
                id: cards
                objectName: "saleInvoiceCards"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 12
                // A larger gap after the last card, which scrolls clear of the add button.
                bottomMargin: addButton.room
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: page.controller.cards
                delegate: Item {
                    id: slot
                    required property int index
                    required property var model
                    width: cards.width
                    height: card.implicitHeight
                    SaleInvoiceCard {
                        id: card
                        x: page.sideMargin
                        width: slot.width - 2 * page.sideMargin
                        index: slot.index
                        invoice: slot.model.invoice
                        dateText: slot.model.dateText
                        clientName: slot.model.clientName
                        paidKey: slot.model.paidKey
                        units: slot.model.units
                        subtotalText: slot.model.subtotalText
                        taxText: slot.model.taxText
                        lines: slot.model.lines
                        last: slot.model.last
                        controller: page.controller
                        windowWidth: page.width
                    }
                }
            }
        }
    }

    FloatingButton {
        id: addButton
        objectName: "addSaleButton"
        margin: 16
        glyph: Glyphs.add
        Material.background: Material.accent
        onClicked: page.controller.openAdd()
    }
}
