import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// The "+" of the product form: a category added without leaving the form.
Dialog {
    id: dialog
    objectName: "quickCategoryDialog"

    property AddCategoryController controller: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    onAboutToShow: if (!controller) controller = Router.controller("AddCategoryController")

    contentItem: ColumnLayout {
        spacing: 8
        FormTextField {
            objectName: "quickCategoryName"
            Layout.fillWidth: true
            label: qsTrId("category"); hint: qsTrId("category")
            controller: dialog.controller ? dialog.controller.name : null
        }
        Button {
            objectName: "quickCategoryImage"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("choose") + " " + qsTrId("image")
            onClicked: dialog.controller.pickCategoryImage()
        }
        ProductImage {
            visible: dialog.controller && dialog.controller.pickedImage !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 50
            Layout.preferredHeight: 50
            source: dialog.controller ? dialog.controller.pickedImage : ""
            placeholder: false
        }
        AppButton {
            objectName: "quickCategorySave"
            Layout.fillWidth: true
            text: qsTrId("add") + " " + qsTrId("category")
            onClicked: {
                dialog.controller.addQuickCategory()
                dialog.close()
            }
        }
    }
}
