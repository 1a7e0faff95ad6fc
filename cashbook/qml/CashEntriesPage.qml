import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Cashbook

// The body both entry screens share: the form that adds one entry, a heading and the rows of
// the table, newest first, scrolling together. IncomesPage and ExpensesPage give the texts,
// the tile and the controller's operations.
Page {
    id: page

    property CashEntriesController controller
    property string headingKey
    property bool expense: false
    // The expenses list shows its loading and no-data views in place of the heading and rows.
    property bool statusSection: false

    signal addRequested()
    signal removeRequested(int id)
    signal datePickRequested()

    // Pushed over the cash box, back returns there; alone on the stack (after an edit's save),
    // back goes home to the point of sale, as the lists do. Esc and Alt+Left do the same.
    header: PageBar {
        title: page.title
        showBack: true
        backGoesToPos: true
    }

    DatePicker {
        id: picker
        objectName: "datePicker"
        onDatePicked: (date) => page.controller.setPickedDate(picker.isoOf(date))
    }
    Connections {
        target: page.controller ? page.controller.dateField : null
        function onPickerRequested(initial, first, last) {
            picker.firstDate = first;
            picker.lastDate = last;
            picker.openAt(initial);
        }
    }

    ListView {
        id: list
        objectName: "entriesList"
        anchors.fill: parent
        clip: true
        // While the status view stands in for the rows, the list holds none: rows hidden at no
        // height would have the list make one for every entry at once.
        model: page.controller && sectionShown ? page.controller.entries : null
        // The rows the controller holds, as its model counts them.
        readonly property int rows: page.controller ? page.controller.entries.count : 0
        readonly property bool sectionShown: !page.statusSection
                                             || (page.controller && page.controller.status !== St.loading
                                                 && page.controller.status !== St.failure && rows > 0)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        header: ColumnLayout {
            id: top
            width: list.width
            spacing: 0

            // Every field shows its message; the controller checks the same rules again.
            function submit() {
                descriptionField.validate();
                dateField.validate();
                amountField.validate();
                page.addRequested();
            }

            Pane {
                id: formCard
                objectName: "formCard"
                Layout.fillWidth: true
                Layout.margins: 12
                padding: 12
                Material.elevation: 2
                background: Rectangle {
                    color: page.Material.backgroundColor
                    radius: 12
                    border.color: "#DDDDDD"
                }

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 4

                    FormTextField {
                        id: descriptionField
                        objectName: "descriptionField"
                        Layout.fillWidth: true
                        label: qsTrId("description")
                        controller: page.controller ? page.controller.descriptionField : null
                        validator: (text) => page.controller.descriptionError(text)
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        FormTextField {
                            id: dateField
                            objectName: "dateField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 2
                            Layout.alignment: Qt.AlignTop
                            label: qsTrId("date")
                            icon: Glyphs.calendar
                            input.readOnly: true
                            controller: page.controller ? page.controller.dateField : null
                            validator: (text) => page.controller.dateError(text)
                            onTapped: page.datePickRequested()
                            onIconClicked: page.datePickRequested()
                        }
                        FormTextField {
                            id: amountField
                            objectName: "amountField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 3
                            Layout.alignment: Qt.AlignTop
                            label: qsTrId("quantity")
                            numeric: true
                            controller: page.controller ? page.controller.amountField : null
                            validator: (text) => page.controller.amountError(text)
                            input.onAccepted: top.submit()
                        }
                        RoundButton {
                            objectName: "addButton"
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 6
                            enabled: page.controller && !page.controller.busy
                            Material.background: page.expense ? ThemeController.danger : Material.primary
                            Material.elevation: 0
                            radius: 10
                            implicitWidth: 52
                            implicitHeight: 52
                            contentItem: IconGlyph { glyph: Glyphs.add; color: "white"; size: 26 }
                            onClicked: top.submit()
                        }
                    }
                }
            }

            Label {
                objectName: "listHeading"
                visible: list.sectionShown
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 8
                text: qsTrId(page.headingKey)
                font.pixelSize: 18
                font.bold: true
                horizontalAlignment: Text.AlignLeft
            }
            StatusView {
                objectName: "listStatus"
                visible: !list.sectionShown
                Layout.fillWidth: true
                // The room the list leaves under the form. Measured from the form's own size,
                // never from where the list puts its header: that place moves with the
                // header's height, and the two would chase each other.
                Layout.preferredHeight: visible ? Math.max(260, list.height - formCard.implicitHeight - 48) : 0
                status: page.controller ? page.controller.status : St.none
                empty: list.rows === 0
            }
        }

        // A plain item whose height follows its tile: a Column's height is known only after it
        // is positioned, and a list that sees rows of no height makes one for every entry at once.
        delegate: Item {
            id: row
            required property int index
            required property int entryId
            required property string description
            required property string dateText
            required property string amountText
            width: list.width
            height: tile.implicitHeight + (separator.visible ? separator.implicitHeight : 0)

            Loader {
                id: tile
                width: parent.width
                sourceComponent: page.expense ? expenseTile : incomeTile
                Component {
                    id: incomeTile
                    IncomeTile {
                        objectName: "entryTile_" + row.index
                        description: row.description
                        dateText: row.dateText
                        amountText: row.amountText
                        onEdit: page.controller.editEntryAt(row.index)
                        onRemove: page.removeRequested(row.entryId)
                    }
                }
                Component {
                    id: expenseTile
                    ExpenseTile {
                        objectName: "entryTile_" + row.index
                        description: row.description
                        dateText: row.dateText
                        amountText: row.amountText
                        onEdit: page.controller.editEntryAt(row.index)
                        onRemove: page.removeRequested(row.entryId)
                    }
                }
            }
            MenuSeparator {
                id: separator
                y: tile.implicitHeight
                width: parent.width
                padding: 0
                visible: row.index < list.rows - 1
            }
        }
        footer: Item { width: 1; height: 24 }
    }
}
