import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// A grid tile's long press: the product's image file, its name and description; "Ampliar"
// opens the image whole.
Dialog {
    id: dialog
    objectName: "productDetails"

    property string name
    property string description
    property url imageFile

    signal zoomRequested(url imageFile)

    function show(n, d, f) {
        name = n;
        description = d;
        imageFile = f;
        open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: parent ? parent.width / 2 : 400
    height: parent ? parent.height / 2 : 300
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: "white"; radius: 16 }

    contentItem: ColumnLayout {
        spacing: 8
        Image {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            source: dialog.imageFile
            visible: String(dialog.imageFile) !== ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        Label {
            Layout.fillWidth: true
            text: dialog.name
            color: "black"
            font.bold: true
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(descriptionText.implicitHeight, 80)
            clip: true
            Label {
                id: descriptionText
                width: dialog.availableWidth
                text: dialog.description
                color: "grey"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Button {
                text: "Cerrar"
                icon.source: ""
                flat: true
                Material.foreground: "black"
                contentItem: Row {
                    spacing: 4
                    IconGlyph { glyph: "\ue5cd"; size: 18; color: "black" }
                    Label { text: "Cerrar"; color: "black" }
                }
                onClicked: dialog.close()
            }
            Button {
                text: "Ampliar"
                flat: true
                contentItem: Row {
                    spacing: 4
                    IconGlyph { glyph: "\ue8ff"; size: 18; color: "black" }
                    Label { text: "Ampliar"; color: "black" }
                }
                onClicked: dialog.zoomRequested(dialog.imageFile)
            }
        }
    }
}
