import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// Route "/puredit": one purchases row rewritten.
Page {
    id: page
    objectName: "editPurchasePage"

    readonly property EditPurchaseController controller: Router.controller("EditPurchaseController") as EditPurchaseController

    function validateAll() {
        invoiceField.validate()
        dateField.validate()
        quantityField.validate()
        costField.validate()
        priceField.validate()
    }

    header: PageBar {
        title: qsTrId("edit") + " " + qsTrId("purchases")
        showBack: true
    }

    Connections {
        target: page.controller
        function onValidationFailed() { page.validateAll() }
        function onDatePickerRequested(initial, first, last) {
            datePicker.firstDate = first
            datePicker.lastDate = last
            datePicker.openAt(initial)
        }
    }

    DatePicker {
        id: datePicker
        onDatePicked: function(date) { page.controller.setPickedDate(date) }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            objectName: "editPurchaseForm"
            width: page.width < 600 ? page.width * 0.9 : 600
            x: (page.width - width) / 2
            y: 24
            spacing: 4

            FormTextField {
                id: invoiceField
                objectName: "invoiceField"
                Layout.fillWidth: true
                label: qsTrId("invoice")
                hint: qsTrId("invoice")
                controller: page.controller.invoiceField
                validator: (text) => page.controller.invoiceError(text)
            }
            FormTextField {
                id: dateField
                objectName: "dateField"
                Layout.fillWidth: true
                label: qsTrId("date")
                hint: qsTrId("date")
                icon: Glyphs.calendar
                controller: page.controller.dateField
                validator: (text) => page.controller.dateError(text)
                onIconClicked: page.controller.pickPurchaseDate()
                RecheckOnChange { field: dateField }
            }
            SelectField {
                objectName: "providerField"
                Layout.fillWidth: true
                Layout.margins: 4
                label: qsTrId("provider")
                items: page.controller.providerItems
                nameController: page.controller.providerNameField
                valueController: page.controller.providerIdField
            }
            Label {
                visible: page.controller.providerError !== ""
                text: page.controller.providerError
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
            FormTextField {
                id: quantityField
                objectName: "quantityField"
                Layout.fillWidth: true
                Layout.topMargin: 8
                numeric: true
                label: qsTrId("quantity")
                hint: qsTrId("quantity")
                controller: page.controller.quantityField
                validator: (text) => page.controller.quantityError(text)
            }
            FormTextField {
                id: costField
                objectName: "costField"
                Layout.fillWidth: true
                numeric: true
                label: qsTrId("cost")
                hint: qsTrId("cost")
                controller: page.controller.costField
                validator: (text) => page.controller.amountError(text)
            }
            FormTextField {
                id: priceField
                objectName: "priceField"
                Layout.fillWidth: true
                numeric: true
                label: qsTrId("price")
                hint: qsTrId("price")
                controller: page.controller.priceField
                validator: (text) => page.controller.amountError(text)
            }
            AppButton {
                objectName: "savePurchaseButton"
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: qsTrId("edit") + " " + qsTrId("purchase")
                enabled: !page.controller.saving
                onClicked: page.controller.savePurchaseChanges()
            }
        }
    }
}
