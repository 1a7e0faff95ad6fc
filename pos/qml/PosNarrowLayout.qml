import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Pos

// The narrow body: invoice, date and client in a band, the search, the product strip and the
// compact cart scroll; the totals bar stays pinned at the bottom.
Item {
    id: root

    property PosController controller

    signal cashClicked()
    signal cardClicked()
    signal dateTapped()

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 6

            // Three, four and four elevenths of the width, held whatever a field's text is.
            RowLayout {
                id: band
                Layout.fillWidth: true
                Layout.preferredHeight: 70
                Layout.leftMargin: leftMargin
                Layout.rightMargin: rightMargin
                spacing: 4
                // From the column's width, not the band's own: the band's size comes from these.
                readonly property real eleventh: (column.width - leftMargin - rightMargin - 2 * spacing) / 11
                readonly property real leftMargin: 6
                readonly property real rightMargin: 6

                OutlinedField {
                    objectName: "invoiceField"
                    readonly property string errorText: root.controller.invoiceError
                    Layout.preferredWidth: band.eleventh * 3
                    Layout.minimumWidth: band.eleventh * 3
                    Layout.maximumWidth: band.eleventh * 3
                    floatingLabel: qsTrId("invoice")
                    horizontalAlignment: TextInput.AlignHCenter
                    controller: root.controller.invoiceField
                    font.pixelSize: 14
                    padH: 4
                    // No room below in the band: the message stands in the emptied box.
                    placeholderText: errorText
                    placeholderTextColor: Material.color(Material.Red)
                    borderColor: errorText !== "" ? Material.color(Material.Red)
                                                  : (Material.theme === Material.Dark ? Material.foreground : "black")
                }
                FormTextField {
                    id: dateField
                    objectName: "dateField"
                    Layout.preferredWidth: band.eleventh * 4
                    Layout.minimumWidth: band.eleventh * 4
                    Layout.maximumWidth: band.eleventh * 4
                    label: qsTrId("date")
                    controller: root.controller.dateField
                    onTapped: root.dateTapped()
                }
                // Its own margins (4 each side) come out of its share.
                PosClientField {
                    objectName: "clientField"
                    Layout.preferredWidth: band.eleventh * 4 - 8
                    Layout.minimumWidth: band.eleventh * 4 - 8
                    Layout.maximumWidth: band.eleventh * 4 - 8
                    matchHeight: dateField.input.height
                    label: qsTrId("client")
                    items: root.controller.clientItems
                    nameController: root.controller.clientNameField
                    valueController: root.controller.clientIdField
                }
            }

            FormTextField {
                objectName: "searchField"
                Layout.fillWidth: true
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                label: qsTrId("search")
                hint: qsTrId("search products") + " . . . ."
                icon: Glyphs.search
                onEdited: function(text) { root.controller.filterPosProducts(text); }
            }

            PosProductStrip {
                Layout.fillWidth: true
                Layout.preferredHeight: 220
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                controller: root.controller
            }

            CompactCartTable {
                Layout.fillWidth: true
                Layout.preferredHeight: 300
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                controller: root.controller
            }

            // Room to scroll the last lines above the totals bar.
            Item { Layout.preferredHeight: 100 }
        }
    }

    PosTotalsPanel {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 90
        controller: root.controller
        boxFactor: 2.5
        onCashClicked: root.cashClicked()
        onCardClicked: root.cardClicked()
        Rectangle {
            z: -1
            anchors.fill: parent
            color: Material.backgroundColor
        }
    }
}
