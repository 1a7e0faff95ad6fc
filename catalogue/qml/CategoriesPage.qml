import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/catview": the active categories, newest first, paged.
Page {
    id: page
    objectName: "categoriesPage"

    readonly property CategoriesController controller: Router.controller("CategoriesController") as CategoriesController
    property int pendingDeleteId: -1

    header: PageBar { title: qsTrId("categories"); drawer: drawer }

    AppDrawer { id: drawer }

    StatusView {
        anchors.fill: parent
        anchors.margins: 4
        status: page.controller ? page.controller.status : St.none
        empty: page.controller ? page.controller.empty : false

        Flickable {
            id: scroll
            objectName: "categoriesFlick"
            anchors.fill: parent
            contentHeight: table.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ListTable {
                id: table
                objectName: "categoriesTable"
                width: scroll.width >= 1200 ? 1000 : scroll.width
                x: (scroll.width - width) / 2
                // In a scroll: the table is as tall as its page of rows.
                sizeToPage: true
                model: page.controller ? page.controller.table : null
                pager: page.controller ? page.controller.tablePage : null
                rowHeight: 60
                rowsPerPageOptions: page.controller ? page.controller.rowsPerPageChoices : []
                endRoom: addButton.room
                headerStart: Component {
                    RowLayout {
                        Label { text: qsTrId("categories"); font.pixelSize: 18; font.bold: true; Layout.leftMargin: 8 }
                        Item { Layout.preferredWidth: 20 }
                        ExportPdfAction {
                            objectName: "categoriesPdfAction"
                            enabled: page.controller && page.controller.listPdfAvailable
                            onExportRequested: page.controller.generateCategoryListPdf()
                        }
                    }
                }
                onRowsPerPageChosen: (count) => page.controller.setRowsPerPage(count)
                onHeaderTapped: (column) => page.controller.sortByColumn(column)
                onCellAction: (row, action) => {
                    if (action === "edit")
                        page.controller.openCategoryEdit(row)
                    else if (action === "delete") {
                        page.pendingDeleteId = page.controller.idAt(row)
                        deleteDialog.open()
                    }
                }
            }
        }
    }

    FloatingButton {
        id: addButton
        objectName: "addCategoryButton"
        glyph: Glyphs.add
        Material.background: Material.color(Material.Amber)
        onClicked: page.controller.openCategoryAdd()
    }

    StandardDialog {
        id: deleteDialog
        objectName: "deleteCategoryDialog"
        title: "Atencion"
        text: "Seguro que quiere borrar esta categoria, es irreversible"
        cancelAction: function() {}
        confirmAction: function() {
            page.controller.deleteCategory(page.pendingDeleteId)
            deleteDialog.close()
        }
    }
}
