import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// The fields both product forms share, in one column 600 px wide (90 % of a narrower window).
Flickable {
    id: form

    property var controller
    property string quantityKey: "quantity"
    property string categoryLabel: qsTrId("category")
    property bool quickCategory: false
    property string saveText
    property bool placeholderUnderPreview: false
    signal saveClicked()
    signal imageClicked()
    signal quickCategoryClicked()

    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        readonly property real windowWidth: form.Window.width > 0 ? form.Window.width : form.width
        width: windowWidth >= 600 ? Math.min(600, form.width) : windowWidth * 0.9
        x: (form.width - width) / 2
        y: 16
        spacing: 4

        FormTextField {
            objectName: "nameField"
            Layout.fillWidth: true
            label: qsTrId("name"); hint: qsTrId("name")
            controller: form.controller.nameField
        }
        FormTextField {
            objectName: "barcodeField"
            Layout.fillWidth: true
            label: qsTrId("barcode"); hint: qsTrId("barcode")
            controller: form.controller.barcodeField
        }
        FormTextField {
            objectName: "descriptionField"
            Layout.fillWidth: true
            label: qsTrId("description"); hint: qsTrId("description")
            controller: form.controller.descriptionField
        }
        FormTextField {
            objectName: "quantityField"
            Layout.fillWidth: true
            label: qsTrId(form.quantityKey); hint: qsTrId(form.quantityKey)
            numeric: true
            controller: form.controller.quantityField
            errorText: form.controller.quantityError
        }
        FormTextField {
            objectName: "costField"
            Layout.fillWidth: true
            label: qsTrId("cost"); hint: qsTrId("cost")
            numeric: true
            controller: form.controller.costField
            errorText: form.controller.costError
        }
        FormTextField {
            objectName: "priceField"
            Layout.fillWidth: true
            label: qsTrId("price"); hint: qsTrId("price")
            numeric: true
            controller: form.controller.priceField
            errorText: form.controller.priceError
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 4
            SelectField {
                id: categoryField
                objectName: "categoryField"
                Layout.fillWidth: true
                label: form.categoryLabel
                items: form.controller.categoryItems
                // The choices load after the page opens: a sheet opened before shows them too.
                onItemsChanged: if (picker) picker.items = items
                nameController: form.controller.categoryNameField
                valueController: form.controller.categoryValueField
            }
            Button {
                objectName: "quickCategoryButton"
                visible: form.quickCategory
                text: "+"
                font.pixelSize: 20
                onClicked: form.quickCategoryClicked()
            }
        }
        Label {
            objectName: "categoryError"
            visible: form.controller.categoryError !== ""
            text: form.controller.categoryError
            color: Material.color(Material.Red)
            font.pixelSize: 12
            Layout.leftMargin: 14
        }
        Button {
            objectName: "imageButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("image") + "  " + qsTrId("product")
            onClicked: form.imageClicked()
        }
        ProductImage {
            objectName: "preview"
            visible: form.controller.pickedImage !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            source: form.controller.pickedImage
            placeholder: form.placeholderUnderPreview
        }
        AppButton {
            objectName: "saveButton"
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: form.saveText
            onClicked: form.saveClicked()
        }
    }
}
