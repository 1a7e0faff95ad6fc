import QtQuick

// A stored picture over the placeholder, which also stands in when the file cannot be read.
Item {
    id: root

    property string source
    property bool placeholder: true

    Image {
        anchors.fill: parent
        visible: root.placeholder && picture.status !== Image.Ready
        source: "qrc:/assets/images/no-photos.png"
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 120
        asynchronous: true
    }
    Image {
        id: picture
        anchors.fill: parent
        source: root.source
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 200
        asynchronous: true
        cache: false
    }
}
