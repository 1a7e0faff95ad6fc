import QtQuick
import QtQuick.Controls
import QtTest
import Tolvane.Controls

Item {
    id: scene
    width: 600
    height: 800

    TestCase {
        id: testCase
        name: "SelectFields"
        when: windowShown

        function numbered(n) {
            const out = [];
            for (let i = 1; i <= n; ++i)
                out.push({ name: "Client " + i, value: String(i) });
            return out;
        }
        readonly property var drinks: [
            { name: "Cola", value: "12" }, { name: "Water", value: "3" }, { name: "Cola Zero", value: "21" }
        ]

        Component { id: selectComponent; SelectField { width: 300; label: "Client" } }
        Component { id: plainComponent; PlainSelectField { width: 300; label: "Role" } }
        Component { id: denseComponent; DenseSelectField { width: 200 } }
        Component { id: spyComponent; SignalSpy {} }

        function makeSelect(items) {
            const field = createTemporaryObject(selectComponent, scene, { items: items });
            verify(field);
            const spy = createTemporaryObject(spyComponent, scene, { target: field, signalName: "valueChosen" });
            return [field, spy];
        }
        function typeText(field, text) {
            field.forceActiveFocus();
            for (let i = 0; i < text.length; ++i)
                keyClick(text.charAt(i));
        }
        function openSheet(field) {
            mouseClick(field, 20, field.height - 10);
            verify(field.picker !== null, "a tap opens the sheet");
            tryCompare(field.picker, "opened", true);
            return field.picker;
        }
        function shownNames(sheet) {
            const names = [];
            for (let i = 0; i < sheet.model.count; ++i)
                names.push(sheet.model.itemAt(i).name);
            return names;
        }

        function test_typingAValuePicksItsEntry() {
            const [field, spy] = makeSelect(numbered(20));
            typeText(field, "7");
            compare(field.nameController.text, "Client 7");
            compare(field.valueController.text, "7");
            compare(field.text, "Client 7");
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "7");
        }

        function test_typedTextNeverBecomesTheValue_data() {
            return [
                { tag: "unknown text into an empty field", start: null, typed: "x" },
                { tag: "a character after a picked name", start: 7, typed: "a" },
            ];
        }
        function test_typedTextNeverBecomesTheValue(data) {
            const [field, spy] = makeSelect(numbered(20));
            if (data.start !== null) {
                field.pick(numbered(20)[data.start - 1]);
                compare(field.valueController.text, String(data.start));
                spy.clear();
            }
            typeText(field, data.typed);
            compare(field.valueController.text, "", "the typed text is not taken as the id");
            compare(field.nameController.text, "");
            compare(spy.count, 0, "no change action without a picked entry");
        }

        function test_pickFromSheet() {
            const [field, spy] = makeSelect(drinks);
            const sheet = openSheet(field);
            compare(sheet.title, "Client");
            compare(sheet.model.count, 3);
            sheet.searchField.forceActiveFocus();
            keyClick("C"); keyClick("O"); keyClick("L"); keyClick("A");
            compare(shownNames(sheet), ["Cola", "Cola Zero"]);
            const row = sheet.rows.itemAtIndex(1);
            verify(row);
            mouseClick(row);
            compare(field.nameController.text, "Cola Zero");
            compare(field.valueController.text, "21");
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], "21");
            tryCompare(field, "picker", null);
        }

        TextCheck { id: textCheck }
        // The one text under `item` is drawn as `expected`, every character of it.
        function verifyDrawnAs(item, expected) {
            const texts = textCheck.textItems(item);
            compare(texts.length, 1, "one text shown");
            fuzzyCompare(texts[0].contentWidth, textCheck.plainWidth(expected, texts[0].font), 0.5);
        }

        function test_ampersandShowsInTheRows() {
            const [field] = makeSelect([{ name: "Fruits & Vegetables", value: "2" }, { name: "Tea&Coffee", value: "3" }]);
            const sheet = openSheet(field);
            verifyDrawnAs(sheet.rows.itemAtIndex(0), "Fruits & Vegetables");
            verifyDrawnAs(sheet.rows.itemAtIndex(1), "Tea&Coffee");
            mouseClick(sheet.rows.itemAtIndex(0));
            compare(field.nameController.text, "Fruits & Vegetables", "the picked name keeps its &");
            compare(field.valueController.text, "2");
            tryCompare(field, "picker", null);
        }

        function test_pickingTwiceRunsTheChangeActionTwice() {
            const [field, spy] = makeSelect(drinks);
            for (let i = 0; i < 2; ++i) {
                const sheet = openSheet(field);
                compare(sheet.searchField.text, "", "every opening starts afresh");
                mouseClick(sheet.rows.itemAtIndex(1));
                tryCompare(field, "picker", null);
            }
            compare(field.nameController.text, "Water");
            compare(field.valueController.text, "3");
            compare(spy.count, 2);
        }

        function test_searchingTheWordValueKeepsAll() {
            const [field] = makeSelect(drinks);
            const sheet = openSheet(field);
            sheet.searchField.text = "value";
            compare(sheet.model.count, 3);
            sheet.searchField.text = "";
            compare(sheet.model.count, 3);
            sheet.close();
            tryCompare(field, "picker", null);
        }

        function test_tapOutsideLeavesControllersUnchanged() {
            const [field, spy] = makeSelect(drinks);
            field.pick(drinks[0]);
            spy.clear();
            const sheet = openSheet(field);
            mouseClick(scene, 5, 5);   // above the sheet, which covers the lower 70 %
            tryCompare(field, "picker", null);
            compare(field.nameController.text, "Cola");
            compare(field.valueController.text, "12");
            compare(spy.count, 0);
        }

        function test_emptyItemList() {
            const [field] = makeSelect([]);
            const sheet = openSheet(field);
            verify(sheet.title !== "");
            verify(sheet.searchField.visible);
            compare(sheet.searchField.placeholderText, "Search");
            compare(sheet.model.count, 0);
            compare(sheet.rows.count, 0);
            sheet.close();
            tryCompare(field, "picker", null);
        }

        function test_plainFieldKeepsThePickedValueWhileTyping() {
            const field = createTemporaryObject(plainComponent, scene, { items: [{ name: "Admin", value: "Admin" }] });
            field.pick({ name: "Admin", value: "Admin" });
            field.forceActiveFocus();
            keyClick("s");
            compare(field.nameController.text, "Admins");
            compare(field.valueController.text, "Admin");
        }

        function test_denseFieldIsReadOnly() {
            const field = createTemporaryObject(denseComponent, scene, { items: drinks });
            field.forceActiveFocus();
            keyClick("1");
            compare(field.nameController.text, "");
            compare(field.valueController.text, "");
            const sheet = openSheet(field);
            compare(sheet.title, "", "the dense field passes no title");
            mouseClick(sheet.rows.itemAtIndex(0));
            compare(field.nameController.text, "Cola");
            compare(field.placeholderText, "Cola");
            tryCompare(field, "picker", null);
        }

        function test_controllersOwnedByTheForm() {
            const name = createTemporaryObject(selectComponent, scene);
            // A form's own controllers are written, not replaced.
            const form = createTemporaryQmlObject("import Tolvane.Controls; TextController {}", scene);
            const value = createTemporaryQmlObject("import Tolvane.Controls; TextController {}", scene);
            name.items = drinks;
            name.nameController = form;
            name.valueController = value;
            name.pick(drinks[2]);
            compare(form.text, "Cola Zero");
            compare(value.text, "21");
            form.text = "";
            compare(name.text, "", "the field shows what its controller holds");
        }
    }
}
