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
    readonly property int nameLimit: widthClass === 0 ? 20 : 40
    property int pendingDeleteId: -1
    property string pendingDeleteImage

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

            ProductsTable {
                anchors.fill: parent
                controller: page.controller
                widthClass: page.widthClass
                nameLimit: page.nameLimit
                endRoom: addButton.room
                onEditRequested: (row) => page.controller.openProductEdit(row)
                onMovementsRequested: (row) => page.controller.openProductMovements(row)
                onLockRequested: lockDialog.open()
                onDeleteRequested: (id, image) => {
                    page.pendingDeleteId = id
                    page.pendingDeleteImage = image
                    deleteDialog.open()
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
