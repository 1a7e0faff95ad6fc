import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Controls

// A header cell of the catalogue tables: a word or a glyph, tapped to sort where it sorts.
ItemDelegate {
    id: cell

    property string glyph
    property string tip
    property bool small: false
    signal tapped()

    height: parent ? parent.height : 48
    padding: 4
    hoverEnabled: tip !== ""
    ToolTip.visible: tip !== "" && hovered
    ToolTip.text: tip
    onClicked: cell.tapped()
    contentItem: Item {
        Label {
            anchors.fill: parent
            visible: cell.glyph === ""
            text: cell.text
            font.bold: true
            font.pixelSize: cell.small ? 12 : 14
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        IconGlyph {
            anchors.centerIn: parent
            visible: cell.glyph !== ""
            glyph: cell.glyph
            size: 20
        }
    }
}
