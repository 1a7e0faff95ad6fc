import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/itemedit" with {"product"}: changes that product.
Page {
    id: page
    objectName: "editProductPage"

    readonly property EditProductController controller: Router.controller("EditProductController") as EditProductController

    header: PageBar { title: qsTrId("edit") + " " + qsTrId("products"); showBack: true }

    ProductForm {
        anchors.fill: parent
        controller: page.controller
        quantityKey: "qty"
        categoryLabel: qsTrId("choose") + "  " + qsTrId("category")
        placeholderUnderPreview: true
        saveText: qsTrId("edit") + "  " + qsTrId("product")
        onImageClicked: page.controller.pickEditedProductImage()
        onSaveClicked: page.controller.saveProductChanges()
    }
}
