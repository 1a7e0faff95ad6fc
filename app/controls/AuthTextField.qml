import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The field of the account forms: label and hint are translation keys, looked up here.
ColumnLayout {
    id: root

    property string hintKey
    property string labelKey
    property string icon
    property TextController controller: TextController {}
    property var validator: null
    property bool numeric: false
    property bool obscure: false
    property string errorText
    readonly property string text: controller ? controller.text : ""
    readonly property alias input: field

    signal iconClicked()

    function validate() {
        const check = root.validator;   // a function(text), or null
        const message = check ? check(field.text) : "";
        root.errorText = message ? message : "";
        return root.errorText === "";
    }

    spacing: 2

    OutlinedField {
        id: field
        Layout.fillWidth: true
        Layout.margins: 8
        Layout.bottomMargin: root.errorText === "" ? 8 : 0
        controller: root.controller
        floatingLabel: root.labelKey === "" ? "" : qsTrId(root.labelKey)
        placeholderText: root.hintKey === "" ? "" : qsTrId(root.hintKey)
        cornerRadius: 20
        padH: 15
        padV: 10
        borderColor: root.errorText !== "" ? Material.color(Material.Red)
                                           : (Material.theme === Material.Dark ? Material.foreground : "black")
        trailingGlyph: root.icon
        trailingColor: Material.primary
        trailingSize: 20
        echoMode: root.obscure ? TextInput.Password : TextInput.Normal
        inputMethodHints: root.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        onTrailingClicked: root.iconClicked()
        onTextEdited: if (root.errorText !== "") root.validate()
    }

    Label {
        objectName: "errorLabel"
        visible: root.errorText !== ""
        text: root.errorText
        color: Material.color(Material.Red)
        font.pixelSize: 12
        Layout.leftMargin: 22
        Layout.bottomMargin: 8
    }
}
