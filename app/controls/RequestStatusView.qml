import QtQuick
import Tolvane.Controls

// Like StatusView without the failure and no-data cases: a request's failure is told by the
// page itself, which keeps its form on screen.
Item {
    id: root

    property int status: St.none
    default property alias content: holder.data

    readonly property string animationName: {
        switch (root.status) {
        case St.loading: return "loading";
        case St.offlinefailure: return "offline";
        case St.serverfailure: return "server";
        default: return "";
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
        sourceComponent: StatusAnimation { name: root.animationName }
    }
}
