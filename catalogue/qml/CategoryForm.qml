import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Catalogue

// The category form of both pages: the name (1 to 30 characters), the picture, the button.
Flickable {
    id: form

    property var controller
    property string saveText
    signal saveClicked()
    signal imageClicked()

    function validate() { return nameField.validate() }

    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column
        readonly property real windowWidth: form.Window.width > 0 ? form.Window.width : form.width
        width: windowWidth >= 600 ? Math.min(600, form.width - 16) : windowWidth * 0.9
        x: (form.width - width) / 2
        y: 8
        spacing: 8
        FormTextField {
            id: nameField
            objectName: "categoryNameField"
            Layout.fillWidth: true
            label: qsTrId("category"); hint: qsTrId("category")
            icon: Glyphs.category
            controller: form.controller.name
            validator: (value) => form.controller.nameError(value)
        }
        Button {
            objectName: "categoryImageButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("choose") + " " + qsTrId("image")
            onClicked: form.imageClicked()
        }
        ProductImage {
            visible: form.controller.pickedImage !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            source: form.controller.pickedImage
            placeholder: false
        }
        AppButton {
            objectName: "saveCategoryButton"
            Layout.fillWidth: true
            text: form.saveText
            onClicked: { if (form.validate()) form.saveClicked() }
        }
    }
}
