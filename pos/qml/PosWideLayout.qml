import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Pos

// The wide body: two thirds for the products (search or barcode entry, the grid), one third for
// the sale (invoice, date, client, the cart, the totals).
Item {
    id: root

    property PosController controller

    signal cashClicked()
    signal cardClicked()
    signal dateTapped()
    signal detailsRequested(string name, string description, url imageFile)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        ColumnLayout {
            Layout.fillHeight: true
            Layout.preferredWidth: (row.width - row.spacing) * 2 / 3
            Layout.minimumWidth: 0
            spacing: 8

            Frame {
                Layout.fillWidth: true
                padding: 6
                background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }
                RowLayout {
                    id: searchRow
                    anchors.fill: parent
                    spacing: 8

                    Item {
                        Layout.preferredWidth: (searchRow.width - searchRow.spacing) * 7 / 9
                        Layout.minimumWidth: 0
                        implicitHeight: Math.max(search.implicitHeight, barcode.implicitHeight)
                        FormTextField {
                            id: search
                            objectName: "searchField"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            visible: !root.controller.isScanning
                            label: qsTrId("search")
                            hint: qsTrId("search products") + " . . . ."
                            icon: Glyphs.search
                            onEdited: function(text) { root.controller.filterPosProducts(text); }
                        }
                        FormTextField {
                            id: barcode
                            objectName: "barcodeField"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            visible: root.controller.isScanning
                            label: qsTrId("barcode")
                            hint: qsTrId("scan barcode...")
                            icon: "\uf206"   // qr_code_scanner
                            numeric: true
                            controller: root.controller.barcodeField
                            onSubmitted: root.controller.submitBarcode()
                            Component.onCompleted: root.controller.barcodeFocus = barcode.input
                            Component.onDestruction: {
                                if (root.controller && root.controller.barcodeFocus === barcode.input)
                                    root.controller.barcodeFocus = null;
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        spacing: 0
                        Switch {
                            id: scanSwitch
                            objectName: "scanSwitch"
                            checked: root.controller.isScanning
                            onToggled: {
                                if (checked)
                                    barcode.focusField();
                                root.controller.setScanningMode(checked);
                            }
                        }
                        IconGlyph {
                            glyph: "\uf206"
                            color: Material.primary
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }

            Frame {
                Layout.fillWidth: true
                Layout.fillHeight: true
                padding: 8
                background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }
                PosProductGrid {
                    anchors.fill: parent
                    controller: root.controller
                    onDetailsRequested: function(name, description, imageFile) {
                        root.detailsRequested(name, description, imageFile);
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillHeight: true
            Layout.preferredWidth: (row.width - row.spacing) / 3
            Layout.minimumWidth: 0
            spacing: 8

            Frame {
                Layout.fillWidth: true
                padding: 6
                background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }
                RowLayout {
                    id: saleFields
                    anchors.fill: parent
                    spacing: 4
                    readonly property real third: (width - 2 * spacing) / 3
                    FormTextField {
                        objectName: "invoiceField"
                        Layout.preferredWidth: saleFields.third
                        Layout.minimumWidth: 0
                        Layout.alignment: Qt.AlignTop
                        label: qsTrId("invoice")
                        hint: qsTrId("invoice")
                        controller: root.controller.invoiceField
                        errorText: root.controller.invoiceError
                    }
                    FormTextField {
                        id: dateField
                        objectName: "dateField"
                        Layout.preferredWidth: saleFields.third
                        Layout.minimumWidth: 0
                        label: qsTrId("date")
                        hint: qsTrId("date")
                        controller: root.controller.dateField
                        Layout.alignment: Qt.AlignTop
                        onTapped: root.dateTapped()
                    }
                    // Its own margins (4 each side) come out of its share.
                    PosClientField {
                        objectName: "clientField"
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: saleFields.third - 8
                        matchHeight: dateField.input.height
                        Layout.minimumWidth: 0
                        label: qsTrId("client")
                        items: root.controller.clientItems
                        nameController: root.controller.clientNameField
                        valueController: root.controller.clientIdField
                    }
                }
            }

            Label {
                text: qsTrId("selected products")
                font.bold: true
                font.pixelSize: 16
            }

            CartTable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                controller: root.controller
            }

            PosTotalsPanel {
                Layout.fillWidth: true
                Layout.preferredHeight: 90
                controller: root.controller
                boxFactor: 2
                onCashClicked: root.cashClicked()
                onCardClicked: root.cardClicked()
            }
        }
    }
}
