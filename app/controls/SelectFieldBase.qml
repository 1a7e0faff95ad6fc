import QtQuick
import Tolvane.Controls

// What the three select fields share: the two controllers, opening the sheet, picking.
// Every opening builds a fresh sheet, so its search text starts empty.
OutlinedField {
    id: field

    property string label
    property string pickerTitle
    property var items: []
    property TextController nameController: TextController {}
    property TextController valueController: TextController {}
    property SearchPicker picker: null
    readonly property alias itemsModel: lookup

    signal itemPicked(var item)

    function openPicker() {
        // Leave the field so that typing goes nowhere while the sheet is up.
        if (Window.activeFocusItem)
            Window.activeFocusItem.focus = false;
        field.focus = false;
        if (picker)
            picker.close();
        picker = pickerComponent.createObject(field.Window.window ? field.Window.window.contentItem : field,
                                              { title: field.pickerTitle, items: field.items });
        picker.open();
    }

    function pick(item) {
        if (!item)
            return;
        nameController.text = item.name !== undefined ? item.name : "";
        valueController.text = item.value !== undefined ? item.value : "";
        itemPicked(item);
    }

    controller: nameController
    placeholderText: nameController.text === "" ? label : nameController.text
    trailingGlyph: Glyphs.arrowDropDown
    trailingInteractive: false
    trailingSize: 24
    // A tap, not a press: the text box handles the press itself.
    TapHandler {
        onTapped: field.openPicker()
    }

    SearchPickerModel {
        id: lookup
        items: field.items
    }

    Component {
        id: pickerComponent
        SearchPicker {
            id: sheetInstance
            onPicked: function(picked) { field.pick(picked[0]); }
            onClosed: {
                if (field.picker === sheetInstance)
                    field.picker = null;
                sheetInstance.destroy();
            }
        }
    }
}
