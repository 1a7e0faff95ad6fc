import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls

// The choice of one of the nine languages. Names stand as written in every language.
Dialog {
    id: dialog

    // The start page's chooser cannot be dismissed; the login page's can.
    property bool dismissible: true

    title: "Select Language"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 360)
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                             : Popup.NoAutoClose

    // Popups sit on the overlay, outside the window's mirroring: mirror them here.
    header: Label {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        text: dialog.title
        horizontalAlignment: Text.AlignLeft
        padding: 24
        bottomPadding: 8
        font.pixelSize: 20
        font.weight: Font.DemiBold
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0
        Repeater {
            model: LanguageController.languages
            delegate: ItemDelegate {
                id: languageTile
                required property var modelData
                Layout.fillWidth: true
                objectName: "languageTile_" + (modelData.code || "en")
                contentItem: RowLayout {
                    spacing: 16
                    Label {
                        // The globe of "language" (0xE366 elsewhere; 0xE894 in this font).
                        text: Glyphs.language
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: "#2196F3"
                    }
                    Label {
                        Layout.fillWidth: true
                        text: languageTile.modelData.name || ""
                        horizontalAlignment: Text.AlignLeft
                        font: languageTile.modelData.font
                    }
                }
                onClicked: {
                    // The change replaces the page this dialog sits on: start it after closing.
                    dialog.close()
                    LanguageController.chooseLanguage(languageTile.modelData.code || "en")
                }
            }
        }
    }
}
