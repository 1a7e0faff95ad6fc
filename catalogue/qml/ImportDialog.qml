import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Catalogue

// The import's conflicts, preview and errors dialogs, as the controller composes them.
Dialog {
    id: dialog
    objectName: "importDialog"

    property ProductImportController controller

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 48 : 520, 520)
    height: Math.min(parent ? parent.height - 48 : 560, implicitHeight)
    title: controller ? controller.dialogTitle : ""
    Connections {
        target: dialog.controller
        function onDialogChanged() {
            if (dialog.controller.dialogKind !== "")
                dialog.open()
            else
                dialog.close()
        }
    }
    onClosed: if (controller && controller.dialogKind !== "") controller.closeDialog()

    contentItem: ListView {
        objectName: "importDialogLines"
        implicitHeight: contentHeight
        clip: true
        model: dialog.controller ? dialog.controller.dialogLines : []
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            required property var modelData
            width: ListView.view.width
            height: modelData.style === "divider" ? 9 : (modelData.style === "spacer" ? 16 : text.implicitHeight + 4)
            Rectangle {
                visible: modelData.style === "divider"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Material.dividerColor
            }
            Label {
                id: text
                width: parent.width
                visible: modelData.style !== "divider" && modelData.style !== "spacer"
                text: modelData.text
                wrapMode: Text.Wrap
                font.bold: modelData.style === "bold" || modelData.style === "warning"
                color: modelData.style === "warning" ? "orange" : Material.foreground
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "importDialogCancel"
            flat: true
            text: dialog.controller && dialog.controller.dialogKind === "conflicts" ? "Cancel Import"
                  : (dialog.controller && dialog.controller.dialogKind === "errors" ? "OK" : "Cancel")
            DialogButtonBox.buttonRole: Dialog.InvalidRole
            onClicked: dialog.controller.closeDialog()
        }
        Button {
            objectName: "importDialogConfirm"
            visible: dialog.controller && dialog.controller.dialogKind !== "errors"
            highlighted: dialog.controller && dialog.controller.dialogKind === "preview"
            Material.accent: dialog.controller && dialog.controller.dialogWarnings ? "orange" : Material.primary
            text: !dialog.controller ? ""
                  : dialog.controller.dialogKind === "conflicts" ? "Import Valid Rows"
                  : (dialog.controller.dialogWarnings ? "Import Anyway" : "Import Now")
            DialogButtonBox.buttonRole: Dialog.InvalidRole
            onClicked: dialog.controller.confirmDialog()
        }
    }
}
