import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Accounts

// The account label and menu of the point of sale's app bar: who is logged in locally, and
// the staff's login and logout.
RowLayout {
    id: root
    objectName: "accountMenu"

    readonly property alias accountState: account
    readonly property alias menu: menu
    readonly property alias loginDialog: loginDialog

    // Between the user's name and the menu button.
    spacing: 5

    AccountMenuState {
        id: account
        onLoginDialogRequested: loginDialog.open()
        onLogoutRequested: {
            const controller = Router.controller("LocalLoginController")
            if (controller)
                controller.localLogout()
        }
    }

    Label {
        objectName: "accountUserLabel"
        text: account.userName
        color: "white"
        font.pointSize: 10
        Layout.alignment: Qt.AlignVCenter
    }

    ToolButton {
        objectName: "accountMenuButton"
        contentItem: IconGlyph { glyph: "\ue853"; color: "white" }   // account_circle
        onClicked: menu.open()

        Menu {
            id: menu
            objectName: "accountMenuPopup"
            y: parent.height

            Instantiator {
                model: account.items
                delegate: MenuItem {
                    required property var modelData
                    objectName: "accountMenuItem_" + modelData.value
                    height: 48
                    text: modelData.translate ? qsTrId(modelData.text) : modelData.text
                    onTriggered: account.onAccountMenuSelected(modelData.value)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }

    LocalLoginDialog {
        id: loginDialog
    }
}
