import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Cashbook

// The body both editing screens share: date, description and amount of one entry, and the
// button that saves them. EditIncomePage and EditOutcomePage give the kind and the save.
Page {
    id: page

    property CashEntryEditController controller
    property string kindKey
    signal saveRequested()

    function submit() {
        dateField.validate();
        descriptionField.validate();
        amountField.validate();
        page.saveRequested();
    }

    header: PageBar {
        title: qsTrId("cash box") + " :  " + qsTrId("edit") + " " + qsTrId(page.kindKey)
        showBack: true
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

    StatusView {
        anchors.fill: parent
        status: page.controller ? page.controller.status : St.none

        Flickable {
            anchors.fill: parent
            contentHeight: form.implicitHeight + 48
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: form
                objectName: "editForm"
                width: page.width < 600 ? page.width * 0.9 : 600
                x: (page.width - width) / 2
                y: 24
                spacing: 8

                Label {
                    objectName: "heading"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 8
                    text: qsTrId(page.kindKey)
                    font.pixelSize: 20
                }
                FormTextField {
                    id: dateField
                    objectName: "dateField"
                    Layout.fillWidth: true
                    label: qsTrId("date")
                    hint: qsTrId("date")
                    icon: Glyphs.calendar
                    controller: page.controller ? page.controller.dateField : null
                    validator: (text) => page.controller.dateError(text)
                    onTapped: page.controller.pickEntryDate()
                    onIconClicked: page.controller.pickEntryDate()
                }
                FormTextField {
                    id: descriptionField
                    objectName: "descriptionField"
                    Layout.fillWidth: true
                    label: qsTrId("description")
                    hint: qsTrId("description")
                    controller: page.controller ? page.controller.descriptionField : null
                    validator: (text) => page.controller.descriptionError(text)
                }
                FormTextField {
                    id: amountField
                    objectName: "amountField"
                    Layout.fillWidth: true
                    label: qsTrId("quantity")
                    hint: qsTrId("quantity")
                    numeric: true
                    controller: page.controller ? page.controller.amountField : null
                    validator: (text) => page.controller.amountError(text)
                    input.onAccepted: page.submit()
                }
                AppButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: qsTrId("edit") + " " + qsTrId(page.kindKey)
                    onClicked: page.submit()
                }
            }
        }
    }
}
