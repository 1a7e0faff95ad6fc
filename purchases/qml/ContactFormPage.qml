import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// The add or edit form of a client or a provider.
Page {
    id: page

    property var controller: null
    // A valid form asks its page for the save operation of its controller (saveClient,
    // saveClientChanges, …).
    signal saveRequested()
    property string pageTitle
    property string nameKey
    property string buttonText
    property int topSpace: 0

    function submit() {
        const a = nameField.validate()
        const b = contactField.validate()
        if (a && b)
            page.saveRequested()
    }

    header: PageBar {
        title: page.pageTitle
        showBack: true
    }

    Connections {
        target: page.controller
        function onValidationFailed() {
            nameField.validate()
            contactField.validate()
        }
    }

    StatusView {
        anchors.fill: parent
        status: page.controller.status === St.success ? St.none : page.controller.status

        Flickable {
            anchors.fill: parent
            contentHeight: form.implicitHeight + 48
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: form
                objectName: "contactForm"
                width: page.width < 600 ? page.width * 0.9 : 600
                x: (page.width - width) / 2
                y: 24 + page.topSpace
                spacing: 4

                FormTextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: qsTrId(page.nameKey)
                    hint: qsTrId(page.nameKey)
                    controller: page.controller.nameField
                    validator: (text) => page.controller.nameError(text)
                }
                FormTextField {
                    id: contactField
                    objectName: "contactField"
                    Layout.fillWidth: true
                    label: qsTrId("contact")
                    hint: qsTrId("contact")
                    controller: page.controller.contactField
                    validator: (text) => page.controller.contactError(text)
                    onSubmitted: page.submit()
                }
                AppButton {
                    objectName: "saveContactButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    text: page.buttonText
                    enabled: !page.controller.busy
                    onClicked: page.submit()
                }
            }
        }
    }
}
