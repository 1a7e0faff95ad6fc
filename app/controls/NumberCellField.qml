import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// A small centred number field for table rows. No input filter: the validator judges, at every
// edit, so a text that is not a number (a comma from the keyboard, a sign, letters) shows its
// message at once. Left, the field shows `countedText` when its owner gives one: the number the
// row counts, which is not always the one typed.
ColumnLayout {
    id: root

    property TextController controller: TextController {}
    property var validator: null
    property string errorText
    property string countedText
    readonly property string text: controller ? controller.text : ""
    readonly property alias input: field

    signal edited(string text)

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
        horizontalAlignment: TextInput.AlignHCenter
        cornerRadius: 4
        padH: 5
        padV: 10
        borderColor: root.errorText !== "" ? Material.color(Material.Red)
                                           : (Material.theme === Material.Dark ? Material.foreground : "black")
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onTextEdited: {
            root.edited(text);
            root.validate();
        }
        onActiveFocusChanged: {
            if (activeFocus || root.countedText === "" || !root.controller)
                return;
            root.controller.text = root.countedText;
            if (root.errorText !== "")
                root.validate();
        }
    }

    Label {
        objectName: "errorLabel"
        visible: root.errorText !== ""
        // A validator answers a translation key (a text already translated reads as itself).
        text: root.errorText === "" ? "" : qsTrId(root.errorText)
        color: Material.color(Material.Red)
        font.pixelSize: 12
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 8
    }
}
