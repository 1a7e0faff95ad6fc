import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// The printer rows of the settings screen, a section closed when the screen opens: the
// connection kind, then the spooler's printer ("usb"), the network printer's address, port and
// save button ("lan") or the Bluetooth device ("bluetooth").
ColumnLayout {
    id: section
    objectName: "printerSection"

    readonly property PrinterSettingsController settings: Router.controller("PrinterSettingsController") as PrinterSettingsController
    readonly property PrinterController printers: Router.controller("PrinterController") as PrinterController
    readonly property string connection: settings ? settings.printerConnection : "usb"

    spacing: 0

    ItemDelegate {
        id: header
        objectName: "printerSectionHeader"
        property bool expanded: false
        Layout.fillWidth: true
        contentItem: RowLayout {
            IconGlyph { glyph: Glyphs.print; size: 24; color: Material.primary }
            Label {
                Layout.fillWidth: true
                text: qsTrId("printer_settings")
                font.pixelSize: 16
                horizontalAlignment: Text.AlignLeft
            }
            IconGlyph { glyph: header.expanded ? Glyphs.expandLess : Glyphs.expandMore; size: 24 }
        }
        onClicked: expanded = !expanded
    }

    ColumnLayout {
        objectName: "printerRows"
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        visible: header.expanded
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            IconGlyph { glyph: Glyphs.print; size: 24; color: Material.primary }
            ComboBox {
                id: connectionBox
                objectName: "printerConnectionBox"
                Layout.fillWidth: true
                textRole: "label"
                valueRole: "value"
                model: [
                    { value: "usb", label: qsTrId("usb") },
                    { value: "bluetooth", label: qsTrId("bluetooth") },
                    { value: "lan", label: qsTrId("network") }
                ]
                readonly property var kinds: ["usb", "bluetooth", "lan"]
                currentIndex: kinds.indexOf(section.connection)
                onActivated: index => {
                    if (index >= 0)
                        section.settings.setPrinterConnection(kinds[index])
                    currentIndex = Qt.binding(() => kinds.indexOf(section.connection))
                }
            }
        }

        // The spooler's printers: a spinner while none is listed, also when the listing failed
        // (the reason is in the log).
        ColumnLayout {
            objectName: "spoolerPrinterRow"
            Layout.fillWidth: true
            visible: section.connection === "usb"
            BusyIndicator {
                objectName: "printerListSpinner"
                Layout.alignment: Qt.AlignHCenter
                visible: !section.printers || section.printers.printerNames.length === 0
                running: visible
            }
            // Wide printer names scroll sideways.
            Flickable {
                id: printerScroll
                Layout.fillWidth: true
                Layout.preferredHeight: printerBox.implicitHeight
                visible: section.printers && section.printers.printerNames.length > 0
                contentWidth: printerBox.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ComboBox {
                    id: printerBox
                    objectName: "printerBox"
                    width: Math.max(printerScroll.width, implicitWidth)
                    implicitContentWidthPolicy: ComboBox.WidestText
                    model: section.printers ? section.printers.printerNames : []
                    currentIndex: section.printers ? section.printers.selectedPrinterIndex : -1
                    displayText: currentIndex < 0 ? qsTrId("select_printer") : currentText
                    // Names as written: an "&" is not a mnemonic.
                    delegate: MenuItem {
                        required property int index
                        required property string modelData
                        width: ListView.view.width
                        text: ControlSupport.literalText(modelData)
                        highlighted: printerBox.highlightedIndex === index
                    }
                    onActivated: index => {
                        if (index >= 0)
                            section.printers.selectWindowsPrinter(section.printers.printerNames[index])
                        currentIndex = Qt.binding(() => section.printers
                                                  ? section.printers.printerNames.indexOf(section.printers.selectedPrinter) : -1)
                    }
                }
            }
        }

        SettingsTextField {
            objectName: "printerIpField"
            Layout.fillWidth: true
            visible: section.connection === "lan"
            label: qsTrId("ip")
            controller: section.settings ? section.settings.printerIp : null
        }
        SettingsTextField {
            objectName: "printerPortField"
            Layout.fillWidth: true
            visible: section.connection === "lan"
            label: qsTrId("port")
            controller: section.settings ? section.settings.printerPort : null
        }
        AppButton {
            objectName: "savePrinterButton"
            Layout.fillWidth: true
            visible: section.connection === "lan"
            text: qsTrId("save")
            onClicked: section.settings.saveNetworkPrinter()
        }

        ComboBox {
            id: bluetoothBox
            objectName: "bluetoothBox"
            Layout.fillWidth: true
            visible: section.connection === "bluetooth"
            model: section.printers ? section.printers.bluetoothNames : []
            currentIndex: section.printers ? section.printers.selectedBluetoothIndex : -1
            displayText: currentIndex < 0
                         ? (section.printers && section.printers.selectedBluetooth !== ""
                            ? section.printers.selectedBluetooth : qsTrId("select_bluetooth_device"))
                         : currentText
            delegate: MenuItem {
                required property int index
                required property string modelData
                width: ListView.view.width
                text: ControlSupport.literalText(modelData)
                highlighted: bluetoothBox.highlightedIndex === index
            }
            onActivated: index => {
                if (index >= 0)
                    section.printers.selectBluetoothPrinter(section.printers.bluetoothNames[index])
            }
        }
    }
}
