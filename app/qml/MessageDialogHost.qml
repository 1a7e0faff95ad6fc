import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.App

// The outcome dialogs of the services (a database import): title, text and one "OK" button.
// Texts arrive translated; "OK" is not looked up.
Dialog {
    id: dialog
    objectName: "messageDialog"

    property string message

    function show(newTitle, newMessage) {
        title = newTitle
        message = newMessage
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 400)
    modal: true
    closePolicy: Popup.CloseOnEscape

    header: Label {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        text: dialog.title
        horizontalAlignment: Text.AlignLeft
        padding: 24
        bottomPadding: 8
        font.pixelSize: 20
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }

    contentItem: Label {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        text: dialog.message
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: DialogButtonBox {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        LayoutMirroring.childrenInherit: true
        alignment: Qt.AlignRight
        Button {
            objectName: "okButton"
            text: "OK"
            flat: true
            DialogButtonBox.buttonRole: Dialog.AcceptRole
        }
        onAccepted: dialog.close()
    }
}
