import QtQuick

// A glyph of the Material Icons font.
Text {
    property string glyph
    property int size: 24
    text: glyph
    font.family: "Material Icons"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
