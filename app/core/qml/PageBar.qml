import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls

// The app bar of every page: the drawer's menu button on the lists, a back button on the pages
// pushed over them, the title and the page's actions. Esc and Alt+Left do what the back button
// does; on a list the back key leaves the list, or goes home to the point of sale when it is the
// only page.
ToolBar {
    id: bar

    property string title
    property bool showBack: false
    // When the page is the only one, the back key (and the back button) goes home to the point of
    // sale: the lists do this, and the data pages that have no drawer set it.
    property bool backGoesToPos: !showBack
    // Off on the pages that are no step back from anything (the point of sale, the sign-in
    // screens): Esc and Alt+Left are left alone there.
    property bool backKeys: true
    // Off where the bar has neither a drawer nor a way back: the title starts the bar.
    property bool navButton: true
    property bool bold: false
    property Drawer drawer: null
    default property alias actions: actionRow.data

    Material.background: Material.primary
    Material.foreground: "white"

    function goBack() {
        if (Router.depth > 1)
            Router.back()
        else if (bar.backGoesToPos)
            Router.clearAndOpen("/pos")
    }

    // Only the page shown takes the keys: the pages under it in the stack are hidden, and two
    // live shortcuts on one key would each leave the key to the other.
    Shortcut {
        enabled: bar.backKeys && bar.visible
        sequences: [StandardKey.Back, "Esc"]
        onActivated: bar.goBack()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        ToolButton {
            objectName: bar.showBack ? "backButton" : "menuButton"
            visible: bar.navButton
            contentItem: IconGlyph {
                id: navGlyph
                glyph: bar.showBack ? Glyphs.arrowBack : Glyphs.menu
                color: "white"
                transform: Scale { origin.x: navGlyph.width / 2; xScale: bar.showBack && LanguageController.rightToLeft ? -1 : 1 }
            }
            onClicked: bar.showBack ? bar.goBack() : (bar.drawer ? bar.drawer.open() : undefined)
        }
        Label {
            objectName: "pageTitle"
            Layout.fillWidth: true
            Layout.leftMargin: bar.navButton ? 8 : 16
            text: bar.title
            color: "white"
            font.pixelSize: 20
            font.bold: bar.bold
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Row {
            id: actionRow
            Layout.rightMargin: 10
            spacing: 4
        }
    }
}
