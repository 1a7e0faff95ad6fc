import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// Route "/saleedit": one sales line corrected; a save writes it anew and shows the table again.
Page {
    id: page
    objectName: "editSalePage"

    readonly property EditSaleController controller: Router.controller("EditSaleController") as EditSaleController

    function showFieldMessages() {
        invoiceField.errorText = page.controller.invoiceError
        dateField.errorText = page.controller.dateError
        quantityField.errorText = page.controller.quantityError
        priceField.errorText = page.controller.priceError
    }

    header: PageBar {
        title: qsTrId("edit") + " " + qsTrId("sales")
        showBack: true
    }

    Connections {
        target: page.controller
        function onValidationFailed() { page.showFieldMessages() }
        function onDatePickerRequested(initial, first, last) {
            datePicker.firstDate = first
            datePicker.lastDate = last
            datePicker.openAt(initial)
        }
    }

    DatePicker {
        id: datePicker
        objectName: "saleDatePicker"
        onDatePicked: function(date) { page.controller.setPickedDate(datePicker.isoOf(date)) }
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
                objectName: "editSaleForm"
                width: page.width >= 600 ? 600 : page.width * 0.9
                x: (page.width - width) / 2
                y: 24
                spacing: 4

                ProductImage {
                    objectName: "saleProductImage"
                    Layout.preferredWidth: 80
                    Layout.preferredHeight: 80
                    Layout.alignment: Qt.AlignHCenter
                    source: page.controller.productImageUrl
                }
                FormTextField {
                    id: invoiceField
                    objectName: "invoiceField"
                    Layout.fillWidth: true
                    label: qsTrId("invoice")
                    hint: qsTrId("invoice")
                    controller: page.controller.invoiceField
                    validator: (text) => Validation.validateInput(text, 1, 30)
                }
                FormTextField {
                    id: dateField
                    objectName: "dateField"
                    Layout.fillWidth: true
                    label: qsTrId("date")
                    hint: qsTrId("date")
                    icon: Glyphs.calendar
                    controller: page.controller.dateField
                    validator: (text) => Validation.validateInput(text, 0, 100)
                    onTapped: page.controller.pickEditSaleDate()
                    onIconClicked: page.controller.pickEditSaleDate()
                }
                SelectField {
                    objectName: "clientField"
                    Layout.fillWidth: true
                    Layout.margins: 4
                    label: qsTrId("client")
                    items: page.controller.clientItems
                    nameController: page.controller.clientNameField
                    valueController: page.controller.clientIdField
                }
                Label {
                    visible: page.controller.clientError !== ""
                    text: page.controller.clientError
                    color: Material.color(Material.Red)
                    font.pixelSize: 12
                    Layout.leftMargin: 14
                }
                SelectField {
                    objectName: "productField"
                    Layout.fillWidth: true
                    Layout.margins: 4
                    Layout.topMargin: 8
                    label: qsTrId("product")
                    items: page.controller.productItems
                    nameController: page.controller.productNameField
                    valueController: page.controller.productIdField
                }
                Label {
                    visible: page.controller.productError !== ""
                    text: page.controller.productError
                    color: Material.color(Material.Red)
                    font.pixelSize: 12
                    Layout.leftMargin: 14
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 4
                    Label {
                        objectName: "paidLabel"
                        Layout.fillWidth: true
                        text: page.controller.paid ? qsTrId("paid") : qsTrId("not_paid")
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignLeft
                    }
                    Switch {
                        objectName: "paidSwitch"
                        checked: page.controller.paid
                        onToggled: page.controller.setEditPaid(checked)
                    }
                }
                FormTextField {
                    id: quantityField
                    objectName: "quantityField"
                    Layout.fillWidth: true
                    numeric: true
                    label: qsTrId("quantity")
                    hint: qsTrId("quantity")
                    controller: page.controller.quantityField
                    validator: (text) => Validation.validateInput(text, 0, 10)
                }
                FormTextField {
                    id: priceField
                    objectName: "priceField"
                    Layout.fillWidth: true
                    numeric: true
                    label: qsTrId("price")
                    hint: qsTrId("price")
                    controller: page.controller.priceField
                    validator: (text) => Validation.validateInput(text, 0, 10)
                }
                RowLayout {
                    objectName: "priceWarning"
                    visible: page.controller.priceDiffers
                    Layout.fillWidth: true
                    Layout.margins: 4
                    spacing: 6
                    IconGlyph {
                        glyph: "\ue002"   // warning
                        size: 18
                        color: Material.color(Material.Red)
                    }
                    Label {
                        objectName: "priceWarningText"
                        Layout.fillWidth: true
                        text: qsTrId("The entered price differs from the standard product price") + " :  "
                              + page.controller.productPriceText
                        color: Material.color(Material.Red)
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                AppButton {
                    objectName: "saveSaleButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    text: qsTrId("edit") + " " + qsTrId("sale")
                    enabled: !page.controller.saving
                    onClicked: page.controller.save()
                }
            }
        }
    }
}
