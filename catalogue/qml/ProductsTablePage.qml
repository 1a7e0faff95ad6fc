import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/itemviewtable": the active products with category and stock, searched, sorted and
// paged ten at a time.
Page {
    id: page
    objectName: "productsTablePage"

    readonly property ProductsController controller: Router.controller("ProductsController") as ProductsController
    // Width class of the window: 0 narrow, 1 medium, 2 wide.
    readonly property int widthClass: page.controller ? page.controller.widthClass(Window.width > 0 ? Window.width : width) : 2
    property int pendingDeleteId: -1
    property string pendingDeleteImage

    onWidthClassChanged: if (controller) controller.tableWidthClass = widthClass
    Component.onCompleted: if (controller) controller.tableWidthClass = widthClass

    header: PageBar {
        title: qsTrId("table") + " " + qsTrId("products")
        drawer: drawer
    }

    AppDrawer { id: drawer }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ExportPdfAction {
                objectName: "productsPdfAction"
                enabled: page.controller && page.controller.listPdfAvailable
                onExportRequested: page.controller.generateProductsListPdf()
            }
            Button {
                objectName: "csvButton"
                highlighted: true
                font.bold: true
                text: "CSV"
                onClicked: {
                    page.controller.exportProductsCsv()
                    Router.back()
                }
            }
            FormTextField {
                objectName: "searchField"
                Layout.fillWidth: true
                label: qsTrId("search")
                hint: qsTrId("search products") + " . . . ."
                icon: Glyphs.search
                onEdited: (text) => page.controller.filterProducts(text)
            }
        }

        StatusView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            status: page.controller ? page.controller.status : St.none
            empty: page.controller ? page.controller.empty : false

            Flickable {
                id: scroll
                objectName: "productsFlick"
                anchors.fill: parent
                contentHeight: table.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                // Columns follow the width class: narrow shows image, product, stock, movements
                // and remove; medium adds id, cost, purchased and sold; wide adds the category and
                // the header words of the icon columns.
                ListTable {
                    id: table
                    objectName: "productsTable"
                    width: scroll.width
                    // In a scroll: the table is as tall as its page of rows.
                    sizeToPage: true
                    model: page.controller ? page.controller.table : null
                    pager: page.controller ? page.controller.tablePage : null
                    rowHeight: 56
                    endRoom: addButton.room
                    onHeaderTapped: (column) => page.controller.sortByColumn(column)
                    onCellAction: (row, action) => {
                        if (action === "edit")
                            page.controller.openProductEdit(row)
                        else if (action === "movements")
                            page.controller.openProductMovements(row)
                        else if (action === "lock")
                            lockDialog.open()
                        else if (action === "delete") {
                            page.pendingDeleteId = page.controller.shownIdAt(row)
                            page.pendingDeleteImage = page.controller.shownImageAt(row)
                            deleteDialog.open()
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
        id: lockDialog
        objectName: "lockDialog"
        title: "Atencion"
        text: "Este elemento es imborrable"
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
