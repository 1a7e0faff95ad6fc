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

        ColumnLayout {
            id: table
            width: page.width >= 1200 ? 1000 : parent.width
            anchors.horizontalCenter: parent.horizontalCenter
            height: parent.height
            spacing: 0
            readonly property real cellWidth: width / 4

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                Label { text: qsTrId("categories"); font.pixelSize: 18; font.bold: true; Layout.leftMargin: 16 }
                Item { Layout.preferredWidth: 20 }
                ExportPdfAction {
                    objectName: "categoriesPdfAction"
                    enabled: page.controller && page.controller.listPdfAvailable
                    onExportRequested: page.controller.generateCategoryListPdf()
                }
                Item { Layout.fillWidth: true }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                color: Qt.rgba(0, 0, 0, 0.04)
                Row {
                    anchors.fill: parent
                    HeaderCell { width: table.cellWidth; text: "ID" }
                    HeaderCell { width: table.cellWidth; text: qsTrId("image") }
                    HeaderCell {
                        objectName: "sortName"
                        width: table.cellWidth
                        text: qsTrId("name") + (page.controller.sortAscending ? "  ↑" : "  ↓")
                        onTapped: page.controller.sortCategoriesByName(!page.controller.sortAscending)
                    }
                    HeaderCell { width: table.cellWidth; text: qsTrId("remove") }
                }
            }
            ListView {
                objectName: "categoryRows"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: page.controller ? page.controller.tablePage : null
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    id: rowItem
                    required property int index
                    required property var categoryId
                    required property string name
                    required property string image
                    required property string imageSource
                    required property bool locked
                    width: ListView.view.width
                    height: 60
                    color: index % 2 ? Qt.rgba(0, 0, 0, 0.02) : "transparent"
                    Row {
                        anchors.fill: parent
                        ItemDelegate {
                            objectName: "categoryIdCell"
                            width: table.cellWidth; height: parent.height
                            onClicked: page.controller.openCategoryEdit(rowItem.index)
                            contentItem: Row {
                                spacing: 6
                                Label { text: rowItem.categoryId; anchors.verticalCenter: parent.verticalCenter }
                                IconGlyph { glyph: Glyphs.edit; size: 16; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                        Item {
                            width: table.cellWidth; height: parent.height
                            ProductImage { anchors.centerIn: parent; width: 50; height: 50; source: rowItem.imageSource }
                        }
                        Label { width: table.cellWidth; height: parent.height; text: rowItem.name; elide: Text.ElideRight; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        Item {
                            width: table.cellWidth; height: parent.height
                            IconGlyph { objectName: "lockedMarker"; anchors.centerIn: parent; visible: rowItem.locked; glyph: Glyphs.lock; color: Material.hintTextColor }
                            ToolButton {
                                objectName: "deleteCategoryButton"
                                anchors.centerIn: parent
                                visible: !rowItem.locked
                                contentItem: IconGlyph { glyph: Glyphs.remove; color: Material.color(Material.Red) }
                                onClicked: { page.pendingDeleteId = rowItem.categoryId; deleteDialog.open() }
                            }
                        }
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Material.dividerColor }
                }
            }
            PageFooter {
                Layout.fillWidth: true
                pager: page.controller ? page.controller.tablePage : null
                choices: page.controller ? page.controller.rowsPerPageChoices : []
                endRoom: addButton.room
                onRowsPerPageChosen: (count) => page.controller.setRowsPerPage(count)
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
