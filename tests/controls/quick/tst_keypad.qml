import QtQuick
import QtTest
import Tolvane.Controls

Item {
    id: scene
    width: 400
    height: 400

    TestCase {
        id: testCase
        name: "NumericKeypad"
        when: windowShown

        Component { id: keypadComponent; NumericKeypad { width: 360; height: 320 } }
        Component { id: spyComponent; SignalSpy {} }

        function key(pad, text) {
            const found = findChild(pad, "key_" + text);
            verify(found, "key " + text);
            return found;
        }

        function test_layout() {
            const pad = createTemporaryObject(keypadComponent, scene);
            const order = ["1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "backspace"];
            for (let i = 0; i < order.length; ++i) {
                const k = key(pad, order[i]);
                const row = Math.floor(i / 3), col = i % 3;
                const k0 = key(pad, order[row * 3]);
                compare(k.y, k0.y, order[i] + " sits in row " + row);
                if (col > 0)
                    verify(k.x > key(pad, order[i - 1]).x);
            }
            // equal shares of a row
            fuzzyCompare(key(pad, "1").width, key(pad, "3").width, 1);
        }

        function test_everyKeyReportsItsText() {
            const pad = createTemporaryObject(keypadComponent, scene);
            const spy = createTemporaryObject(spyComponent, scene, { target: pad, signalName: "keyPressed" });
            const presses = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", ".", "backspace"];
            for (const p of presses)
                mouseClick(key(pad, p));
            compare(spy.count, presses.length);
            for (let i = 0; i < presses.length; ++i)
                compare(spy.signalArguments[i][0], presses[i]);
        }

        function test_ownerDecidesWhatAKeyDoes() {
            // The cash dialog's rule: drop the last character on backspace, one point at most.
            const pad = createTemporaryObject(keypadComponent, scene);
            let text = "";
            pad.keyPressed.connect(function(k) {
                if (k === "backspace") text = text.slice(0, -1);
                else if (k === "." && text.indexOf(".") >= 0) return;
                else text += k;
            });
            for (const p of ["1", ".", "5", ".", "0", "backspace"])
                mouseClick(key(pad, p));
            compare(text, "1.5");
        }
    }
}
