import QtQuick
import QtQuick.Controls
import QtTest
import Tolvane.Controls
import ControlsFixtures

Item {
    id: scene
    width: 640
    height: 640

    TestCase {
        id: testCase
        name: "ListTable"
        when: windowShown

        Component {
            id: tableComponent
            Item {
                id: host
                property alias table: table
                property alias source: source
                property bool mirrored: false
                width: 600
                height: 600
                LayoutMirroring.enabled: mirrored
                LayoutMirroring.childrenInherit: true
                ListTable {
                    id: table
                    anchors.fill: parent
                    model: HeaderFixture { id: source }
                }
            }
        }

        function sceneRect(item) {
            const p = item.mapToItem(scene, 0, 0);
            return Qt.rect(p.x, p.y, item.width, item.height);
        }
        function makeTable(mirrored, marked) {
            const host = createTemporaryObject(tableComponent, scene, { mirrored: mirrored });
            verify(host);
            host.source.marked = marked;
            host.table.headerRevision++;
            waitForRendering(host.table);
            return host;
        }

        function test_sortMarkStandsBesideItsOwnTitle_data() {
            return [
                { tag: "start column", mirrored: false, column: 0 },
                { tag: "centred column", mirrored: false, column: 1 },
                { tag: "start column, right to left", mirrored: true, column: 0 },
                { tag: "centred column, right to left", mirrored: true, column: 1 },
            ];
        }
        function test_sortMarkStandsBesideItsOwnTitle(data) {
            const host = makeTable(data.mirrored, data.column);
            const header = findChild(host.table, "header_" + data.column);
            verify(header);
            const mark = findChild(header, "sortIndicator");
            const title = findChild(header, "headerLabel");
            verify(mark.visible);
            compare(mark.text, "↑");
            const m = sceneRect(mark), t = sceneRect(title), h = sceneRect(header);
            verify(m.x >= h.x && m.x + m.width <= h.x + h.width, "the mark lies inside its column");
            // Reading order: after the title's text, a few pixels from it.
            const gap = data.mirrored ? t.x - (m.x + m.width) : m.x - (t.x + t.width);
            verify(gap >= 0 && gap <= 6, "gap between title and mark: " + gap);
            // Far from the next column's title.
            const next = sceneRect(findChild(findChild(host.table, "header_" + (data.column + 1)), "headerLabel"));
            const toNext = data.mirrored ? m.x - (next.x + next.width) : next.x - (m.x + m.width);
            verify(toNext > 3 * gap + 20, "distance to the next title: " + toNext);
        }

        function test_footerLeavesTheFloatingButtonsRoom_data() {
            return [
                { tag: "left to right", mirrored: false },
                { tag: "right to left", mirrored: true },
            ];
        }
        function test_footerLeavesTheFloatingButtonsRoom(data) {
            const host = makeTable(data.mirrored, -1);
            const button = createTemporaryQmlObject("import Tolvane.Controls; FloatingButton {}", host);
            host.table.endRoom = button.room;
            waitForRendering(host.table);
            const b = sceneRect(button);
            for (const name of ["nextPageButton", "previousPageButton", "rangeLabel"]) {
                const r = sceneRect(findChild(host.table, name));
                const apart = r.x + r.width <= b.x || b.x + b.width <= r.x || r.y + r.height <= b.y || b.y + b.height <= r.y;
                verify(apart, name + " is clear of the floating button");
            }
            const rows = sceneRect(findChild(host.table, "listTableView"));
            verify(rows.y + rows.height <= b.y, "the rows end above the button");
        }
    }
}
