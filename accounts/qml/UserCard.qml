import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// One user of the list: white, or red once deactivated, with the badge of its role. An
// administrator is neither edited nor deleted here; any other user is edited with a tap and has
// a delete button.
Rectangle {
    id: card

    required property int userId
    required property string name
    required property string email
    required property int roleCode
    required property bool active
    required property string initial
    property var badge: ({})

    signal editRequested(int userId)
    signal deleteRequested(int userId, string name)

    readonly property bool isAdmin: roleCode === 2

    objectName: "userCard_" + userId
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: active ? "white" : Material.color(Material.Red, Material.Shade100)
    border.color: active ? "#E0E0E0" : Material.color(Material.Red, Material.Shade200)

    TapHandler {
        enabled: !card.isAdmin
        onTapped: card.editRequested(card.userId)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: Material.primary
            Label {
                anchors.centerIn: parent
                text: card.initial
                color: "white"
                font.pixelSize: 18
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.name
                font.pixelSize: 16
                elide: Text.ElideRight
                // Mirrored to the right in right-to-left layouts, whatever the script.
                horizontalAlignment: Text.AlignLeft
                color: "black"
            }
            Label {
                Layout.fillWidth: true
                text: card.email
                font.pixelSize: 14
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: "#616161"
            }
        }
        // Every role shows its badge; only an administrator goes without the delete button.
        UserRoleBadge {
            id: roleBadge
            objectName: "roleBadge_" + card.userId
            visible: roleBadge.text !== ""
            role: card.badge
        }
        ToolButton {
            objectName: "deleteUser_" + card.userId
            visible: !card.isAdmin
            contentItem: IconGlyph { glyph: Glyphs.remove; color: Material.color(Material.Red) }
            onClicked: card.deleteRequested(card.userId, card.name)
        }
    }
}
