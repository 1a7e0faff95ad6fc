import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Core
import Tolvane.Controls

// The navigation drawer a screen drops in: one tile per screen the signed-in user may open.
// A tile empties the navigation stack and opens its screen. The tiles follow the signed-in
// user's permissions, kept in memory.
Drawer {
    id: drawer
    objectName: "appDrawer"

    readonly property alias tiles: tileModel

    width: 80
    height: parent ? parent.height : 0
    // The leading edge.
    edge: LanguageController.rightToLeft ? Qt.RightEdge : Qt.LeftEdge
    background: Rectangle { color: "white" }
    padding: 0

    AppDrawerModel {
        id: tileModel
    }
    Component.onCompleted: tileModel.load()

    contentItem: Item {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        LayoutMirroring.childrenInherit: true

        BusyIndicator {
            anchors.centerIn: parent
            running: !tileModel.loaded
            visible: running
        }

        ListView {
            id: tileList
            objectName: "drawerTiles"
            // Each tile's share of the height: when the window is too short for every tile at
            // its full size (a laptop screen less its title bar, Arabic's taller lines), the
            // icons get smaller so the last tile still shows whole.
            readonly property real slot: count > 0 ? (height - 10) / count : height
            anchors.fill: parent
            visible: tileModel.loaded
            model: tileModel
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            header: Item { width: 1; height: 10 }
            delegate: ItemDelegate {
                id: tile
                required property int index
                required property string glyph
                required property string titleKey
                required property string route
                required property bool mirrorInRtl

                objectName: "drawerTile_" + route
                width: ListView.view.width
                padding: 0
                topPadding: 4
                bottomPadding: 0
                contentItem: Column {
                    spacing: 0
                    IconGlyph {
                        id: tileIcon
                        anchors.horizontalCenter: parent.horizontalCenter
                        glyph: tile.glyph
                        size: Math.max(20, Math.min(35, tileList.slot - tileLabel.implicitHeight - 12 - tile.topPadding))
                        color: Material.primary
                        transform: Scale {
                            origin.x: tileIcon.size / 2
                            xScale: tile.mirrorInRtl && LanguageController.rightToLeft ? -1 : 1
                        }
                    }
                    Item { width: 1; height: 2 }
                    Label {
                        id: tileLabel
                        width: parent.width
                        text: qsTrId(tile.titleKey)
                        font.pixelSize: 12
                        color: Material.primary
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    Item {
                        width: parent.width
                        height: 10
                        Rectangle {
                            anchors.centerIn: parent
                            width: parent.width
                            height: 1
                            color: Material.primary
                        }
                    }
                }
                onClicked: {
                    drawer.close()
                    tileModel.openTile(tile.index)
                }
            }
        }
    }
}
