import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// What the shop sold to one client or bought from one provider: three figures over a table of
// six rows a page. Narrow below 600 px.
Page {
    id: page

    property var controller: null
    property string pageTitle
    // [label, value] of the three figures.
    property var figures: []
    property bool elideLabels: false
    readonly property bool narrow: width < 600

    header: PageBar {
        title: page.pageTitle
        showBack: true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 0

        Frame {
            objectName: "figuresCard"
            Layout.fillWidth: true
            padding: 8
            background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }

            ColumnLayout {
                width: parent.width
                spacing: 6
                RowLayout {
                    spacing: 12
                    Layout.leftMargin: 8
                    IconGlyph { glyph: Glyphs.person; size: 28; color: Material.primary }
                    Label {
                        objectName: "partyName"
                        Layout.fillWidth: true
                        text: page.controller.partyName
                        font.pixelSize: 18
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: Material.dividerColor }
                RowLayout {
                    id: figureRow
                    Layout.fillWidth: true
                    spacing: 0
                    Repeater {
                        model: page.figures
                        delegate: ColumnLayout {
                            required property var modelData
                            required property int index
                            Layout.preferredWidth: (page.width - 40) / 3
                            Layout.maximumWidth: (page.width - 40) / 3
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData[0]
                                font.pixelSize: page.narrow ? 12 : 16
                                elide: page.elideLabels ? Text.ElideRight : Text.ElideNone
                                wrapMode: page.elideLabels ? Text.NoWrap : Text.Wrap
                            }
                            Label {
                                objectName: "figure_" + index
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData[1]
                                font.pixelSize: 16
                                font.bold: true
                                color: Material.color(Material.Blue)
                            }
                        }
                    }
                }
            }
        }

        Item { Layout.preferredHeight: 12 }

        Flickable {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: Math.max(width, 800)
            contentHeight: table.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ScrollBar.horizontal: ScrollBar {}
            // Right to left, the table starts at the right edge.
            function toStart() { contentX = LayoutMirroring.enabled ? Math.max(0, contentWidth - width) : 0 }
            onWidthChanged: toStart()
            Component.onCompleted: toStart()

            ListTable {
                id: table
                objectName: "movementsTable"
                width: 800
                x: (scroll.contentWidth - width) / 2
                model: page.controller.table
                rowsPerPage: 6
                // In a scroll: the table is as tall as its page of rows, whatever it holds.
                sizeToPage: true
            }
        }
    }
}
