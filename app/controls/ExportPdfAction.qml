import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Controls

// The PDF button of the list screens: asks first ("14" / "15"); "Ok" runs exportRequested().
// The dialog closes itself after the action has been started, so a screen must not call a
// router back step for it (that would pop the page).
ToolButton {
    id: control

    readonly property alias dialog: confirmDialog

    signal exportRequested()

    contentItem: IconGlyph {
        glyph: Glyphs.pictureAsPdf
        color: control.Material.primary
        size: 24
    }
    onClicked: confirmDialog.open()

    StandardDialog {
        id: confirmDialog
        objectName: "exportPdfDialog"
        title: qsTrId("14")
        text: qsTrId("15")
        cancelAction: function() {}
        confirmAction: function() {
            control.exportRequested();
            confirmDialog.close();
        }
    }
}
