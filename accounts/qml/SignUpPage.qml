import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Accounts

// Route "/signin": a new shop owner registers with the account service.
Page {
    id: page
    objectName: "signUpPage"

    readonly property SignUpController controller: Router.controller("SignUpController") as SignUpController
    property string salesRepError

    function submit() {
        const fields = [nameField, companyField, phoneField, emailField, passwordField, confirmField]
        for (let i = 0; i < fields.length; ++i)
            fields[i].validate()
        page.salesRepError = page.controller.fieldError("sales_rep", page.controller.selectedRepId)
        page.controller.submitSignUp()
    }

    header: PageBar {
        title: qsTrId("Register")
        navButton: false
        backKeys: false
        Label {
            objectName: "versionLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("Version_number") + " : " + page.controller.appVersion
            color: "white"
            font.pixelSize: 10
        }
        ToolButton {
            objectName: "loginAction"
            contentItem: IconGlyph { glyph: "\uea77"; color: "white" }
            onClicked: page.controller.openLogin()
        }
    }

    // The form scrolls; "Register" follows it, and stays in the window when the form (with its
    // field messages) is taller than the page.
    Flickable {
        id: scroller
        objectName: "signUpScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.min(contentHeight, parent.height - registerBox.height)
        contentHeight: form.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Shown while the form does not fit, so that the page says it scrolls.
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: form
            width: Math.min(page.width * 0.9, 600)
            x: (page.width - width) / 2
            y: 16
            spacing: 0

            AppLogo {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 20
            }
            AuthTextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                labelKey: "name"; hintKey: "name"; icon: Glyphs.person
                controller: page.controller.nameField
                validator: (v) => page.controller.fieldError("name", v)
            }
            AuthTextField {
                id: companyField
                objectName: "companyField"
                Layout.fillWidth: true
                labelKey: "company"; hintKey: "company"; icon: "\ue0af"
                controller: page.controller.companyField
                validator: (v) => page.controller.fieldError("company", v)
            }
            AuthTextField {
                id: phoneField
                objectName: "phoneField"
                Layout.fillWidth: true
                labelKey: "phone"; hintKey: "phone"; icon: "\ue0cd"
                numeric: true
                controller: page.controller.phoneField
                validator: (v) => page.controller.fieldError("phone", v)
            }
            AuthTextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                labelKey: "email"; hintKey: "email"; icon: Glyphs.email
                controller: page.controller.emailField
                validator: (v) => page.controller.fieldError("email", v)
            }
            AuthTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                labelKey: "password"; hintKey: "password"
                icon: page.controller.showPassword ? Glyphs.visibilityOff : Glyphs.visibility
                obscure: !page.controller.showPassword
                controller: page.controller.passwordField
                validator: (v) => page.controller.fieldError("password", v)
                onIconClicked: page.controller.toggleShowPassword()
            }
            AuthTextField {
                id: confirmField
                objectName: "confirmField"
                Layout.fillWidth: true
                labelKey: "confirm_password"; hintKey: "confirm_password"
                icon: page.controller.showPassword ? Glyphs.visibilityOff : Glyphs.visibility
                obscure: !page.controller.showPassword
                controller: page.controller.confirmPasswordField
                validator: (v) => page.controller.fieldError("confirm_password", v)
            }

            // The representative who brought the shop.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                spacing: 2
                Label {
                    text: qsTrId("sales_rep")
                    font.pixelSize: 14
                    Layout.leftMargin: 12
                }
                ComboBox {
                    id: repBox
                    objectName: "salesRepBox"
                    Layout.fillWidth: true
                    model: page.controller.salesReps
                    textRole: "name"
                    valueRole: "id"
                    currentIndex: {
                        const reps = page.controller.salesReps
                        for (let i = 0; i < reps.length; ++i) {
                            if (reps[i].id === page.controller.selectedRepId)
                                return i
                        }
                        return -1
                    }
                    onActivated: (index) => {
                        page.controller.selectedRepId = repId(index)
                        page.salesRepError = ""
                    }
                    function repId(index) { return page.controller.salesReps[index].id }
                    // Names as written: an "&" is not a mnemonic.
                    delegate: MenuItem {
                        required property int index
                        required property var modelData
                        width: ListView.view.width
                        text: ControlSupport.literalText(modelData.name)
                        highlighted: repBox.highlightedIndex === index
                    }
                    flat: true
                    background: Rectangle {
                        implicitHeight: 48
                        radius: 20
                        color: "transparent"
                        border.width: 1
                        border.color: page.salesRepError !== "" ? Material.color(Material.Red)
                                                                 : (Material.theme === Material.Dark ? Material.foreground : "black")
                    }
                    // The drop-down arrow changes sides with the layout direction.
                    leftPadding: mirrored ? indicator.width + 8 : 15
                    rightPadding: mirrored ? 15 : indicator.width + 8
                }
                Label {
                    visible: page.salesRepError !== ""
                    text: page.salesRepError
                    color: Material.color(Material.Red)
                    font.pixelSize: 12
                }
            }

            RowLayout {
                Layout.fillWidth: true
                CheckBox {
                    objectName: "privacyBox"
                    checked: page.controller.privacyAccepted
                    onToggled: page.controller.privacyAccepted = checked
                }
                Label {
                    objectName: "privacyLink"
                    text: "<u>" + qsTrId("accept_privacy_policy") + "</u>"
                    textFormat: Text.StyledText
                    color: "#1565C0"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: privacyDialog.openAndLoad()
                    }
                }
            }
        }
    }

    Item {
        id: registerBox
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: scroller.bottom
        height: registerButton.implicitHeight + 8 + 20

        AppButton {
            id: registerButton
            objectName: "registerButton"
            width: form.width
            x: form.x
            y: 8
            text: qsTrId("Register")
            enabled: !page.controller.busy
            onClicked: page.submit()
        }
    }

    Dialog {
        id: privacyDialog
        objectName: "privacyDialog"
        // 0 waiting, 1 text, 2 failed
        property int state: 0
        property string text
        property string address

        function openAndLoad() {
            state = 0
            text = ""
            open()
            page.controller.loadPrivacyPolicy()
        }

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: page.width * 0.9
        height: page.height * 0.6
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        Connections {
            target: page.controller
            function onPrivacyLoaded(text) { privacyDialog.text = text; privacyDialog.state = 1 }
            function onPrivacyFailed(address) { privacyDialog.address = address; privacyDialog.state = 2 }
        }

        contentItem: Item {
            BusyIndicator {
                anchors.centerIn: parent
                running: privacyDialog.state === 0
                visible: running
            }
            ColumnLayout {
                anchors.fill: parent
                visible: privacyDialog.state === 1
                Label {
                    text: qsTrId("privacy_policy")
                    font.bold: true
                    font.pixelSize: 18
                }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    Label {
                        width: privacyDialog.availableWidth
                        text: privacyDialog.text
                        wrapMode: Text.Wrap
                    }
                }
                Button {
                    flat: true
                    Layout.alignment: Qt.AlignRight
                    text: qsTrId("close")
                    onClicked: privacyDialog.close()
                }
            }
            Label {
                anchors.centerIn: parent
                width: parent.width
                visible: privacyDialog.state === 2
                text: privacyDialog.address
                wrapMode: Text.WrapAnywhere
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
