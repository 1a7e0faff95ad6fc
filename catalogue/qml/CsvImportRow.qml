import QtQuick
import Tolvane.Core

// The settings screen's row that leads to the product file import.
SettingsRow {
    objectName: "row_import_products_csv"
    glyph: "\ue2c6"   // upload file
    titleKey: "import_products_csv"
    onClicked: Router.clearAndOpen("/importdoc")
}
