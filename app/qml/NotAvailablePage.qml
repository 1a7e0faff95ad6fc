import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App
import Tolvane.Core

// Stands in for a screen that is not built yet. It carries the navigation drawer, so the user
// can always reach the screens that exist (the point of sale is where sign-in lands).
Page {
    id: page

    property string routeName

    header: PageBar {
        title: page.routeName
        drawer: drawer
        backKeys: false
        LayoutMirroring.enabled: LanguageController.rightToLeft
        LayoutMirroring.childrenInherit: true
    }

    AppDrawer {
        id: drawer
    }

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
