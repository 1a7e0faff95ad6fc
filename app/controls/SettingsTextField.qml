import QtQuick
import QtQuick.Controls.Material
import Tolvane.Controls

// One line of at most 50 characters, no counter. An input formatter is given as the field's
// validator (the tax rate uses DecimalValidator); the border turns red while the text is not
// acceptable to it, amber while focused, primary otherwise. The × at the end empties the field
// and leaves the cursor in it, ready for the new text.
OutlinedField {
    id: field

    property string label
    property bool error: !acceptableInput

    maximumLength: 50
    floatingLabel: label
    floatingLabelColor: "grey"
    floatingLabelWeight: Font.DemiBold
    font.pixelSize: 16
    color: Material.theme === Material.Dark ? Material.foreground : "black"
    placeholderTextColor: "grey"
    leadingGlyph: Glyphs.textFields
    leadingColor: Material.primary
    trailingGlyph: Glyphs.clear
    trailingColor: Material.primary
    trailingInteractive: true
    trailingSize: 20
    borderColor: error ? Material.color(Material.Red)
                       : (activeFocus ? Material.color(Material.Amber) : Material.primary)
    borderWidth: activeFocus ? 2 : 1
    EnterKey.type: Qt.EnterKeyDone
    onTrailingClicked: {
        // Through the controller: an assignment to text would cut the field's binding to it.
        if (controller)
            controller.text = "";
        else
            clear();
        forceActiveFocus();
    }
    cursorDelegate: Rectangle {
        width: 2
        color: field.Material.accentColor
        visible: field.activeFocus && field.cursorVisible
    }
}
