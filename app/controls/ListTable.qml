import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The paginated table of the list screens over a C++ table source (tablecells.h). Each cell
// says how it is drawn (its "kind": text, edit, link, twoLine, icon, delete, lock, image) and
// what a tap does ("action"); the header gives each column's text, width share and sort indicator.
ColumnLayout {
    id: root

    property alias model: ownPager.sourceModel
    // A pager the controller keeps (its page survives a reload, a search may start it again);
    // the table pages `model` itself when none is given.
    property PagedTableModel pager: null
    property alias rowsPerPage: ownPager.rowsPerPage
    property var rowsPerPageOptions: []
    property string title
    property Component headerStart: null
    property Component headerEnd: null
    readonly property bool rtl: LayoutMirroring.enabled
    property int rowHeight: 48
    // Off: the rows fill the height the page gives. On: the table is as tall as its page of rows.
    property bool sizeToPage: false
    readonly property PagedTableModel pagedModel: pager ? pager : ownPager
    // What an "image" cell shows when its picture cannot be read.
    property url imagePlaceholder: "qrc:/assets/images/no-photos.png"
    readonly property alias tableView: table
    // The room a floating button over the table's end needs (FloatingButton.room): the footer
    // keeps its page buttons clear of it. A table that fills its place ends its rows above the
    // button (the footer grows to its height). A table in a scroll moves under a button that
    // stays put: its rows keep a strip of that width free at their end instead, so no row's
    // end (its remove button) is ever under the button, at any scroll position.
    property real endRoom: 0
    readonly property real endGutter: sizeToPage ? endRoom : 0
    // Bumped when the header texts or indicators change, so the header reads them afresh.
    property int headerRevision: 0

    // Header roles of the table sources.
    readonly property int roleText: TableCell.Text
    readonly property int roleTooltip: TableCell.Tooltip
    readonly property int roleGlyph: TableCell.Glyph
    readonly property int roleAlign: TableCell.Align
    readonly property int roleSortable: TableCell.Sortable
    readonly property int roleIndicator: TableCell.SortIndicator
    readonly property int roleShare: TableCell.Share
    readonly property int roleTranslate: TableCell.Translate
    readonly property int roleSmall: TableCell.Small

    signal cellAction(int sourceRow, string action)
    signal headerTapped(int column)
    signal rowsPerPageChosen(int rows)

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
        for (let c = 0; c < root.pagedModel.columnCount(); ++c)
            sum += share(c);
        return sum > 0 ? sum : 1;
    }
    function columnWidthOf(column) {
        return Math.max(40, table.width * share(column) / totalShare());
    }

    spacing: 0

    PagedTableModel { id: ownPager }

    Connections {
        target: root.model
        function onHeaderDataChanged() { root.headerRevision++; table.forceLayout(); }
        function onModelReset() { root.headerRevision++; table.forceLayout(); }
    }

    RowLayout {
        visible: root.title !== "" || root.headerStart !== null || root.headerEnd !== null
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        Loader { sourceComponent: root.headerStart }
        Label {
            id: titleLabel
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        Loader { sourceComponent: root.headerEnd }
    }

    Row {
        id: header
        objectName: "tableHeader"
        Layout.fillWidth: true
        Layout.rightMargin: root.endGutter
        Layout.preferredHeight: 48
        Repeater {
            model: root.headerRevision >= 0 ? root.pagedModel.columnCount() : 0
            delegate: ItemDelegate {
                id: headerCell
                required property int index
                readonly property bool sortable: root.headerValue(index, root.roleSortable) === true
                readonly property string sortMark: root.headerValue(index, root.roleIndicator) || ""
                readonly property string glyph: root.headerValue(index, root.roleGlyph) || ""
                readonly property string tip: root.headerValue(index, root.roleTooltip) || ""
                readonly property bool small: root.headerValue(index, root.roleSmall) === true
                readonly property string label: {
                    const t = root.headerValue(index, root.roleText);
                    const text = t === undefined ? "" : t;
                    return root.headerValue(index, root.roleTranslate) === true ? qsTrId(text) : text;
                }
                objectName: "header_" + index
                width: root.columnWidthOf(index)
                height: 48
                padding: 8
                hoverEnabled: true
                ToolTip.visible: hovered && tip !== ""
                ToolTip.text: tip
                ToolTip.delay: 500
                // The title and its sort mark side by side, placed as the column is aligned: the
                // mark stays with its own title, whatever the width of the column.
                readonly property string alignKey: glyph !== "" ? "center" : (root.headerValue(index, root.roleAlign) || "start")
                contentItem: RowLayout {
                    spacing: 2
                    Item { Layout.fillWidth: headerCell.alignKey !== "start" }
                    IconGlyph {
                        visible: headerCell.glyph !== ""
                        glyph: headerCell.glyph
                        size: 20
                        color: root.Material.foreground
                    }
                    Label {
                        objectName: "headerLabel"
                        visible: headerCell.glyph === ""
                        Layout.minimumWidth: 0
                        // Never wider than its column: a long title is set smaller, then cut
                        // short, instead of running into the next column or off the table.
                        Layout.maximumWidth: Math.max(0, headerCell.availableWidth
                                                      - (sortIndicator.visible ? sortIndicator.implicitWidth + 2 : 0))
                        text: headerCell.label
                        font.pixelSize: headerCell.small ? 12 : 14
                        font.bold: true
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    Label {
                        id: sortIndicator
                        objectName: "sortIndicator"
                        visible: headerCell.sortMark !== ""
                        text: headerCell.sortMark === "up" ? "↑" : "↓"
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Item { Layout.fillWidth: headerCell.alignKey !== "end" }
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
        objectName: "listTableView"
        Layout.fillWidth: true
        Layout.rightMargin: root.endGutter
        Layout.fillHeight: !root.sizeToPage
        Layout.minimumHeight: root.rowHeight
        // lastRow - firstRow is the page's row count as a property, so the height follows it.
        Layout.preferredHeight: Math.max(1, root.pagedModel.lastRow - root.pagedModel.firstRow) * root.rowHeight
        clip: true
        model: root.pagedModel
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
            readonly property string shownText: model.translate === true ? qsTrId(cellText) : cellText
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
            ToolTip.visible: hovered && (model.tooltip || "") !== ""
            ToolTip.text: model.tooltip || ""
            ToolTip.delay: 500
            // Only the drawing of the cell's own kind is made: a page of cells is made at once.
            contentItem: Item {
                Label {
                    visible: cell.kind === "text" || cell.kind === "link"
                    anchors.fill: parent
                    text: visible ? cell.shownText : ""
                    font.pixelSize: 14
                    font.bold: model.bold === true
                    color: cell.tint
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: cell.alignment
                }
                // No component, no item: a text cell's loader holds nothing.
                Loader {
                    anchors.fill: parent
                    sourceComponent: cell.kind === "edit" ? editCell
                                     : cell.kind === "image" ? imageCell
                                     : cell.kind === "twoLine" ? twoLineCell
                                     : (cell.kind === "icon" || cell.kind === "delete" || cell.kind === "lock") ? glyphCell
                                     : null
                }
            }
            Component {
                id: editCell
                Item {
                    RowLayout {
                        x: cell.alignment === Text.AlignHCenter ? (parent.width - width) / 2
                           : (cell.alignment === Text.AlignRight ? parent.width - width : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width)
                        spacing: 4
                        // A long text goes on two lines, the second given apart.
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                Layout.minimumWidth: 0
                                text: cell.shownText
                                font.pixelSize: model.fontSize || 14
                                elide: Text.ElideRight
                            }
                            Label {
                                visible: text !== ""
                                Layout.fillWidth: true
                                Layout.minimumWidth: 0
                                text: model.second || ""
                                font.pixelSize: model.fontSize || 14
                                elide: Text.ElideRight
                            }
                        }
                        IconGlyph {
                            glyph: Glyphs.edit
                            size: 16
                            color: root.Material.hintTextColor
                        }
                    }
                }
            }
            Component {
                id: imageCell
                Item {
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property real side: model.imageSize || 40
                        x: cell.alignment === Text.AlignHCenter ? (parent.width - width) / 2
                           : (cell.alignment === Text.AlignRight ? parent.width - width : 0)
                        width: side
                        height: side
                        Image {
                            anchors.fill: parent
                            visible: picture.status !== Image.Ready
                            source: root.imagePlaceholder
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: 120
                            asynchronous: true
                        }
                        Image {
                            id: picture
                            objectName: "cellImage"
                            anchors.fill: parent
                            source: model.image || ""
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: 200
                            asynchronous: true
                            cache: false
                        }
                    }
                }
            }
            Component {
                id: twoLineCell
                Item {
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        Label {
                            width: parent.width
                            text: cell.shownText
                            horizontalAlignment: Text.AlignLeft
                            font.pixelSize: 10
                            font.bold: true
                            color: cell.tint
                            elide: Text.ElideRight
                        }
                        Label {
                            width: parent.width
                            text: model.second || ""
                            horizontalAlignment: Text.AlignLeft
                            font.pixelSize: 10
                            font.bold: true
                            color: cell.tint
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            Component {
                id: glyphCell
                Item {
                    IconGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        x: cell.alignment === Text.AlignHCenter ? (parent.width - width) / 2
                           : (cell.alignment === Text.AlignRight ? parent.width - width : 0)
                        glyph: model.glyph || ""
                        size: 22
                        color: cell.tint
                    }
                }
            }
            onClicked: if (actionName !== "") root.cellAction(root.pagedModel.sourceRow(model.row), actionName)
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: root.Material.dividerColor
            }
        }
    }

    PageFooter {
        objectName: "listTableFooter"
        Layout.fillWidth: true
        pager: root.pagedModel
        choices: root.rowsPerPageOptions
        endRoom: root.endRoom
        // In a scroll the button is beside the footer's buttons, not above them.
        Layout.preferredHeight: root.sizeToPage ? 56 : Math.max(56, root.endRoom)
        onRowsPerPageChosen: (count) => root.rowsPerPageChosen(count)
    }
}
