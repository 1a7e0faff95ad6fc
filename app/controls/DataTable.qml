import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// A paginated table over a C++ table model: a header row from the model's horizontal header
// data, one page of rows, and a footer with the rows-per-page choice, "1–10 of 57" and the
// page buttons. The footer texts are the toolkit's own, in English.
ColumnLayout {
    id: root

    property alias model: paged.sourceModel
    property alias rowsPerPage: paged.rowsPerPage
    property alias page: paged.page
    property var rowsPerPageOptions: [10, 20, 50, 100]
    // function(column) → width; by default the columns share the width.
    property var columnWidth: function(column) {
        const n = paged.columnCount();
        return n > 0 ? Math.max(80, table.width / n) : 0;
    }
    readonly property alias pagedModel: paged
    readonly property alias tableView: table

    signal rowClicked(int sourceRow)

    spacing: 0

    PagedTableModel { id: paged }

    HorizontalHeaderView {
        id: header
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        syncView: table
        clip: true
        delegate: Rectangle {
            required property var display
            implicitHeight: 48
            implicitWidth: 80
            color: root.Material.theme === Material.Dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.03)
            Label {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: Text.AlignVCenter
                text: parent.display === undefined ? "" : parent.display
                font.pixelSize: 14
                font.bold: true
                elide: Text.ElideRight
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: root.Material.dividerColor
            }
        }
    }

    TableView {
        id: table
        objectName: "dataTableView"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 48
        clip: true
        model: paged
        boundsBehavior: Flickable.StopAtBounds
        columnWidthProvider: function(column) { return root.columnWidth(column); }
        onWidthChanged: forceLayout()
        ScrollBar.horizontal: ScrollBar {}
        delegate: ItemDelegate {
            id: cell
            readonly property var cellText: model.display
            readonly property int pageRow: model.row
            implicitHeight: 48
            implicitWidth: 80
            padding: 12
            contentItem: Label {
                text: cell.cellText === undefined || cell.cellText === null ? "" : cell.cellText
                font.pixelSize: 14
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: root.rowClicked(paged.sourceRow(pageRow))
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: root.Material.dividerColor
            }
        }
    }

    RowLayout {
        objectName: "dataTableFooter"
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        spacing: 8

        Item { Layout.fillWidth: true }
        Label {
            text: qsTr("Rows per page:")
            font.pixelSize: 13
            color: root.Material.hintTextColor
        }
        ComboBox {
            id: rowsChooser
            objectName: "rowsPerPageChooser"
            flat: true
            model: root.rowsPerPageOptions
            Layout.preferredWidth: 84
            currentIndex: Math.max(0, root.rowsPerPageOptions.indexOf(paged.rowsPerPage))
            onActivated: function(index) { paged.rowsPerPage = root.rowsPerPageOptions[index]; }
        }
        Label {
            objectName: "rangeLabel"
            text: paged.rangeText
            font.pixelSize: 13
            Layout.leftMargin: 16
            Layout.rightMargin: 16
        }
        ToolButton {
            objectName: "firstPageButton"
            enabled: paged.page > 0
            contentItem: IconGlyph { glyph: Glyphs.firstPage; color: parent.enabled ? root.Material.foreground : root.Material.hintTextColor }
            onClicked: paged.firstPage()
        }
        ToolButton {
            objectName: "previousPageButton"
            enabled: paged.page > 0
            contentItem: IconGlyph { glyph: Glyphs.chevronLeft; color: parent.enabled ? root.Material.foreground : root.Material.hintTextColor }
            onClicked: paged.previousPage()
        }
        ToolButton {
            objectName: "nextPageButton"
            enabled: paged.page < paged.pageCount - 1
            contentItem: IconGlyph { glyph: Glyphs.chevronRight; color: parent.enabled ? root.Material.foreground : root.Material.hintTextColor }
            onClicked: paged.nextPage()
        }
        ToolButton {
            objectName: "lastPageButton"
            enabled: paged.page < paged.pageCount - 1
            contentItem: IconGlyph { glyph: Glyphs.lastPage; color: parent.enabled ? root.Material.foreground : root.Material.hintTextColor }
            onClicked: paged.lastPage()
        }
    }
}
