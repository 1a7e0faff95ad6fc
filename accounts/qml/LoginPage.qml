import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Accounts

// Route "/login": the owner's web sign-in.
Page {
    id: page
    objectName: "loginPage"

    readonly property LoginController controller: Router.controller("LoginController") as LoginController

    function submit() {
        // Every field shows its own message; the controller checks the same rules again.
        emailField.validate()
        passwordField.validate()
        page.controller.submitLogin()
    }

    header: PageBar {
        title: qsTrId("Login")
        navButton: false
        backKeys: false
        ToolButton {
            objectName: "languageButton"
            contentItem: IconGlyph { glyph: Glyphs.language; color: "white" }
            onClicked: languagePicker.open()
        }
    }

    LanguagePickerDialog {
        id: languagePicker
    }

    RequestStatusView {
        anchors.fill: parent
        status: page.controller ? page.controller.status : St.none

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

                AppLogo {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 40
                }
                AuthTextField {
                    id: emailField
                    objectName: "emailField"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 10
                    labelKey: "email"
                    hintKey: "email"
                    icon: Glyphs.email
                    controller: page.controller.emailField
                    validator: (value) => page.controller.emailError(value)
                }
                AuthTextField {
                    id: passwordField
                    objectName: "passwordField"
                    Layout.fillWidth: true
                    labelKey: "password"
                    hintKey: "password"
                    icon: page.controller.passwordHidden ? Glyphs.visibilityOff : Glyphs.visibility
                    obscure: page.controller.passwordHidden
                    controller: page.controller.passwordField
                    validator: (value) => page.controller.passwordError(value)
                    onIconClicked: page.controller.togglePasswordHidden()
                    input.onAccepted: page.submit()
                }
                Button {
                    objectName: "forgotButton"
                    flat: true
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("Password Forgotten? Click here")
                    onClicked: page.controller.openForgotPassword()
                }
                AppButton {
                    objectName: "loginButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    text: qsTrId("Login")
                    enabled: !page.controller.busy
                    onClicked: page.submit()
                }
                Button {
                    objectName: "signUpButton"
                    flat: true
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 20
                    font.pixelSize: 14
                    text: qsTrId("If you are not registered, click here to sign up")
                    onClicked: page.controller.openSignUp()
                }
            }
        }
    }
}
