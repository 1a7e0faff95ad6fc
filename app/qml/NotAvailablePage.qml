import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Stands in for a screen that is not built yet.
Page {
    id: page

    property string routeName

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.routeName
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "This screen is not available yet."
        }
    }
}
