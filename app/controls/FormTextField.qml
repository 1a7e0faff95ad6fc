import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The outlined field of every data form. hint and label come translated from the caller.
// validator: function(text) returning "" (or nothing) when valid, else the message shown
// under the field by validate().
ColumnLayout {
    id: root

    property string hint
    property string label
    property string icon
    property TextController controller: TextController {}
    property var validator: null
    property bool numeric: false
    property bool obscure: false
    property bool autofocus: false
    property string errorText
    readonly property string text: controller ? controller.text : ""
    readonly property alias input: field

    signal iconClicked()
    signal tapped()
    signal edited(string text)
    signal submitted(string text)

    function validate() {
        const check = root.validator;   // a function(text), or null
        const message = check ? check(field.text) : "";
        root.errorText = message ? message : "";
        return root.errorText === "";
    }
    // The owner moves the focus to the field with this.
    function focusField() { field.forceActiveFocus() }

    spacing: 2

    OutlinedField {
        id: field
        Layout.fillWidth: true
        Layout.margins: 4
        Layout.bottomMargin: root.errorText === "" ? 4 : 0
        controller: root.controller
        floatingLabel: root.label
        placeholderText: root.hint
        cornerRadius: 10
        padH: 10
        padV: 10
        borderColor: root.errorText !== "" ? Material.color(Material.Red)
                                           : (Material.theme === Material.Dark ? Material.foreground : "black")
        trailingGlyph: root.icon
        trailingSize: 16
        echoMode: root.obscure ? TextInput.Password : TextInput.Normal
        inputMethodHints: root.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        onTrailingClicked: root.iconClicked()
        onPressed: root.tapped()
        onTextEdited: {
            if (root.errorText !== "")
                root.validate();
            root.edited(text);
        }
        onAccepted: root.submitted(text)
        Component.onCompleted: if (root.autofocus) forceActiveFocus()
    }

    Label {
        objectName: "errorLabel"
        visible: root.errorText !== ""
        text: root.errorText
        color: Material.color(Material.Red)
        font.pixelSize: 12
        Layout.leftMargin: 14
        Layout.bottomMargin: 4
    }
}
