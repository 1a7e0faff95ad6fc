import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Documents

// Route "/documents" {"folder": kind}: the documents of one folder, opened with the system's
// application or deleted after a confirmation.
Page {
    id: page
    objectName: "documentsPage"

    readonly property DocumentsController controller: Router.controller("DocumentsController") as DocumentsController
    readonly property alias drawer: drawer
    readonly property alias deleteDialog: deleteDialog

    header: PageBar {
        title: qsTrId("documents")
        drawer: drawer
    }

    AppDrawer {
        id: drawer
    }

    ColumnLayout {
        id: body
        objectName: "documentsBody"
        width: Math.min(1000, page.width - 32)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 10

        // The folder picker, in a white rounded box with a light border and a soft shadow.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            radius: 12
            color: "white"
            border.color: "#E0E0E0"
            layer.enabled: true

            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.bottomMargin: -2
                radius: parent.radius
                color: "#14000000"
            }

            ComboBox {
                id: folderPicker
                objectName: "folderPicker"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                flat: true
                model: page.controller ? page.controller.documentFolders : []
                displayText: page.controller ? qsTrId(page.controller.folder) : ""
                currentIndex: page.controller ? page.controller.folderIndex : -1
                delegate: ItemDelegate {
                    width: folderPicker.width
                    text: qsTrId(modelData)
                    highlighted: folderPicker.highlightedIndex === index
                }
                onActivated: (index) => page.controller.selectFolder(page.controller.documentFolders[index])
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: !page.controller || page.controller.files.count === 0
                text: qsTrId("No documents found")
                font.pixelSize: 16
                color: "#616161"
            }

            ListView {
                id: fileList
                objectName: "fileList"
                anchors.fill: parent
                clip: true
                spacing: 8
                // The last file scrolls clear of the import button.
                bottomMargin: importButton.room
                model: page.controller ? page.controller.files : null
                delegate: ItemDelegate {
                    id: tile
                    objectName: "fileTile"
                    width: fileList.width
                    height: 64
                    required property string path
                    required property string name
                    required property bool isImage
                    background: Rectangle {
                        radius: 16
                        color: tile.down ? "#F5F5F5" : "white"
                        border.color: "#EEEEEE"
                    }
                    onClicked: page.controller.openDocument(tile.path)

                    contentItem: RowLayout {
                        spacing: 16
                        Rectangle {
                            Layout.preferredWidth: 44
                            Layout.preferredHeight: 44
                            radius: 10
                            color: "#EEEEEE"
                            IconGlyph {
                                anchors.centerIn: parent
                                // image, or PDF
                                glyph: tile.isImage ? "\ue3f4" : Glyphs.pictureAsPdf
                                size: 28
                                color: tile.isImage ? "#1565C0" : "#C62828"
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: tile.name
                            font.pixelSize: 16
                            font.weight: Font.Medium
                            // Mirrored to the right under right to left, as the tile is.
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideMiddle
                        }
                        ToolButton {
                            objectName: "deleteButton"
                            contentItem: IconGlyph { glyph: Glyphs.remove; color: ThemeController.danger }
                            onClicked: {
                                page.controller.confirmDeleteDocument(tile.path)
                                deleteDialog.open()
                            }
                        }
                    }
                }
            }
        }
    }

    FloatingButton {
        id: importButton
        objectName: "importButton"
        Material.background: Material.primary
        onClicked: page.controller.openImportGuide()
    }

    // The delete confirmation: a tap outside does not close it.
    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        width: Math.min(parent ? parent.width - 48 : 400, 420)
        title: qsTrId("Confirm Delete")
        background: Rectangle { radius: 16; color: "white" }

        contentItem: Label {
            text: qsTrId("Are you sure you want to delete this file?")
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            Button {
                objectName: "cancelDeleteButton"
                flat: true
                text: qsTrId("cancel")
                DialogButtonBox.buttonRole: Dialog.InvalidRole
                onClicked: page.controller.cancelDeletion()
            }
            Button {
                objectName: "confirmDeleteButton"
                text: qsTrId("delete")
                Material.background: ThemeController.danger
                Material.foreground: "white"
                DialogButtonBox.buttonRole: Dialog.InvalidRole
                onClicked: page.controller.deleteDocument()
            }
        }

        Connections {
            target: page.controller
            function onDeletionFinished() { deleteDialog.close() }
        }
    }
}
