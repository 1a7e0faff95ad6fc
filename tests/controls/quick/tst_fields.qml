import QtQuick
import QtQuick.Controls
import QtTest
import Tolvane.Controls

Item {
    id: scene
    width: 600
    height: 600

    TestCase {
        id: testCase
        name: "Fields"
        when: windowShown

        Component { id: settingsComponent; SettingsTextField { width: 300; label: "Tax" } }
        Component { id: taxComponent; SettingsTextField { width: 300; label: "Tax"; validator: DecimalValidator {} } }
        Component {
            id: formComponent
            FormTextField {
                width: 300
                label: "Name"
                hint: "Name"
                validator: function(t) { return Validation.validateInput(t, 1, 5, "name"); }
            }
        }
        Component { id: spyComponent; SignalSpy {} }
        Component { id: controllerComponent; TextController {} }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
        }

        function test_settingsFieldRefuses51stCharacter() {
            const field = createTemporaryObject(settingsComponent, scene);
            field.forceActiveFocus();
            typeText("x".repeat(51));
            compare(field.text.length, 50);
            compare(field.controller.text.length, 50);
            compare(findChild(field, "counter"), null, "no counter");
        }

        // The printer's address: the × empties the field and the new address is typed alone.
        function test_settingsFieldClearButtonEmptiesIt() {
            const address = createTemporaryObject(controllerComponent, scene, { text: "192.168.1.100" });
            const field = createTemporaryObject(settingsComponent, scene, { controller: address });
            compare(field.text, "192.168.1.100");
            mouseClick(field, 40, field.height / 2);
            verify(field.activeFocus);
            const clear = findChild(field, "trailingButton");
            verify(clear.visible && clear.enabled);
            mouseClick(clear);
            compare(field.text, "");
            compare(address.text, "", "the owner's text is emptied too");
            verify(field.activeFocus, "the cursor stays in the field");
            typeText("127.0.0.1");
            compare(address.text, "127.0.0.1");
            // Still bound to its controller.
            address.text = "10.0.0.7";
            compare(field.text, "10.0.0.7");
        }

        function test_taxFieldKeepsADecimalNumber_data() {
            return [
                { tag: "comma becomes point", typed: "12,5", text: "12.5", acceptable: true },
                { tag: "second point refused", typed: "1.5.", text: "1.5", acceptable: true },
                { tag: "letter refused", typed: "2a0", text: "20", acceptable: true },
                { tag: "lone point is typed but not acceptable", typed: ".", text: ".", acceptable: false },
            ];
        }
        function test_taxFieldKeepsADecimalNumber(data) {
            const field = createTemporaryObject(taxComponent, scene);
            field.forceActiveFocus();
            typeText(data.typed);
            compare(field.text, data.text);
            compare(field.acceptableInput, data.acceptable);
            compare(field.error, !data.acceptable, "the border turns red for a non-number");
            compare(Validation.validateInput(field.text, 1, 10, "number") === "", data.acceptable);
        }

        function test_formFieldShowsTheValidatorsMessage() {
            const field = createTemporaryObject(formComponent, scene);
            const edits = createTemporaryObject(spyComponent, scene, { target: field, signalName: "edited" });
            const submits = createTemporaryObject(spyComponent, scene, { target: field, signalName: "submitted" });
            verify(!field.validate());
            compare(field.errorText, "name_error");
            verify(findChild(field, "errorLabel").visible);
            field.focusField();
            typeText("Ana");
            compare(edits.count, 3);
            compare(edits.signalArguments[2][0], "Ana");
            compare(field.errorText, "", "the message goes once the text is valid");
            keyClick(Qt.Key_Return);
            compare(submits.count, 1);
            compare(submits.signalArguments[0][0], "Ana");
        }

        function test_obscureAndNumeric() {
            const field = createTemporaryObject(formComponent, scene, { obscure: true, numeric: true });
            compare(field.input.echoMode, TextInput.Password);
            verify(field.input.inputMethodHints & Qt.ImhFormattedNumbersOnly);
        }
    }
}
