import QtQuick
import Tolvane.Controls

// Shows the page's content, or an animation while it loads or after it failed. A failed load
// (failure) has its own animation and message; an empty result is told by `empty`, so a
// controller whose load found no rows sets success and the view shows "no data". A list whose
// controller reports a load that found no rows as failure sets `noRowsIsFailure`: such a
// failure with `empty` shows "no data" too.
Item {
    id: root

    property int status: St.none
    property bool empty: false
    property bool noRowsIsFailure: false
    default property alias content: holder.data

    readonly property string animationName: {
        switch (root.status) {
        case St.loading: return "loading";
        case St.offlinefailure: return "offline";
        case St.serverfailure: return "server";
        case St.failure: return root.noRowsIsFailure && root.empty ? "nodata" : "failure";
        default: return root.empty ? "nodata" : "";
        }
    }
    readonly property bool showsContent: animationName === ""

    implicitWidth: showsContent ? 0 : animation.implicitWidth
    implicitHeight: showsContent ? 0 : animation.implicitHeight

    Item {
        id: holder
        anchors.fill: parent
        visible: root.showsContent
    }

    Loader {
        id: animation
        anchors.centerIn: parent
        active: !root.showsContent
        sourceComponent: StatusAnimation {
            name: root.animationName
            message: root.animationName === "failure" ? qsTrId("Unexpected error occurred") : ""
        }
    }
}
