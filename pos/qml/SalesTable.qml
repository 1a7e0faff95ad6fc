import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The paginated table of the sales screen over its C++ table source. Each cell says how it is
// drawn (its "kind": text, edit, link, delete) and what a tap does ("action"); the header gives
// each column's text, width share and sort indicator.
ColumnLayout {
    id: root

    property alias model: paged.sourceModel
    property alias rowsPerPage: paged.rowsPerPage
    readonly property bool rtl: LayoutMirroring.enabled
    property int rowHeight: 48
    readonly property alias pagedModel: paged
    readonly property alias tableView: table
    // Bumped when the header texts or indicators change, so the header reads them afresh.
    property int headerRevision: 0

    // Header roles of the table source (Qt.UserRole + n).
    readonly property int roleText: 258
    readonly property int roleAlign: 260
    readonly property int roleSortable: 263
    readonly property int roleIndicator: 264
    readonly property int roleShare: 265
    readonly property int roleTranslate: 266

    signal cellAction(int sourceRow, string action)
    signal headerTapped(int column)

    function headerValue(column, role) {
        void headerRevision;
        return root.model ? root.model.headerData(column, Qt.Horizontal, role) : undefined;
    }
    function share(column) {
        const s = headerValue(column, roleShare);
        return s === undefined ? 1 : s;
    }
    function totalShare() {
        let sum = 0;
        for (let c = 0; c < paged.columnCount(); ++c)
            sum += share(c);
        return sum > 0 ? sum : 1;
    }
    function columnWidthOf(column) {
        return Math.max(40, table.width * share(column) / totalShare());
    }

    spacing: 0

    PagedTableModel { id: paged }

    Connections {
        target: root.model
        function onHeaderDataChanged() { root.headerRevision++; table.forceLayout(); }
        function onModelReset() { root.headerRevision++; table.forceLayout(); }
    }

    Row {
        id: header
        objectName: "salesTableHeader"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        Repeater {
            model: root.headerRevision >= 0 ? paged.columnCount() : 0
            delegate: ItemDelegate {
                id: headerCell
                required property int index
                readonly property bool sortable: root.headerValue(index, root.roleSortable) === true
                readonly property string sortMark: root.headerValue(index, root.roleIndicator) || ""
                readonly property string label: {
                    const t = root.headerValue(index, root.roleText);
                    const text = t === undefined ? "" : t;
                    return root.headerValue(index, root.roleTranslate) === true ? qsTrId(text) : text;
                }
                objectName: "header_" + index
                width: root.columnWidthOf(index)
                height: 48
                padding: 8
                contentItem: RowLayout {
                    spacing: 2
                    Label {
                        objectName: "headerLabel"
                        Layout.fillWidth: true
                        text: headerCell.label
                        font.pixelSize: 14
                        font.bold: true
                        elide: Text.ElideRight
                        horizontalAlignment: root.headerValue(headerCell.index, root.roleAlign) === "center"
                                             ? Text.AlignHCenter : Text.AlignLeft
                    }
                    Label {
                        objectName: "sortIndicator"
                        visible: headerCell.sortMark !== ""
                        text: headerCell.sortMark === "up" ? "↑" : "↓"
                        font.pixelSize: 16
                        font.bold: true
                    }
                }
                background: Rectangle {
                    color: root.Material.theme === Material.Dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.03)
                    Rectangle {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        height: 1
                        color: root.Material.dividerColor
                    }
                }
                onClicked: if (sortable) root.headerTapped(index)
            }
        }
    }

    TableView {
        id: table
        objectName: "salesTableView"
        Layout.fillWidth: true
        Layout.minimumHeight: root.rowHeight
        Layout.preferredHeight: Math.max(1, paged.lastRow - paged.firstRow) * root.rowHeight
        clip: true
        model: paged
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        columnWidthProvider: function(column) { return root.columnWidthOf(column); }
        rowHeightProvider: function() { return root.rowHeight; }
        onWidthChanged: forceLayout()
        // The view does not mirror its columns: it is drawn mirrored, and each cell mirrored back.
        transform: Scale { origin.x: table.width / 2; xScale: root.rtl ? -1 : 1 }
        delegate: ItemDelegate {
            id: cell
            required property var model
            readonly property string kind: model.kind || "text"
            readonly property string cellText: model.text === undefined || model.text === null ? "" : String(model.text)
            readonly property string actionName: model.action || ""
            readonly property color tint: model.color ? model.color : root.Material.foreground
            readonly property int alignment: model.align === "center" ? Text.AlignHCenter
                                            : (model.align === "end" ? Text.AlignRight : Text.AlignLeft)
            objectName: "cell_" + model.row + "_" + model.column
            implicitHeight: root.rowHeight
            implicitWidth: 80
            padding: 8
            transform: Scale { origin.x: cell.width / 2; xScale: root.rtl ? -1 : 1 }
            hoverEnabled: actionName !== ""
            contentItem: Item {
                Label {
                    visible: cell.kind === "text" || cell.kind === "link"
                    anchors.fill: parent
                    text: cell.cellText
                    font.pixelSize: 14
                    font.bold: model.bold === true
                    color: cell.tint
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: cell.alignment
                }
                Row {
                    visible: cell.kind === "edit"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Label {
                        text: cell.cellText
                        font.pixelSize: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    IconGlyph {
                        glyph: Glyphs.edit
                        size: 16
                        color: root.Material.hintTextColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                IconGlyph {
                    visible: cell.kind === "delete"
                    anchors.verticalCenter: parent.verticalCenter
                    x: cell.alignment === Text.AlignHCenter ? (parent.width - width) / 2
                       : (cell.alignment === Text.AlignRight ? parent.width - width : 0)
                    glyph: model.glyph || ""
                    size: 22
                    color: cell.tint
                }
            }
            onClicked: if (actionName !== "") root.cellAction(paged.sourceRow(model.row), actionName)
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: root.Material.dividerColor
            }
        }
    }

    RowLayout {
        objectName: "salesTableFooter"
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        spacing: 8

        Item { Layout.fillWidth: true }
        Label {
            objectName: "rangeLabel"
            text: paged.rangeText
            font.pixelSize: 13
            Layout.leftMargin: 16
            Layout.rightMargin: 16
        }
        ToolButton {
            objectName: "previousPageButton"
            enabled: paged.page > 0
            contentItem: IconGlyph {
                glyph: Glyphs.chevronLeft
                color: parent.enabled ? root.Material.foreground : root.Material.hintTextColor
                transform: Scale { origin.x: 12; xScale: root.LayoutMirroring.enabled ? -1 : 1 }
            }
            onClicked: paged.previousPage()
        }
        ToolButton {
            objectName: "nextPageButton"
            enabled: paged.page < paged.pageCount - 1
            contentItem: IconGlyph {
                glyph: Glyphs.chevronRight
                color: parent.enabled ? root.Material.foreground : root.Material.hintTextColor
                transform: Scale { origin.x: 12; xScale: root.LayoutMirroring.enabled ? -1 : 1 }
            }
            onClicked: paged.nextPage()
        }
    }
}
