import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App

// Route "/": a progress indicator while the start sequence decides where to go.
Page {
    id: page
    objectName: "startPage"

    StartPageController {
        id: controller
        onLanguageChooserRequested: chooser.open()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !controller.failed
        visible: running
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        visible: controller.failed
        spacing: 12

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("Error")
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: Material.color(Material.Red)
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("Unexpected error occurred")
            font.pixelSize: 16
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: controller.failureText
            opacity: 0.8
        }
    }

    LanguagePickerDialog {
        id: chooser
        objectName: "languagePicker"
        dismissible: false
        onClosed: controller.languageChooserClosed()
    }

    Component.onCompleted: controller.start()
}
