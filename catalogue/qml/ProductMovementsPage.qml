import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Catalogue

// Route "/itemmovement": one product's purchases and sales and the stock they give.
Page {
    id: page
    objectName: "productMovementsPage"

    readonly property ProductMovementsController controller: Router.controller("ProductMovementsController") as ProductMovementsController

    header: PageBar { title: qsTrId("product_movements"); showBack: true }

    component Badge: Rectangle {
        property alias text: label.text
        radius: 12
        implicitWidth: label.implicitWidth + 20
        implicitHeight: 26
        Label { id: label; anchors.centerIn: parent; color: "white"; font.bold: true }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Pane {
            objectName: "movementsHeader"
            Layout.fillWidth: true
            Material.elevation: 2
            RowLayout {
                anchors.fill: parent
                spacing: 12
                ProductImage {
                    Layout.preferredWidth: 60
                    Layout.preferredHeight: 60
                    source: page.controller.imageSource
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Label {
                        objectName: "movementsName"
                        Layout.fillWidth: true
                        text: page.controller.productName
                        font.bold: true
                        font.pixelSize: 18
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                    Badge {
                        objectName: "stockBadge"
                        color: "#1E88E5"
                        text: qsTrId("stock") + "  " + page.controller.stockText
                    }
                }
                ColumnLayout {
                    Badge { objectName: "purchaseBadge"; color: "#43A047"; text: qsTrId("purchase") + "  " + page.controller.purchasedText }
                    Badge { objectName: "saleBadge"; color: "#FB8C00"; text: qsTrId("sale") + "  " + page.controller.soldText }
                }
            }
        }

        Pane {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Material.elevation: 2
            padding: 0

            Flickable {
                id: flick
                anchors.fill: parent
                clip: true
                contentWidth: tableColumn.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.horizontal: ScrollBar {}

                ColumnLayout {
                    id: tableColumn
                    width: flick.width > 600 ? Math.max(800, flick.width) : flick.width
                    height: flick.height
                    spacing: 0
                    readonly property real cellWidth: width / 6

                    Row {
                        Layout.preferredHeight: 44
                        Repeater {
                            model: [qsTrId("date"), qsTrId("invoice"), qsTrId("paid"), qsTrId("purchase"), qsTrId("sale"), qsTrId("kind")]
                            Label {
                                required property string modelData
                                width: tableColumn.cellWidth
                                height: 44
                                text: modelData
                                font.bold: true
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                    ListView {
                        objectName: "movementRows"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: page.controller.movements
                        ScrollBar.vertical: ScrollBar {}
                        delegate: Row {
                            id: line
                            required property string dateText
                            required property string invoice
                            required property string paidCode
                            required property string purchaseText
                            required property string saleText
                            required property string kind
                            height: 48
                            Label { width: tableColumn.cellWidth; height: 48; text: line.dateText; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                            Label { width: tableColumn.cellWidth; height: 48; text: line.invoice; elide: Text.ElideRight; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                            Item {
                                width: tableColumn.cellWidth; height: 48
                                Chip {
                                    anchors.centerIn: parent
                                    text: qsTrId(page.controller.paymentChip(line.paidCode))
                                    glyph: page.controller.paymentChipIsPending(line.paidCode) ? Glyphs.schedule : "\ue86c"
                                    tint: page.controller.paymentChipIsPending(line.paidCode) ? "#E53935" : "#43A047"
                                }
                            }
                            ItemDelegate {
                                width: tableColumn.cellWidth; height: 48
                                text: line.purchaseText
                                onClicked: details.show(qsTrId("purchase"), line.invoice)
                            }
                            ItemDelegate {
                                width: tableColumn.cellWidth; height: 48
                                text: line.saleText
                                onClicked: details.show(qsTrId("sale"), line.invoice)
                            }
                            Item {
                                width: tableColumn.cellWidth; height: 48
                                Chip {
                                    anchors.centerIn: parent
                                    text: qsTrId(page.controller.movementKindChip(line.kind))
                                    glyph: line.kind === "purchase" ? "\ue8cc" : "\ue8cb"
                                    tint: line.kind === "purchase" ? "#43A047" : "#FB8C00"
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    component Chip: Rectangle {
        id: chip
        property alias text: chipLabel.text
        property alias glyph: chipIcon.glyph
        property color tint: "grey"
        radius: 14
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
        border.color: tint
        implicitWidth: chipRow.implicitWidth + 16
        implicitHeight: 28
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            IconGlyph { id: chipIcon; size: 16; color: chip.tint }
            Label { id: chipLabel; color: chip.tint; font.pixelSize: 13 }
        }
    }

    StandardDialog {
        id: details
        objectName: "movementDetailsDialog"
        function show(kindText, invoice) {
            title = page.controller.movementDetailsTitle(kindText)
            text = page.controller.movementDetailsText(invoice)
            open()
        }
        confirmText: "Cerrar"
        confirmAction: function() { details.close() }
    }
}
