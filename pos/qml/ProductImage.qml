import QtQuick

// A product picture: the placeholder first, the image file fading in over it once loaded. A
// file that cannot be read leaves the placeholder.
Item {
    id: root

    property url source
    property int fillMode: Image.PreserveAspectFit
    readonly property url placeholder: "qrc:/assets/images/no-photos.png"

    clip: true

    Image {
        anchors.fill: parent
        source: root.placeholder
        fillMode: root.fillMode
        asynchronous: true
        visible: picture.status !== Image.Ready || picture.opacity < 1
        sourceSize.width: 256
    }
    Image {
        id: picture
        anchors.fill: parent
        source: root.source === root.placeholder ? "" : root.source
        fillMode: root.fillMode
        asynchronous: true
        sourceSize.width: 400
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
