import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The on-screen keypad. It edits nothing: each key reports its text (the backspace key
// reports "backspace") and the owner decides what it does to its field. Its keys keep the order
// of a calculator's in every language, 1 2 3 from left to right; in a right-to-left page only the
// backspace arrow turns round.
GridLayout {
    id: root

    property color backspaceColor: "white"
    // Whether the page around the keypad is laid out right to left.
    readonly property bool rightToLeft: parent ? parent.LayoutMirroring.enabled : false

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    signal keyPressed(string key)

    columns: 3
    rowSpacing: 0
    columnSpacing: 0

    Repeater {
        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "backspace"]
        delegate: Button {
            id: key
            required property string modelData
            objectName: "key_" + modelData
            flat: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.margins: 8
            font.pixelSize: 22
            text: modelData === "backspace" ? "" : modelData
            contentItem: Item {
                implicitWidth: 48
                implicitHeight: 40
                Label {
                    anchors.centerIn: parent
                    visible: key.modelData !== "backspace"
                    text: key.text
                    font: key.font
                }
                IconGlyph {
                    anchors.centerIn: parent
                    visible: key.modelData === "backspace"
                    glyph: Glyphs.backspace
                    size: 26
                    color: root.backspaceColor
                    // The arrow points towards the start of the line.
                    transform: Scale {
                        origin.x: 13
                        xScale: root.rightToLeft ? -1 : 1
                    }
                }
            }
            onClicked: root.keyPressed(modelData)
        }
    }
}
