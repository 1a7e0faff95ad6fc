import QtQuick
import Tolvane.Core
import Tolvane.Controls

// The settings screen's row that leads to the product file import.
SettingsRow {
    objectName: "row_import_products_csv"
    glyph: Glyphs.fileUpload
    titleKey: "import_products_csv"
    onClicked: Router.clearAndOpen("/importdoc")
}
