import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// Route "/purinvoice": the active purchases as one card per invoice, newest first.
Page {
    id: page
    objectName: "purchaseInvoicesPage"

    readonly property PurchaseInvoicesController controller: Router.controller("PurchaseInvoicesController") as PurchaseInvoicesController

    header: PageBar {
        title: qsTrId("invoices") + "  --  " + qsTrId("purchases")
        drawer: drawer
    }

    AppDrawer { id: drawer }

    StatusView {
        anchors.fill: parent
        status: page.controller.status
        empty: page.controller.invoiceCount === 0
        noRowsIsFailure: true

        ListView {
            id: cards
            objectName: "invoiceCards"
            anchors.fill: parent
            clip: true
            spacing: 12
            // The last card scrolls clear of the add button.
            bottomMargin: addButton.room
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            header: Label {
                objectName: "invoiceCount"
                width: cards.width
                padding: 12
                text: " " + qsTrId("purchases") + " : " + page.controller.invoiceCount
                font.pixelSize: 18
                font.bold: true
            }
            model: page.controller.cards
            delegate: Item {
                required property int index
                required property var model
                width: cards.width
                height: card.implicitHeight
                PurchaseInvoiceCard {
                    id: card
                    anchors.horizontalCenter: parent.horizontalCenter
                    index: parent.index
                    invoice: parent.model.invoice
                    providerName: parent.model.providerName
                    paid: parent.model.paid
                    dateText: parent.model.dateText
                    units: parent.model.units
                    totalText: parent.model.totalText
                    lines: parent.model.lines
                    controller: page.controller
                    windowWidth: cards.width
                }
            }
        }
    }

    FloatingButton {
        id: addButton
        objectName: "floatingAddButton"
        margin: 16
        glyphColor: "black"
        Material.background: Material.color(Material.Amber)
        onClicked: page.controller.openAdd()
    }
}
