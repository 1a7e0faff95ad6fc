import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// Route "/purview": the active purchases, newest first, ten a page; narrow at 700 px and below.
Page {
    id: page
    objectName: "purchasesPage"

    readonly property PurchasesController controller: Router.controller("PurchasesController") as PurchasesController
    readonly property bool wide: width > 700
    property int pendingDelete: -1

    onWideChanged: if (controller) controller.wide = wide
    Component.onCompleted: if (controller) controller.wide = wide

    header: PageBar {
        title: qsTrId("purchases")
        drawer: drawer
        ToolButton {
            objectName: "addPurchaseButton"
            contentItem: IconGlyph { glyph: Glyphs.add; color: "white" }
            onClicked: page.controller.openAdd()
        }
    }

    AppDrawer { id: drawer }

    StandardDialog {
        id: deleteDialog
        objectName: "deletePurchaseDialog"
        title: "Atencion"
        text: "Seguro que quiere borrar esta compra, es irreversible"
        cancelAction: function() {}
        confirmAction: function() {
            page.controller.removePurchase(page.pendingDelete)
            deleteDialog.close()
        }
    }

    StatusView {
        anchors.fill: parent
        status: page.controller.status
        empty: page.controller.rowCount === 0
        noRowsIsFailure: true

        Flickable {
            anchors.fill: parent
            contentHeight: table.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ListTable {
                id: table
                objectName: "purchasesTable"
                width: parent.width
                model: page.controller.table
                rowsPerPage: 10
                // In a scroll: the table is as tall as its page of rows, whatever it holds.
                sizeToPage: true
                title: qsTrId("table") + " " + qsTrId("purchases")
                headerStart: Component {
                    ToolButton {
                        objectName: "invoicesButton"
                        contentItem: IconGlyph { glyph: Glyphs.receipt; color: Material.primary }
                        onClicked: page.controller.openInvoices()
                    }
                }
                headerEnd: Component {
                    ExportPdfAction {
                        objectName: "purchasesPdfButton"
                        enabled: page.controller.pdfAvailable
                        onExportRequested: page.controller.exportPurchasesListPdf()
                    }
                }
                onHeaderTapped: function(column) { page.controller.sortByColumn(column) }
                onCellAction: function(row, action) {
                    if (action === "edit")
                        page.controller.openEdit(row)
                    else if (action === "product")
                        page.controller.openProductMovements(row)
                    else if (action === "provider")
                        page.controller.openProviderMovements(row)
                    else if (action === "delete") {
                        page.pendingDelete = page.controller.idAt(row)
                        deleteDialog.open()
                    }
                }
            }
        }
    }
}
