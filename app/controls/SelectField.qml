import QtQuick
import QtQuick.Controls.Material
import Tolvane.Controls

// The select field of the data forms. A picked entry sets both controllers and runs
// valueChosen(value). Typing a text that is the value of an entry picks that entry; any other
// text empties both controllers: the typed text never becomes the value the form saves.
SelectFieldBase {
    id: field

    property real textSize: 16

    signal valueChosen(string value)

    pickerTitle: label
    floatingLabel: label
    floatingLabelWeight: Font.Bold
    font.pixelSize: textSize
    padH: 5
    padV: 5
    cornerRadius: 4
    borderColor: activeFocus ? Material.accentColor : Material.hintTextColor

    onItemPicked: function(item) { field.valueChosen(item.value !== undefined ? item.value : ""); }
    onTextEdited: {
        nameController.text = text;   // textEdited comes before textChanged
        const item = itemsModel.findByValue(text);
        if (item.value !== undefined) {
            pick(item);
        } else {
            valueController.text = "";
            nameController.text = "";
        }
    }
}
