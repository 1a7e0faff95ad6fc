import QtQuick
import QtQuick.Controls
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/catadd": a new category.
Page {
    id: page
    objectName: "addCategoryPage"

    readonly property AddCategoryController controller: Router.controller("AddCategoryController") as AddCategoryController

    header: PageBar { title: qsTrId("add") + " " + qsTrId("category"); showBack: true }

    CategoryForm {
        anchors.fill: parent
        controller: page.controller
        saveText: qsTrId("add") + " " + qsTrId("category")
        onImageClicked: page.controller.pickCategoryImage()
        onSaveClicked: page.controller.saveNewCategory()
    }
}
