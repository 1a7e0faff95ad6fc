import QtQuick
import QtQuick.Controls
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
        // A right-to-left page (Arabic, Urdu) around the keypad.
        Component {
            id: mirroredComponent
            Item {
                property alias pad: pad
                property alias neighbour: neighbour
                width: 360
                height: 360
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true
                Label { id: neighbour; anchors.left: parent.left; text: "Cash" }
                NumericKeypad { id: pad; y: 40; width: 360; height: 320 }
            }
        }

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

        function test_keysStayLeftToRightInARightToLeftPage() {
            const page = createTemporaryObject(mirroredComponent, scene);
            const pad = page.pad;
            const x = (t) => key(pad, t).mapToItem(scene, 0, 0).x;
            for (const row of [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], [".", "0", "backspace"]]) {
                verify(x(row[0]) < x(row[1]), row[0] + " left of " + row[1]);
                verify(x(row[1]) < x(row[2]), row[1] + " left of " + row[2]);
            }
            verify(key(pad, "1").mapToItem(scene, 0, 0).y < key(pad, "7").mapToItem(scene, 0, 0).y);
            // The page around it stays mirrored, and the backspace arrow turns with it.
            verify(page.neighbour.x > 200, "the page's own items keep the right-to-left side");
            verify(pad.rightToLeft);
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
