import QtQuick
import QtQuick.Controls
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/catedit" with {"category"}: changes that category.
Page {
    id: page
    objectName: "editCategoryPage"

    readonly property EditCategoryController controller: Router.controller("EditCategoryController") as EditCategoryController

    header: PageBar { title: qsTrId("edit") + " " + qsTrId("category"); showBack: true }

    StatusView {
        anchors.fill: parent
        status: page.controller ? page.controller.status : St.none
        CategoryForm {
            anchors.fill: parent
            controller: page.controller
            saveText: qsTrId("edit") + " " + qsTrId("category")
            onImageClicked: page.controller.pickEditedCategoryImage()
            onSaveClicked: page.controller.saveCategoryChanges()
        }
    }
}
