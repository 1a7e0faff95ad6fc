import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Controls

// The floating action button of a screen, at the bottom corner on the end side: a round button
// with a glyph, or an extended one with a glyph and a label. Lists, grids and pagers under it
// leave `room` at their end (a bottom margin, PageFooter.endRoom), so it never covers content.
RoundButton {
    id: button

    property string glyph: Glyphs.add
    property string label
    property color glyphColor: "white"
    property real margin: 24
    // What content under the button keeps free at its end: the button, its margin and a gap.
    readonly property real room: height + margin + 8

    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: margin
    height: 56
    width: label === "" ? 56 : implicitWidth
    highlighted: true
    Material.elevation: 6
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            leftPadding: button.label === "" ? 0 : 12
            rightPadding: button.label === "" ? 0 : 12
            IconGlyph { glyph: button.glyph; color: button.glyphColor; anchors.verticalCenter: parent.verticalCenter }
            Label {
                visible: button.label !== ""
                text: button.label
                color: button.glyphColor
                font.pixelSize: 15
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
