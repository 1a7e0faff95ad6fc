import QtQuick
import QtQuick.Controls

// A role as a pill: the role's colour at 10 % behind its text in that colour.
Rectangle {
    id: badge

    // {"text", "color"} from UsersController.roleBadge
    property var role: ({})
    readonly property color tint: role && role.color ? role.color : "#9E9E9E"
    readonly property string text: role && role.text ? role.text : ""

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.1)

    Label {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: badge.tint
        font.pixelSize: 12
        font.weight: Font.Medium
    }
}
