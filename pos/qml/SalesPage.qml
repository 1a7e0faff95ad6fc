import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// Route "/saleview": every active sales line, newest first, ten a page; wide above 600 px.
Page {
    id: page
    objectName: "salesPage"

    readonly property SalesController controller: Router.controller("SalesController") as SalesController
    readonly property bool wide: width > 600
    property double pendingDelete: -1

    onWideChanged: if (controller) controller.wide = wide
    Component.onCompleted: if (controller) controller.wide = wide

    header: PageBar {
        title: qsTrId("table") + " " + qsTrId("sales")
        drawer: drawer
        ToolButton {
            objectName: "saleInvoicesButton"
            contentItem: IconGlyph { glyph: Glyphs.receipt; color: "white" }
            onClicked: page.controller.openSaleInvoices()
        }
    }

    AppDrawer { id: drawer }

    StandardDialog {
        id: deleteDialog
        objectName: "deleteSaleDialog"
        title: "Atencion"
        text: "Seguro que quiere borrar esta venta, es irreversible"
        cancelAction: function() {}
        confirmAction: function() {
            page.controller.deleteSaleWithId(page.pendingDelete)
            deleteDialog.close()
        }
    }

    StatusView {
        anchors.fill: parent
        status: page.controller.status
        empty: page.controller.empty
        noRowsIsFailure: true

        Flickable {
            id: scroll
            objectName: "salesScroll"
            // The bar's side is kept free while the page scrolls, so the bar never lies over the
            // pager's arrow at that side (the left in a right-to-left language).
            readonly property real barRoom: contentHeight > height ? bar.width : 0
            anchors.fill: parent
            contentHeight: content.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { id: bar; objectName: "salesScrollBar" }

            ColumnLayout {
                id: content
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: scroll.barRoom
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 8
                    spacing: 10
                    ExportPdfAction {
                        objectName: "salesPdfButton"
                        enabled: page.controller.pdfAvailable
                        onExportRequested: page.controller.generateSalesListPdf()
                    }
                    FormTextField {
                        objectName: "salesSearchField"
                        Layout.fillWidth: true
                        label: qsTrId("search")
                        hint: qsTrId("search_invoice") + " . . . ."
                        icon: Glyphs.search
                        onEdited: function(text) { page.controller.filterSales(text) }
                    }
                }

                ListTable {
                    id: table
                    objectName: "salesTable"
                    sizeToPage: true
                    Layout.fillWidth: true
                    model: page.controller.table
                    rowsPerPage: 10
                    onHeaderTapped: function(column) { page.controller.sortByColumn(column) }
                    onCellAction: function(row, action) {
                        if (action === "edit")
                            page.controller.openEditSale(row)
                        else if (action === "product")
                            page.controller.openProductMovements(row)
                        else if (action === "client")
                            page.controller.openClientMovements(row)
                        else if (action === "delete") {
                            page.pendingDelete = page.controller.shownIdAt(row)
                            deleteDialog.open()
                        }
                    }
                }
            }
        }
    }
}
