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
        name: "Dialogs"
        when: windowShown

        Component { id: exitComponent; ConfirmExitDialog {} }
        Component { id: exportComponent; ExportPdfAction {} }
        Component { id: pickerComponent; DatePicker {} }
        Component { id: spyComponent; SignalSpy {} }
        // A form with a date field that opens the picker, and the field after it.
        Component {
            id: formComponent
            Column {
                property alias date: date
                property alias invoice: invoice
                property alias picker: picker
                width: 400
                FormTextField { id: date; width: 300; label: "Date"; onTapped: picker.openAt(new Date(2026, 2, 10)) }
                FormTextField { id: invoice; width: 300; label: "Invoice" }
                DatePicker {
                    id: picker
                    firstDate: new Date(2024, 0, 1)
                    onDatePicked: function(d) { date.controller.text = picker.isoOf(d); }
                }
            }
        }
        function dayCell(item, y, m, d) {
            if (item.day === d && item.month === m && item.year === y)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = dayCell(item.children[i], y, m, d);
                if (found)
                    return found;
            }
            return null;
        }
        Component { id: standardComponent; StandardDialog { confirmAction: function() {}; cancelAction: function() {} } }

        TextCheck { id: textCheck }
        // The one text under `item` is drawn as `expected`, every character of it.
        function verifyDrawnAs(item, expected) {
            const texts = textCheck.textItems(item);
            compare(texts.length, 1, "one text shown");
            fuzzyCompare(texts[0].contentWidth, textCheck.plainWidth(expected, texts[0].font), 0.5);
        }

        function test_confirmExitAnswersAfterTheChoice_data() {
            return [
                { tag: "Si", button: "confirmButton", answer: true, exits: 1 },
                { tag: "Cancelar", button: "cancelButton", answer: false, exits: 0 },
                { tag: "tap outside", button: "", answer: false, exits: 0 },
            ];
        }
        function test_confirmExitAnswersAfterTheChoice(data) {
            let exits = 0;
            const dialog = createTemporaryObject(exitComponent, scene, { exitAction: function() { ++exits; } });
            let answer = undefined;
            dialog.ask().then(function(a) { answer = a; });
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Alerta");
            compare(dialog.text, "Quieres salir?");
            wait(0);
            compare(answer, undefined, "no answer before the user has chosen");
            if (data.button !== "") {
                const button = findChild(dialog.footer, data.button);
                compare(button.text, data.answer ? "Si" : "Cancelar");
                mouseClick(button);
            } else {
                mouseClick(scene, 3, 3);
            }
            tryCompare(dialog, "visible", false);
            tryVerify(function() { return answer !== undefined; });
            compare(answer, data.answer);
            compare(exits, data.exits);
        }

        function test_exportPdfAction_data() {
            return [
                { tag: "Cancel writes nothing", button: "cancelButton", exports: 0 },
                { tag: "Ok runs the export", button: "confirmButton", exports: 1 },
            ];
        }
        function test_exportPdfAction(data) {
            const action = createTemporaryObject(exportComponent, scene);
            const spy = createTemporaryObject(spyComponent, scene, { target: action, signalName: "exportRequested" });
            mouseClick(action);
            tryCompare(action.dialog, "opened", true);
            compare(action.dialog.title, qsTrId("14"));
            compare(action.dialog.text, qsTrId("15"));
            const button = findChild(action.dialog.footer, data.button);
            compare(button.text, data.exports ? "Ok" : "Cancel");
            mouseClick(button);
            compare(spy.count, data.exports);
            tryCompare(action.dialog, "visible", false);
        }

        function test_dialogButtonsShowAnAmpersand() {
            const dialog = createTemporaryObject(standardComponent, scene,
                                                 { title: "Fruits & Vegetables", confirmText: "Keep & close", cancelText: "R&D" });
            dialog.open();
            tryCompare(dialog, "opened", true);
            verifyDrawnAs(findChild(dialog.footer, "confirmButton"), "Keep & close");
            verifyDrawnAs(findChild(dialog.footer, "cancelButton"), "R&D");
            dialog.close();
        }

        function test_datePickerReachesTenYearsAhead() {
            const today = new Date();
            // A screen that asks for today as the last date still gets ten years more.
            const picker = createTemporaryObject(pickerComponent, scene, { lastDate: today });
            const last = picker.effectiveLastDate;
            compare(last.getFullYear(), today.getFullYear() + 10);
            verify(picker.years.indexOf(today.getFullYear() + 10) >= 0);
            const spy = createTemporaryObject(spyComponent, scene, { target: picker, signalName: "datePicked" });
            picker.openAt(today);
            tryCompare(picker, "opened", true);
            picker.showYear(today.getFullYear() + 9);
            verify(picker.pickDay(today.getFullYear() + 9, 11, 31));
            verify(!picker.pickDay(today.getFullYear() + 11, 0, 1), "beyond the last date");
            mouseClick(findChild(picker.footer, "datePickerOk"));
            compare(spy.count, 1);
            const picked = spy.signalArguments[0][0];
            compare(picked.getFullYear(), today.getFullYear() + 9);
            compare(picked.getMonth(), 11);
            compare(picked.getDate(), 31);
            compare(picked.getHours(), 0);
        }

        function test_datePickerHoldsTheKeysAndATapOnADayPicks() {
            const form = createTemporaryObject(formComponent, scene);
            mouseClick(form.date.input);
            tryCompare(form.picker, "opened", true);
            keyClick("q");
            compare(form.date.text, "", "keys typed while the picker is up reach no field");
            const day = dayCell(form.picker.contentItem, 2026, 2, 15);
            verify(day);
            mouseClick(day);
            tryCompare(form.picker, "visible", false);
            compare(form.date.text, "2026-03-15");
            keyClick("q");
            compare(form.date.text, "2026-03-15", "the picked date is not typed over");
            mouseClick(form.invoice.input);
            keyClick("X");
            compare(form.invoice.text, "X");
            compare(form.date.text, "2026-03-15");
        }

        function test_datePickerMonthGridPicks() {
            const picker = createTemporaryObject(pickerComponent, scene, { firstDate: new Date(2024, 0, 1) });
            picker.openAt(new Date(2024, 1, 10));
            tryCompare(picker, "opened", true);
            const grid = findChild(picker.contentItem, "monthGrid");
            compare(grid.month, 1);
            compare(grid.year, 2024);
            picker.stepMonth(-1);
            compare(picker.shownMonth, 0);
            picker.stepMonth(-1);
            compare(picker.shownMonth, 0, "no month before the first date's year");
            verify(!picker.pickDay(2023, 11, 31));
            picker.close();
        }
    }
}
