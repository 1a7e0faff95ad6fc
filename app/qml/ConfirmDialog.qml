import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.App
import Tolvane.Controls

// The standard confirmation of the settings screen: title, text, "confirm" and "cancel", all
// translation keys. Confirm closes the dialog first and then starts `work` on its own, so
// the dialog never waits for the work it started.
StandardDialog {
    id: dialog

    property string titleKey
    property string textKey
    property var work: null

    title: qsTrId(titleKey)
    text: qsTrId(textKey)
    confirmText: qsTrId("confirm")
    cancelText: qsTrId("cancel")
    cancelAction: function() {}
    confirmAction: function() {
        dialog.close()
        if (dialog.work)
            Qt.callLater(dialog.work)
    }

    // Popups sit on the overlay, outside the window's mirroring: mirror them here.
    header: Label {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        text: dialog.title
        horizontalAlignment: Text.AlignLeft
        padding: 24
        bottomPadding: 8
        font.pixelSize: 20
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }
    contentItem: Label {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        text: dialog.text
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }
    Binding {
        target: dialog.footer
        property: "LayoutMirroring.enabled"
        value: LanguageController.rightToLeft
    }
    Binding {
        target: dialog.footer
        property: "LayoutMirroring.childrenInherit"
        value: true
    }
}
