import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Controls

// The standard dialog: a title, a middle text and up to two buttons. The confirm button runs
// confirmAction only (the action closes the dialog when it wants); the cancel button runs
// cancelAction and then closes. Without actions there are no buttons. A tap outside closes the
// dialog without an answer (dismissed()).
Dialog {
    id: dialog

    property string text
    property string confirmText: "Ok"
    property string cancelText: "Cancel"
    property var confirmAction: null
    property var cancelAction: null
    property bool answered: false

    signal dismissed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 48 : 400, 400)

    onAboutToShow: answered = false
    onClosed: if (!answered) dismissed()

    contentItem: Label {
        text: dialog.text
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: DialogButtonBox {
        visible: dialog.confirmAction !== null || dialog.cancelAction !== null
        alignment: Qt.AlignRight
        Button {
            objectName: "cancelButton"
            visible: dialog.cancelAction !== null
            flat: true
            text: ControlSupport.literalText(dialog.cancelText)
            DialogButtonBox.buttonRole: Dialog.InvalidRole
            onClicked: {
                dialog.answered = true;
                const action = dialog.cancelAction;
                action();
                dialog.close();
            }
        }
        Button {
            objectName: "confirmButton"
            visible: dialog.confirmAction !== null
            flat: true
            text: ControlSupport.literalText(dialog.confirmText)
            DialogButtonBox.buttonRole: Dialog.InvalidRole
            onClicked: {
                dialog.answered = true;
                const action = dialog.confirmAction;
                action();
            }
        }
    }
}
