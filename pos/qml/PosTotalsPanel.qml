import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// The totals bar: the cash button, the totals (tax shown beside, never added) and the card
// button. The box is `boxFactor` times a button's width.
Item {
    id: root
    objectName: "posTotalsPanel"

    property PosController controller
    property real boxFactor: 2
    readonly property real buttonWidth: width / (boxFactor + 2)

    signal cashClicked()
    signal cardClicked()

    // Messages stay off the totals and the payment buttons.
    Component.onCompleted: Notifier.keepClear(root)

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ItemDelegate {
            objectName: "cashButton"
            Layout.preferredWidth: root.buttonWidth
            Layout.fillHeight: true
            padding: 0
            contentItem: Image {
                source: "qrc:/assets/images/money.png"
                fillMode: Image.PreserveAspectFit
                sourceSize.height: 80
                height: 80
            }
            onClicked: root.cashClicked()
        }

        Rectangle {
            Layout.preferredWidth: root.buttonWidth * root.boxFactor
            Layout.fillHeight: true
            radius: 12
            color: Material.primary

            Column {
                anchors.centerIn: parent
                width: parent.width - 12
                spacing: 0
                Row {
                    objectName: "totalLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Label {
                        text: qsTrId("total") + " : "
                        color: "white"
                        anchors.baseline: totalValue.baseline
                    }
                    Label {
                        id: totalValue
                        text: root.controller.totalText
                        color: "white"
                        font.bold: true
                        font.pixelSize: 24
                    }
                    // The space goes between amount and currency in either direction: a leading
                    // space in the text would end up on the far side in right-to-left rows.
                    Label {
                        id: currencyLabel
                        objectName: "totalCurrency"
                        text: root.controller.currency
                        leftPadding: LayoutMirroring.enabled ? 0 : spaceWidth.advanceWidth
                        rightPadding: LayoutMirroring.enabled ? spaceWidth.advanceWidth : 0
                        color: "white"
                        anchors.baseline: totalValue.baseline
                        TextMetrics {
                            id: spaceWidth
                            font: currencyLabel.font
                            text: " "
                        }
                    }
                }
                Label {
                    objectName: "taxLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTrId("Tax") + " (" + root.controller.taxRate + "% ) : " + root.controller.taxText
                          + " " + root.controller.currency
                    color: "white"
                    font.pixelSize: 13
                }
                Label {
                    objectName: "unitsLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.controller.cartLineCount + " " + qsTrId("products") + " (" + root.controller.cartUnitsText
                          + " " + qsTrId("units") + ")"
                    color: "white"
                    font.pixelSize: 13
                }
            }
        }

        ItemDelegate {
            objectName: "cardButton"
            Layout.preferredWidth: root.buttonWidth
            Layout.fillHeight: true
            padding: 0
            contentItem: Image {
                source: "qrc:/assets/images/atm-card.png"
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 70
                width: 70
            }
            onClicked: root.cardClicked()
        }
    }
}
