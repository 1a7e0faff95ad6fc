import QtQuick

// Checks a field again when its text is written other than by typing (a picked date, the cost
// of a picked product) while the field shows a message: the message goes once the text is
// valid. `field` is a FormTextField or a NumberCellField.
Connections {
    property var field: null

    target: field ? field.controller : null
    function onTextChanged() {
        if (field && field.errorText !== "")
            field.validate()
    }
}
