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
        name: "StatusViews"
        when: windowShown

        Component {
            id: statusComponent
            StatusView {
                width: 400; height: 400
                Label { objectName: "pageContent"; text: "rows" }
            }
        }
        Component {
            id: requestComponent
            RequestStatusView {
                width: 400; height: 400
                Label { objectName: "pageContent"; text: "form" }
            }
        }

        function check(view, animation) {
            compare(view.animationName, animation);
            const content = findChild(view, "pageContent");
            verify(content);
            compare(content.visible, animation === "", "content shown only without an animation");
            if (animation !== "") {
                const player = findChild(view, "statusAnimation");
                verify(player, "an animation is shown");
                compare(player.source.toString(), "qrc:/assets/lottie/" + animation + ".json");
                compare(player.width, 250);
                compare(player.height, 250);
                tryVerify(function() { return player.status === 2; }, 2000, "the animation file loads");   // Ready
            }
        }

        function test_statusView_data() {
            return [
                { tag: "none", status: St.none, empty: false, animation: "" },
                { tag: "loading", status: St.loading, empty: false, animation: "loading" },
                { tag: "success", status: St.success, empty: false, animation: "" },
                { tag: "failure", status: St.failure, empty: false, animation: "failure" },
                { tag: "failure of an empty list", status: St.failure, empty: true, animation: "failure" },
                { tag: "offlinefailure", status: St.offlinefailure, empty: false, animation: "offline" },
                { tag: "serverfailure", status: St.serverfailure, empty: false, animation: "server" },
                { tag: "serverException", status: St.serverException, empty: false, animation: "" },
                { tag: "alreadyRegistered", status: St.alreadyRegistered, empty: false, animation: "" },
                { tag: "success with no rows", status: St.success, empty: true, animation: "nodata" },
                { tag: "loading with no rows yet", status: St.loading, empty: true, animation: "loading" },
                // A list whose controller reports a load that found no rows as failure.
                { tag: "no rows reported as failure", status: St.failure, empty: true, noRowsIsFailure: true, animation: "nodata" },
                { tag: "failure of such a list with rows", status: St.failure, empty: false, noRowsIsFailure: true, animation: "failure" },
                { tag: "success of such a list with no rows", status: St.success, empty: true, noRowsIsFailure: true, animation: "nodata" },
                { tag: "loading of such a list", status: St.loading, empty: true, noRowsIsFailure: true, animation: "loading" },
            ];
        }
        function test_statusView(data) {
            const view = createTemporaryObject(statusComponent, scene, { status: data.status, empty: data.empty,
                                                                       noRowsIsFailure: data.noRowsIsFailure === true });
            check(view, data.animation);
            const message = findChild(view, "statusMessage");
            if (data.animation === "failure") {
                verify(message && message.visible, "a failed load says so");
                compare(message.text, qsTrId("Unexpected error occurred"));
            } else if (message) {
                verify(!message.visible);
            }
        }

        function test_requestStatusView_data() {
            return [
                { tag: "none", status: St.none, animation: "" },
                { tag: "loading", status: St.loading, animation: "loading" },
                { tag: "success", status: St.success, animation: "" },
                { tag: "failure", status: St.failure, animation: "" },
                { tag: "offlinefailure", status: St.offlinefailure, animation: "offline" },
                { tag: "serverfailure", status: St.serverfailure, animation: "server" },
                { tag: "serverException", status: St.serverException, animation: "" },
                { tag: "alreadyRegistered", status: St.alreadyRegistered, animation: "" },
            ];
        }
        function test_requestStatusView(data) {
            check(createTemporaryObject(requestComponent, scene, { status: data.status }), data.animation);
        }

        function test_statusChangeSwapsBack() {
            const view = createTemporaryObject(statusComponent, scene, { status: St.loading });
            check(view, "loading");
            view.status = St.success;
            check(view, "");
        }
    }
}
