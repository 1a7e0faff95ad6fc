import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// Every shared control on one page, for the screenshot.
ApplicationWindow {
    id: window
    width: 1600
    height: 900
    visible: true
    title: "Controls gallery"
    Material.theme: galleryDark ? Material.Dark : Material.Light
    Material.primary: "#134E34"
    Material.accent: "#134E34"

    readonly property var clients: [
        { name: "CLIENT", value: "1" }, { name: "Ana María", value: "2" }, { name: "محمد علي", value: "3" }
    ]

    TextController { id: clientName; text: "Ana María" }
    TextController { id: clientId; text: "2" }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        anchors.rightMargin: 360
        spacing: 16

        ColumnLayout {
            Layout.preferredWidth: 300
            Layout.alignment: Qt.AlignTop
            spacing: 6
            SectionTitle { titleKey: "Fields"; Layout.fillWidth: true }
            FormTextField {
                Layout.fillWidth: true
                label: "Name"; hint: "Product name"; icon: Glyphs.edit
                Component.onCompleted: { controller.text = "Cola"; }
            }
            FormTextField {
                id: invalid
                Layout.fillWidth: true
                label: "E-mail"; hint: "name@shop.com"
                validator: function(t) { return Validation.validateInput(t, 5, 100, "email"); }
                Component.onCompleted: { controller.text = "ana@"; validate(); }
            }
            AuthTextField { Layout.fillWidth: true; labelKey: "Password"; hintKey: "Password"; icon: "\ue8f4"; obscure: true
                Component.onCompleted: controller.text = "secret" }
            SettingsTextField {
                Layout.fillWidth: true; label: "Tax"; validator: DecimalValidator {}
                Component.onCompleted: controller.text = "20"
            }
            SettingsTextField {
                Layout.fillWidth: true; label: "Tax (not a number)"; validator: DecimalValidator {}
                Component.onCompleted: controller.text = "."
            }
            RowLayout {
                NumberCellField { Layout.preferredWidth: 90; Component.onCompleted: controller.text = "3" }
                NumberCellField { Layout.preferredWidth: 90; Component.onCompleted: controller.text = "12.5" }
            }
        }

        ColumnLayout {
            Layout.preferredWidth: 300
            Layout.alignment: Qt.AlignTop
            spacing: 6
            SectionTitle { titleKey: "Select fields"; Layout.fillWidth: true }
            SelectField { Layout.fillWidth: true; label: "Client"; items: window.clients; nameController: clientName; valueController: clientId }
            SelectField { Layout.fillWidth: true; label: "Category"; items: window.clients }
            PlainSelectField { Layout.fillWidth: true; Layout.margins: 8; label: "Role"; items: [{ name: "Admin", value: "Admin" }] }
            DenseSelectField { Layout.preferredWidth: 180; items: window.clients; Component.onCompleted: pick(window.clients[0]) }
            SectionTitle { titleKey: "Buttons"; Layout.fillWidth: true }
            RowLayout {
                AppButton { text: "Save" }
                ExportPdfAction {}
                AppLogo {}
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 250
                radius: 8
                color: "#757575"
                NumericKeypad { anchors.fill: parent }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 6
            GridLayout {
                columns: 3
                columnSpacing: 4
                rowSpacing: 0
                Repeater {
                    model: [
                        { s: St.loading, e: false, t: "loading" }, { s: St.offlinefailure, e: false, t: "offlinefailure" },
                        { s: St.serverfailure, e: false, t: "serverfailure" }, { s: St.failure, e: false, t: "failure" },
                        { s: St.success, e: true, t: "success, no rows" }, { s: St.success, e: false, t: "success" }
                    ]
                    delegate: Column {
                        required property var modelData
                        Label { text: modelData.t; font.bold: true }
                        // shown at 0.6 to fit six on the page
                        Item {
                            width: 150; height: 180
                            StatusView {
                                width: 250; height: 300
                                scale: 0.6
                                transformOrigin: Item.TopLeft
                                status: modelData.s
                                empty: modelData.e
                                Label { anchors.centerIn: parent; text: "content" }
                            }
                        }
                    }
                }
            }
            ListTable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: galleryProducts
                rowsPerPage: 10
                rowsPerPageOptions: [10, 20, 50, 100]
                onRowsPerPageChosen: (rows) => rowsPerPage = rows
                Component.onCompleted: pagedModel.page = 1
            }
        }
    }

    DatePicker {
        id: datePicker
        x: 1260
        y: 40
        anchors.centerIn: undefined
        modal: false
        closePolicy: Popup.NoAutoClose
        Component.onCompleted: openAt(new Date(2026, 2, 15))
    }
}
