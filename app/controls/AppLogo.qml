import QtQuick

// The application logo, 100 high; the width follows from the image.
Item {
    implicitHeight: 100
    implicitWidth: logo.sourceSize.height > 0 ? logo.sourceSize.width * 100 / logo.sourceSize.height : 0

    Image {
        id: logo
        anchors.fill: parent
        source: "qrc:/assets/images/logo_tolvane.png"
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
