import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The searchable single-selection sheet: rises from the bottom with rounded top corners,
// 0.7 of the window high (dragged between 0.3 and 0.9). A tap outside closes it without a
// choice. picked(items) receives a list holding the tapped item.
Popup {
    id: sheet

    property string title
    property var items: []
    property real heightFraction: 0.7
    readonly property alias searchField: search
    readonly property alias rows: list
    readonly property alias model: pickerModel

    signal picked(var items)

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    x: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height * heightFraction : 0
    y: parent ? parent.height - height : 0
    padding: 0

    function pickRow(row) {
        const item = pickerModel.itemAt(row);
        search.focus = false;
        sheet.close();
        sheet.picked([item]);
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 15
            color: sheet.Material.dialogColor
        }
        // Square the bottom corners.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 15
            color: sheet.Material.dialogColor
        }
    }

    SearchPickerModel {
        id: pickerModel
        items: sheet.items
        query: search.text
    }

    contentItem: ColumnLayout {
        spacing: 8

        // Drag handle: changes the sheet's height within its bounds.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 20
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: sheet.Material.hintTextColor
            }
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startFraction: 0.7
                onActiveChanged: if (active) startFraction = sheet.heightFraction
                onTranslationChanged: {
                    const win = sheet.parent ? sheet.parent.height : 1;
                    sheet.heightFraction = Math.max(0.3, Math.min(0.9, startFraction - translation.y / win));
                }
            }
        }

        Label {
            objectName: "pickerTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            visible: sheet.title !== ""
            text: sheet.title
            font.pixelSize: 20
            font.bold: true
        }

        TextField {
            id: search
            objectName: "pickerSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            placeholderText: "Search"
            font.pixelSize: 16
            color: sheet.Material.theme === Material.Dark ? sheet.Material.foreground : "black"
            leftPadding: 40
            rightPadding: 40
            topPadding: 12
            bottomPadding: 12
            background: Rectangle {
                implicitHeight: 44
                radius: 8
                color: sheet.Material.theme === Material.Dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.12)
            }
            IconGlyph {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                glyph: Glyphs.search
                size: 20
                color: search.color
            }
            ToolButton {
                objectName: "pickerClear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text !== ""
                focusPolicy: Qt.NoFocus
                contentItem: IconGlyph { glyph: Glyphs.clear; size: 20; color: search.color }
                onClicked: search.text = ""
            }
        }

        ListView {
            id: list
            objectName: "pickerRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pickerModel
            // Every tile made at once, none ahead of the scroll: a search that empties the rows while one
            // is still being made beside the frames has the view log "DelegateModel::cancel: index out range".
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                required property int index
                required property string name
                width: ListView.view.width
                text: ControlSupport.literalText(name)
                font.pixelSize: 16
                onClicked: sheet.pickRow(index)
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 1
                    color: sheet.Material.dividerColor
                }
            }
        }
    }
}
