import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App
import Tolvane.Controls

// Stands in for a screen that is not built yet. It carries the navigation drawer, so the user
// can always reach the screens that exist (the point of sale is where sign-in lands).
Page {
    id: page

    property string routeName

    header: ToolBar {
        Material.background: Material.primary
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            LayoutMirroring.enabled: LanguageController.rightToLeft
            LayoutMirroring.childrenInherit: true
            ToolButton {
                objectName: "menuButton"
                contentItem: IconGlyph { glyph: "\ue5d2"; color: "white" }   // menu
                onClicked: drawer.open()
            }
            Label {
                Layout.fillWidth: true
                text: page.routeName
                color: "white"
                font.pixelSize: 20
            }
        }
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
