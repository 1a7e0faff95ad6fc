import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/importdoc": how a product file is written, and its import.
Page {
    id: page
    objectName: "productImportPage"

    readonly property ProductImportController controller: Router.controller("ProductImportController") as ProductImportController

    header: PageBar { title: "Product Import Guide"; drawer: drawer; backGoesToPos: false }

    AppDrawer { id: drawer }

    component Heading: Label {
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        font.bold: true
        font.pixelSize: 18
        color: "#1565C0"
        horizontalAlignment: Text.AlignLeft
    }
    component Line: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 14
        horizontalAlignment: Text.AlignLeft
    }

    Flickable {
        objectName: "guideFlick"
        anchors.fill: parent
        // The guide's last lines scroll clear of the import button.
        contentHeight: guide.y + guide.implicitHeight + importButton.room
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: guide
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 2

            Heading { text: "Import Basics" }
            Line { text: "• CSV file must have headers in the first row" }
            Line { text: "• One product per line (no blank lines between products)" }
            Line { text: "• Maximum 1000 products per file"; Layout.bottomMargin: 24 }

            Heading { text: "Name & Barcode Rules" }
            Line { text: "• Product names must be unique"; color: "red" }
            Line { text: "• Barcodes must be unique when provided"; color: "red" }
            Line { text: "• If barcode exists for a different product, import will fail" }
            Line { text: "• If name exists but barcode differs, import will fail" }
            Line { text: "• Empty barcodes will be replaced with product name" }
            Line { text: "• Existing inactive products will be reactivated if matched"; Layout.bottomMargin: 24 }

            Heading { text: "Complete Example" }
            Line { text: "All available fields (only 'name' is required):" }
            Pane {
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                padding: 12
                background: Rectangle { color: "#EEEEEE"; radius: 4 }
                TextEdit {
                    objectName: "exampleText"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: "monospace"
                    font.pixelSize: 13
                    text: "name,description,price,cost,barcode,initQty,image,categoryid\n"
                          + "Premium Coffee,Arabica blend 500g,12.50,8.75,590123456789,25,products/coffee.jpg,1\n"
                          + "Green Tea,Organic jasmine tea,8.99,5.50,,50,,2\n"
                          + "Sugar 1kg,White refined sugar,3.25,2.10,123456789012,100,products/sugar.jpg,1"
                }
            }

            Label { text: "Field Explanations:"; font.bold: true; Layout.bottomMargin: 4 }
            GridLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                columns: 3
                columnSpacing: 8
                rowSpacing: 4
                readonly property real unit: width / 6
                Repeater {
                    model: [["Field", "Description", "Required", true],
                            ["name", "Unique product name", "Yes", false],
                            ["price", "Selling price (use . for decimals)", "Yes", false],
                            ["barcode", "Unique identifier (EAN/UPC)", "No", false],
                            ["cost", "Purchase cost", "No", false],
                            ["initQty", "Initial stock quantity", "No", false],
                            ["image", "Path to product image", "No", false],
                            ["categoryid", "Numeric category ID", "No", false]]
                    delegate: Repeater {
                        id: fieldRow
                        required property var modelData
                        readonly property var cells: modelData
                        model: 3
                        Label {
                            required property int index
                            Layout.preferredWidth: (index === 1 ? 3 : (index === 0 ? 2 : 1)) * (guide.width / 6) - 8
                            text: fieldRow.cells[index]
                            font.bold: fieldRow.cells[3]
                            color: !fieldRow.cells[3] && index === 2 && fieldRow.cells[2] === "Yes" ? "green" : Material.foreground
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
            }

            Heading { text: "Import Behavior" }
            Line { text: "• New products: Will be created with provided data" }
            Line { text: "• Existing products: Will update all provided fields" }
            Line { text: "• Missing fields: Will keep existing values for updates" }
            Line { text: "• Empty fields: Will be set to default values for new products"; Layout.bottomMargin: 24 }
        }
    }

    FloatingButton {
        id: importButton
        objectName: "importProductsButton"
        glyph: Glyphs.uploadFile
        // While an import runs, the rows written of the rows it holds.
        label: page.controller.importing && page.controller.rowsToImport > 0
               ? "Importing " + page.controller.rowsDone + " of " + page.controller.rowsToImport + " rows"
               : "Import Products"
        enabled: !page.controller.importing
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        onClicked: page.controller.pickProductCsv()
    }

    ImportDialog {
        controller: page.controller
    }
}
