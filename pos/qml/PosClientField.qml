import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The client of the sale: the shared select field lined up with the invoice and date fields
// beside it (the same margins, corners and border, the label on the top border, as high as
// `matchHeight`). The name's text gets smaller, down to 11 px, until the whole name fits; a
// name longer still shows from its first letter, never only its end.
SelectField {
    id: field

    // The height of the outlined box of the fields beside it.
    property real matchHeight: 0
    readonly property real room: width - leftPadding - rightPadding

    Layout.margins: 4
    Layout.preferredHeight: matchHeight > 0 ? matchHeight : implicitHeight
    cornerRadius: 10
    borderColor: activeFocus ? Material.accentColor
                             : (Material.theme === Material.Dark ? Material.foreground : "black")
    textSize: {
        const whole = metrics.advanceWidth;
        if (whole <= 0 || whole <= field.room)
            return 16;
        // One pixel spare: glyph advances do not scale quite linearly with the size.
        return Math.max(11, Math.floor(16 * (field.room - 1) / whole));
    }

    TextMetrics {
        id: metrics
        font.family: field.font.family
        font.weight: field.font.weight
        font.pixelSize: 16
        text: field.text
    }

    // A name set by the picker leaves the cursor at its end, which scrolls a long name's start
    // out of the box; away from the keyboard the box shows the name from its start.
    onTextChanged: if (!activeFocus) cursorPosition = 0
    onActiveFocusChanged: if (!activeFocus) cursorPosition = 0
}
