import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Accounts

// Route "/resetPassword": the new password of the account whose code was checked. Back does
// nothing here: the road ends on the sign-in page.
Page {
    id: page
    objectName: "resetPasswordPage"

    readonly property ResetPasswordController controller: Router.controller("ResetPasswordController") as ResetPasswordController

    function submit() {
        const a = passwordField.validate()
        const b = confirmField.validate()
        if (a && b)
            page.controller.submitNewPassword()
    }

    header: PageBar {
        title: qsTrId("Reset Password")
        navButton: false
        backKeys: false
    }

    RequestStatusView {
        anchors.fill: parent
        status: page.controller.status

        Flickable {
            anchors.fill: parent
            contentHeight: form.implicitHeight + 48
            clip: true

            ColumnLayout {
                id: form
                width: Math.min(page.width * 0.9, 600)
                x: (page.width - width) / 2
                y: 24
                spacing: 0

                AuthTextField {
                    id: passwordField
                    objectName: "passwordField"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 10
                    labelKey: "Password"
                    hintKey: "Password"
                    icon: page.controller.passwordHidden ? Glyphs.visibilityOff : Glyphs.visibility
                    obscure: page.controller.passwordHidden
                    controller: page.controller.passwordField
                    validator: (value) => page.controller.passwordError(value)
                    onIconClicked: page.controller.togglePasswordHidden()
                }
                Label {
                    Layout.leftMargin: 8
                    text: qsTrId("Please repeat the password to register")
                    color: "#757575"
                    font.pixelSize: 14
                }
                Item { Layout.preferredHeight: 5 }
                AuthTextField {
                    id: confirmField
                    objectName: "confirmField"
                    Layout.fillWidth: true
                    labelKey: "Confirm Password"
                    hintKey: "Confirm Password"
                    icon: page.controller.passwordHidden ? Glyphs.visibilityOff : Glyphs.visibility
                    obscure: page.controller.passwordHidden
                    controller: page.controller.confirmPasswordField
                    validator: (value) => page.controller.passwordError(value)
                    onIconClicked: page.controller.togglePasswordHidden()
                }
                AppButton {
                    objectName: "resetButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    Layout.bottomMargin: 20
                    text: qsTrId("Reset Password")
                    enabled: !page.controller.busy
                    onClicked: page.submit()
                }
            }
        }
    }
}
