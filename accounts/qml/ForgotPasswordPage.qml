import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Accounts

// Route "/forget": the verification code is requested by e-mail, then typed in the boxes.
Page {
    id: page
    objectName: "forgotPasswordPage"

    readonly property ForgotPasswordController controller: Router.controller("ForgotPasswordController") as ForgotPasswordController

    header: PageBar {
        title: qsTrId("Restore Password")
        showBack: true
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: form
            width: Math.min(page.width * 0.9, 700)
            x: (page.width - width) / 2
            y: 24
            spacing: 0

            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                text: qsTrId("forgetSc_message")
                font.pixelSize: 16
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            AuthTextField {
                id: emailField
                objectName: "emailField"
                visible: !page.controller.codeSent
                Layout.fillWidth: true
                labelKey: "Email"
                hintKey: "Email"
                icon: Glyphs.email
                controller: page.controller.emailField
                validator: (value) => page.controller.emailError(value)
            }
            Item { Layout.preferredHeight: 10 }
            AppButton {
                objectName: "restoreButton"
                visible: !page.controller.codeSent
                enabled: !page.controller.requestRunning
                Layout.fillWidth: true
                text: qsTrId("Restore Password")
                onClicked: {
                    if (emailField.validate())
                        page.controller.sendVerificationCode()
                }
            }
            VerificationCodeField {
                objectName: "codeField"
                visible: page.controller.codeSent
                Layout.alignment: Qt.AlignHCenter
                onCompleted: (code) => page.controller.verifyCode(code)
            }
        }
    }
}
