import QtQuick
import QtQuick.Controls

// The product's image whole on black, zoomed with the wheel or a pinch and panned by dragging.
Dialog {
    id: dialog
    objectName: "productImage"

    property url imageFile

    function show(f) {
        imageFile = f;
        picture.scale = 1;
        open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: parent ? parent.width * 0.9 : 600
    height: parent ? parent.height * 0.9 : 400
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: "black" }

    contentItem: Flickable {
        id: view
        clip: true
        contentWidth: Math.max(width, picture.width * picture.scale)
        contentHeight: Math.max(height, picture.height * picture.scale)

        Image {
            id: picture
            width: view.width
            height: view.height
            anchors.centerIn: parent
            source: dialog.imageFile
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        PinchHandler {
            target: picture
            minimumScale: 1
            maximumScale: 5
        }
        WheelHandler {
            target: picture
            property: "scale"
        }
    }
}
