import QtQuick
import QtQuick.Controls
import Qt.labs.lottieqt

// One status animation, 250 × 250, playing continuously, with an optional short message.
Column {
    id: root

    property string name
    property string message

    spacing: 8

    LottieAnimation {
        id: player
        objectName: "statusAnimation"
        width: 250
        height: 250
        source: root.name === "" ? "" : "qrc:/assets/lottie/" + root.name + ".json"
        loops: LottieAnimation.Infinite
        autoPlay: true
    }
    Label {
        objectName: "statusMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.message !== ""
        text: root.message
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        width: Math.min(implicitWidth, 320)
    }
}
