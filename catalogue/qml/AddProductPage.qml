import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/itemadd": a new product.
Page {
    id: page
    objectName: "addProductPage"

    readonly property AddProductController controller: Router.controller("AddProductController") as AddProductController

    header: PageBar {
        title: qsTrId("add") + "  " + qsTrId("product")
        showBack: true
        ToolButton {
            objectName: "importGuideButton"
            contentItem: IconGlyph { glyph: Glyphs.fileUpload; color: "white" }
            onClicked: page.controller.openProductImportGuide()
        }
    }

    ProductForm {
        anchors.fill: parent
        controller: page.controller
        quickCategory: true
        saveText: qsTrId("add") + "  " + qsTrId("product")
        onImageClicked: page.controller.pickNewProductImage()
        onSaveClicked: page.controller.saveNewProduct()
        onQuickCategoryClicked: quickCategory.open()
    }

    QuickCategoryDialog { id: quickCategory }
}
