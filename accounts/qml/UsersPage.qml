import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Accounts

// Route "/roleadd": the form of a user (name, e-mail, password, role and the screens it may
// open) above the list of users. The four fields sit side by side when the page is wider than
// 800, else one under another.
Page {
    id: page
    objectName: "usersPage"

    property UsersController controller: Router.controller("UsersController") as UsersController
    // Opened again over itself (its drawer tile), the page is first handed the controller of
    // the route it replaces, which then leaves with that route: take the new route's own.
    onControllerChanged: {
        if (!controller && page.StackView.status === StackView.Active)
            controller = Router.controller("UsersController")
    }
    readonly property bool wide: page.width > 800
    readonly property alias drawer: drawer

    function save() {
        // Every field shows its own message; the controller checks the same rules again.
        const fields = [nameField, emailField, passwordField]
        let valid = true
        for (const field of fields)
            valid = field.validate() && valid
        if (valid)
            page.controller.saveUser()
    }

    header: PageBar {
        title: qsTrId("users")
        drawer: drawer
    }

    AppDrawer {
        id: drawer
    }

    UserDeleteDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        onConfirmed: (userId) => page.controller.deleteUser(userId)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 0

            // The form card
            Frame {
                objectName: "formCard"
                Layout.fillWidth: true
                padding: 16
                background: Rectangle { color: "white"; radius: 12; border.color: "#DDDDDD" }

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0

                    Item { Layout.preferredHeight: 20 }

                    GridLayout {
                        Layout.fillWidth: true
                        columns: page.wide ? 4 : 1
                        columnSpacing: 16
                        rowSpacing: 16

                        FormTextField {
                            id: nameField
                            objectName: "nameField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            label: qsTrId("name")
                            hint: qsTrId("name")
                            icon: Glyphs.person
                            controller: page.controller ? page.controller.nameField : null
                            validator: (value) => page.controller.nameError(value)
                        }
                        FormTextField {
                            id: emailField
                            objectName: "emailField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            label: qsTrId("email")
                            hint: qsTrId("email")
                            icon: Glyphs.email
                            controller: page.controller ? page.controller.emailField : null
                            validator: (value) => page.controller.emailError(value)
                        }
                        FormTextField {
                            id: passwordField
                            objectName: "passwordField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            label: qsTrId("password")
                            hint: qsTrId("password")
                            icon: Glyphs.lock
                            numeric: true
                            obscure: true
                            controller: page.controller ? page.controller.passwordField : null
                            validator: (value) => page.controller.passwordError(value)
                        }
                        PlainSelectField {
                            id: roleField
                            objectName: "roleField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            // Level with the outlined boxes, below their floating labels.
                            Layout.topMargin: 15
                            label: qsTrId("role")
                            items: page.controller ? page.controller.roleItems : []
                            nameController: page.controller ? page.controller.roleField : noRole
                            TextController { id: noRole }
                        }
                    }

                    Item { Layout.preferredHeight: 20 }

                    Label {
                        Layout.topMargin: 8
                        Layout.bottomMargin: 8
                        text: qsTrId("permissions")
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 1
                        Layout.bottomMargin: 8
                        color: "#DDDDDD"
                    }
                    Flow {
                        objectName: "permissionChips"
                        Layout.fillWidth: true
                        spacing: 8

                        UserPermissionChip {
                            objectName: "chip_all"
                            text: qsTrId("all")
                            selected: page.controller ? page.controller.allSelected : false
                            onToggled: (state) => {
                                page.controller.selectAllScreens(state)
                                page.controller.syncAllPermission()
                            }
                        }
                        Repeater {
                            model: page.controller ? page.controller.permissionScreens : []
                            delegate: UserPermissionChip {
                                required property var modelData
                                objectName: "chip_" + modelData.key
                                text: qsTrId(modelData.name)
                                selected: page.controller.selectedKeys.indexOf(modelData.key) >= 0
                                onToggled: (state) => page.controller.toggleScreen(modelData.key, state)
                            }
                        }
                    }

                    Item { Layout.preferredHeight: 20 }

                    AppButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        text: page.controller && page.controller.editing ? qsTrId("update") : qsTrId("add")
                        onClicked: page.save()
                    }
                }
            }

            // The users
            ColumnLayout {
                objectName: "userList"
                Layout.fillWidth: true
                Layout.topMargin: 24
                spacing: 8

                Repeater {
                    model: page.controller ? page.controller.users : null
                    delegate: UserCard {
                        Layout.fillWidth: true
                        badge: page.controller.roleBadge(roleCode)
                        onEditRequested: (userId) => page.controller.editUserById(userId)
                        onDeleteRequested: (userId) => {
                            deleteDialog.userId = userId
                            deleteDialog.open()
                        }
                    }
                }
            }
        }
    }
}
