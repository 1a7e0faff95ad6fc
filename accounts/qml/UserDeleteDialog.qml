import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Asks before a user is deactivated.
Dialog {
    id: dialog

    property int userId: -1
    signal confirmed(int userId)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 48 : 400, 400)
    title: qsTrId("confirm_delete")
    background: Rectangle { radius: 16; color: dialog.Material.dialogColor }

    contentItem: Label {
        text: qsTrId("delete_confirmation_message")
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "cancelDeleteButton"
            flat: true
            text: qsTrId("cancel")
            Material.foreground: "#757575"
            onClicked: dialog.close()
        }
        Button {
            id: deleteButton
            objectName: "confirmDeleteButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: qsTrId("delete")
            contentItem: Label {
                text: deleteButton.text
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitWidth: 80
                implicitHeight: 40
                radius: 12
                color: deleteButton.down ? Qt.darker(Material.color(Material.Red), 1.2) : Material.color(Material.Red)
            }
            onClicked: {
                dialog.confirmed(dialog.userId)
                dialog.close()
            }
        }
    }
}
