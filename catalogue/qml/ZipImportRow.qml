import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// The settings screen's row of the product ZIP import, with the import's two dialogs.
SettingsRow {
    id: row
    objectName: "row_import_products_zip"
    glyph: "\ue2c4"   // download
    titleKey: "import_products_zip"
    // A key with no entry in the tables: it shows as written, in every language.
    subtitleKey: "Quenmark, the app that makes this archive, is available on our web site"

    property ProductZipImportController controller: null

    onClicked: {
        if (!controller)
            controller = Router.controller("ProductZipImportController")
        if (controller)
            controller.importProductsFromZip()
    }

    Dialog {
        id: modifyDialog
        objectName: "modifyProductDialog"
        property bool answered: false
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(parent ? parent.width - 48 : 440, 440)
        title: row.controller ? row.controller.modifyTitle : ""
        onAboutToShow: answered = false
        onClosed: if (!answered && row.controller) row.controller.answerModify(false)
        contentItem: Label { text: qsTrId("modify_product_db"); wrapMode: Text.Wrap }
        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                objectName: "skipButton"
                flat: true
                text: qsTrId("skip")
                DialogButtonBox.buttonRole: Dialog.InvalidRole
                onClicked: { modifyDialog.answered = true; row.controller.answerModify(false) }
            }
            Button {
                objectName: "modifyButton"
                highlighted: true
                text: qsTrId("modify")
                DialogButtonBox.buttonRole: Dialog.InvalidRole
                onClicked: { modifyDialog.answered = true; row.controller.answerModify(true) }
            }
        }
    }

    Dialog {
        id: reportDialog
        objectName: "importReportDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: Math.min(parent ? parent.width - 48 : 440, 440)
        height: Math.min(parent ? parent.height - 48 : 520, implicitHeight)
        title: qsTrId("import_report")
        contentItem: Flickable {
            implicitHeight: report.implicitHeight
            contentHeight: report.implicitHeight
            clip: true
            Label { id: report; width: parent.width; text: row.controller ? row.controller.reportText : ""; wrapMode: Text.Wrap }
        }
        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                objectName: "closeReportButton"
                flat: true
                text: qsTrId("close")
                DialogButtonBox.buttonRole: Dialog.InvalidRole
                onClicked: reportDialog.close()
            }
        }
        Connections {
            target: row.controller
            function onReportChanged() { reportDialog.open() }
            function onQuestionChanged() {
                if (row.controller.asking)
                    modifyDialog.open()
                else
                    modifyDialog.close()
            }
        }
    }
}
