import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The client of the sale: the shared select field lined up with the invoice and date fields
// beside it (the same margins, corners and border, the label on the top border, as high as
// `matchHeight`). The name's text gets smaller, down to 11 px, until the whole name fits; away
// from the keyboard a name longer still shows from its first letter, cut with an ellipsis,
// whatever the text box scrolled to.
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

    // The text box shows the text while it is typed; the label shows the name otherwise (a
    // picked name too, while the field still has the focus the sheet gave back).
    property bool typing: false
    color: typing ? Material.foreground : "transparent"
    Keys.onPressed: function(event) {
        field.typing = true;
        event.accepted = false;
    }
    onItemPicked: typing = false
    onTextChanged: if (!activeFocus) cursorPosition = 0
    onActiveFocusChanged: {
        if (!activeFocus) {
            typing = false;
            cursorPosition = 0;
        }
    }

    Label {
        objectName: "clientNameShown"
        visible: !field.typing
        // Placed in the box's own terms: the paddings already changed sides for right to left.
        LayoutMirroring.enabled: false
        x: field.leftPadding
        y: field.topPadding
        width: field.room
        height: field.height - field.topPadding - field.bottomPadding
        text: field.text
        font: field.font
        color: Material.foreground
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: field.effectiveHorizontalAlignment
        elide: Text.ElideRight
    }
}
