import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// The clients or providers list: every active row, newest first, in a paginated table.
Page {
    id: page

    property var controller: null
    property string titleKey
    property int pendingRow: -1

    header: PageBar {
        title: " " + qsTrId(page.titleKey)
        drawer: drawer
    }

    AppDrawer { id: drawer }

    StandardDialog {
        id: lockedDialog
        objectName: "lockedDialog"
        title: "Atencion"
    }

    StandardDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: "Atencion"
        cancelAction: function() {}
        confirmAction: function() {
            page.controller.removeAt(page.pendingRow)
            deleteDialog.close()
        }
    }

    StatusView {
        anchors.fill: parent
        status: page.controller.status
        empty: page.controller.rowCount === 0
        noRowsIsFailure: true

        Flickable {
            id: scroll
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            contentHeight: table.implicitHeight + 80
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ListTable {
                id: table
                objectName: "contactsTable"
                width: scroll.width >= 1200 ? 1000 : scroll.width
                x: (scroll.width - width) / 2
                model: page.controller.table
                title: qsTrId(page.titleKey)
                // In a scroll: the table is as tall as its page of rows, whatever it holds.
                sizeToPage: true
                rowsPerPage: page.controller.rowsPerPage
                rowsPerPageOptions: [10, 25, 50]
                endRoom: addButton.room
                onRowsPerPageChosen: function(rows) { page.controller.setRowsPerPage(rows) }
                onHeaderTapped: function(column) { if (column === 0) page.controller.nameHeaderTapped() }
                onCellAction: function(row, action) {
                    if (action === "edit")
                        page.controller.openEdit(row)
                    else if (action === "movements")
                        page.controller.openMovements(row)
                    else if (action === "lock" || action === "delete") {
                        const text = page.controller.table.data(page.controller.table.index(row, 3), 270)
                        page.pendingRow = row
                        if (action === "lock") {
                            lockedDialog.text = text
                            lockedDialog.open()
                        } else {
                            deleteDialog.text = text
                            deleteDialog.open()
                        }
                    }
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
