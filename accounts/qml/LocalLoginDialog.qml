import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Accounts

// The staff's login at the till: e-mail and password of a local user. "access" starts the
// login and closes the dialog at once; the outcome shows as a snackbar or a new point of sale.
Dialog {
    id: dialog
    objectName: "localLoginDialog"

    property LocalLoginController controller: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 16
    width: Math.min(500 + leftPadding + rightPadding, parent ? parent.width - 32 : 532)

    onAboutToShow: {
        if (!controller)
            controller = Router.controller("LocalLoginController")
    }

    function access() {
        const c = dialog.controller
        dialog.close()
        if (c)
            c.localLogin()
    }

    contentItem: StatusView {
        status: dialog.controller ? dialog.controller.status : St.none
        implicitWidth: 500
        implicitHeight: form.implicitHeight

        ColumnLayout {
            id: form
            width: parent.width
            spacing: 8

            FormTextField {
                objectName: "localEmailField"
                Layout.fillWidth: true
                label: qsTrId("email")
                hint: qsTrId("email")
                icon: Glyphs.email
                controller: dialog.controller ? dialog.controller.emailField : null
            }
            FormTextField {
                objectName: "localPasswordField"
                Layout.fillWidth: true
                label: "Password"
                hint: "Password"
                icon: dialog.controller && !dialog.controller.passwordHidden ? Glyphs.visibility : Glyphs.visibilityOff
                obscure: dialog.controller ? dialog.controller.passwordHidden : true
                controller: dialog.controller ? dialog.controller.passwordField : null
                onIconClicked: dialog.controller.togglePasswordHidden()
                onSubmitted: dialog.access()
            }
            AppButton {
                objectName: "accessButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTrId("access")
                onClicked: dialog.access()
            }
        }
    }
}
