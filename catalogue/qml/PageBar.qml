import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls

// The app bar of the catalogue pages: a menu button when the page has a drawer, else a back
// button, the title, and the page's own buttons after it.
ToolBar {
    id: bar

    property string title
    property var drawer: null
    default property alias actions: trailing.data

    Material.background: Material.primary
    Material.foreground: "white"
    RowLayout {
        anchors.fill: parent
        ToolButton {
            objectName: bar.drawer ? "menuButton" : "backButton"
            visible: bar.drawer !== null || Router.depth > 1
            contentItem: IconGlyph {
                id: navGlyph
                glyph: bar.drawer ? "\ue5d2" : "\ue5c4"
                color: "white"
                transform: Scale { origin.x: navGlyph.width / 2; xScale: !bar.drawer && LanguageController.rightToLeft ? -1 : 1 }
            }
            onClicked: bar.drawer ? bar.drawer.open() : Router.back()
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            text: bar.title
            color: "white"
            font.pixelSize: 20
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        RowLayout {
            id: trailing
        }
    }
}
