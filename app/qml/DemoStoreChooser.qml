import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.App
import Tolvane.Controls

// The sheet of the five demo stores. A tile closes the sheet, then the store loads.
Drawer {
    id: sheet
    objectName: "demoChooser"

    signal storeChosen(int index)

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: column.implicitHeight + 32
    modal: true
    padding: 0
    background: Rectangle {
        color: "white"
        radius: 16
        // Square lower corners: only the top is rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Item {
        LayoutMirroring.enabled: LanguageController.rightToLeft
        LayoutMirroring.childrenInherit: true

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: qsTrId("select_demo_store_type")
                font.bold: true
                font.pixelSize: 18
                horizontalAlignment: Text.AlignLeft
                color: "black"
            }

            Repeater {
                model: DemoStoreModel {}
                delegate: ItemDelegate {
                    id: storeTile
                    required property int index
                    required property string label
                    required property string image
                    objectName: "demoTile_" + index
                    Layout.fillWidth: true
                    contentItem: RowLayout {
                        spacing: 16
                        IconGlyph {
                            glyph: Glyphs.store
                            size: 24
                            color: Material.primary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: qsTrId(storeTile.label)
                            horizontalAlignment: Text.AlignLeft
                            font.pixelSize: 16
                            color: "black"
                        }
                        Image {
                            source: storeTile.image
                            Layout.preferredWidth: 30
                            Layout.preferredHeight: 30
                            sourceSize.width: 60
                            sourceSize.height: 60
                            fillMode: Image.PreserveAspectFit
                        }
                    }
                    onClicked: {
                        const chosen = storeTile.index
                        sheet.close()
                        Qt.callLater(function() { sheet.storeChosen(chosen) })
                    }
                }
            }
        }
    }
}
