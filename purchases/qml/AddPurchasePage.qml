import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Purchases

// Route "/puradd": one provider's invoice with its lines.
Page {
    id: page
    objectName: "addPurchasePage"

    readonly property AddPurchaseController controller: Router.controller("AddPurchaseController") as AddPurchaseController

    function validateAll() {
        dateField.validate()
        invoiceField.validate()
        for (let i = 0; i < lineRows.count; ++i) {
            const row = lineRows.itemAt(i)
            if (row)
                row.validateCells()
        }
    }

    header: PageBar {
        title: qsTrId("add") + " " + qsTrId("purchases")
        showBack: true
    }

    Connections {
        target: page.controller
        function onValidationFailed() { page.validateAll() }
        function onDatePickerRequested(initial, first, last) {
            datePicker.firstDate = first
            datePicker.lastDate = last
            datePicker.openAt(initial)
        }
    }

    DatePicker {
        id: datePicker
        objectName: "purchaseDatePicker"
        onDatePicked: function(date) { page.controller.setPickedDate(date) }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 100
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            width: parent.width - 24
            x: 12
            y: 12
            spacing: 12

            Frame {
                objectName: "purchaseCard"
                Layout.fillWidth: true
                padding: 12
                background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }

                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        FormTextField {
                            id: dateField
                            objectName: "dateField"
                            Layout.fillWidth: true
                            label: qsTrId("date")
                            hint: qsTrId("date")
                            icon: Glyphs.calendar
                            controller: page.controller.dateField
                            validator: (text) => page.controller.dateError(text)
                            onTapped: page.controller.pickPurchaseDate()
                            onIconClicked: page.controller.pickPurchaseDate()
                            RecheckOnChange { field: dateField }
                        }
                        FormTextField {
                            id: invoiceField
                            objectName: "invoiceField"
                            Layout.fillWidth: true
                            label: qsTrId("invoice")
                            hint: qsTrId("invoice")
                            controller: page.controller.invoiceField
                            validator: (text) => page.controller.invoiceError(text)
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            SelectField {
                                objectName: "providerField"
                                Layout.fillWidth: true
                                Layout.margins: 4
                                label: qsTrId("provider")
                                items: page.controller.providerItems
                                nameController: page.controller.providerNameField
                                valueController: page.controller.providerIdField
                            }
                            Label {
                                objectName: "providerError"
                                visible: page.controller.providerError !== ""
                                text: page.controller.providerError
                                color: Material.color(Material.Red)
                                font.pixelSize: 12
                                Layout.leftMargin: 14
                            }
                        }
                        Switch {
                            objectName: "paidSwitch"
                            checked: page.controller.paid
                            onToggled: page.controller.setPaid(checked)
                        }
                        Label {
                            objectName: "paidLabel"
                            text: page.controller.paid ? qsTrId("paid") : qsTrId("pending")
                            color: page.controller.paid ? Material.color(Material.Green) : Material.color(Material.Amber)
                            font.pixelSize: 16
                            font.bold: true
                        }
                        Button {
                            objectName: "addLineButton"
                            text: qsTrId("add")
                            icon.source: ""
                            leftPadding: 12
                            contentItem: Row {
                                spacing: 6
                                IconGlyph { glyph: Glyphs.add; size: 20; color: Material.primary }
                                Label { text: qsTrId("add"); color: Material.primary; font.pixelSize: 14
                                        anchors.verticalCenter: parent.verticalCenter }
                            }
                            onClicked: page.controller.addLine()
                        }
                    }
                }
            }

            Frame {
                id: linesCard
                objectName: "linesCard"
                Layout.fillWidth: true
                padding: 0
                background: Rectangle { color: Material.backgroundColor; radius: 12; border.color: "#DDDDDD" }

                Flickable {
                    id: linesScroll
                    width: linesCard.availableWidth
                    implicitHeight: linesColumn.implicitHeight
                    contentWidth: linesColumn.width
                    contentHeight: linesColumn.implicitHeight
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.horizontal: ScrollBar {}

                    // The five number columns give up width (110 down to 72) before the lines
                    // scroll sideways, so the remove button stays on screen as long as it can.
                    Column {
                        id: linesColumn
                        readonly property int removeWidth: 60
                        readonly property int minProductWidth: 180
                        readonly property int cellWidth: Math.max(72, Math.min(110,
                            Math.floor((linesScroll.width - removeWidth - minProductWidth) / 5)))
                        readonly property real productWidth: Math.max(minProductWidth,
                                                                      linesScroll.width - 5 * cellWidth - removeWidth)
                        width: productWidth + 5 * cellWidth + removeWidth

                        Row {
                            height: 44
                            Repeater {
                                model: ["product", "quantity", "cost", "%", "price", "total", ""]
                                delegate: Label {
                                    required property string modelData
                                    required property int index
                                    width: index === 0 ? linesColumn.productWidth
                                                       : (index === 6 ? linesColumn.removeWidth : linesColumn.cellWidth)
                                    height: 44
                                    leftPadding: 8
                                    verticalAlignment: Text.AlignVCenter
                                    horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignHCenter
                                    text: modelData === "%" || modelData === "" ? modelData : qsTrId(modelData)
                                    font.bold: true
                                    font.pixelSize: 14
                                }
                            }
                        }

                        Repeater {
                            id: lineRows
                            model: page.controller.lines
                            delegate: Row {
                                id: lineRow
                                required property int index
                                required property var model
                                objectName: "line_" + index

                                function validateCells() {
                                    quantityCell.validate()
                                    costCell.validate()
                                    marginCell.validate()
                                    priceCell.validate()
                                }
                                // A cell that holds a text it refuses says so as it is typed (an emptied cell
                                // waits for the save); the totals keep their last figures meanwhile.
                                function checkTyped(cell, text) {
                                    if (text !== "")
                                        cell.validate()
                                }

                                ColumnLayout {
                                    width: linesColumn.productWidth
                                    spacing: 0
                                    DenseSelectField {
                                        objectName: "productField"
                                        Layout.fillWidth: true
                                        Layout.margins: 8
                                        items: page.controller.productItems
                                        nameController: lineRow.model.productNameField
                                        valueController: lineRow.model.productIdField
                                        onItemPicked: function(item) { page.controller.onProductPicked(lineRow.index, item.value) }
                                    }
                                    Label {
                                        objectName: "productError"
                                        visible: lineRow.model.productError !== ""
                                        text: lineRow.model.productError
                                        color: Material.color(Material.Red)
                                        font.pixelSize: 12
                                        Layout.leftMargin: 10
                                        Layout.bottomMargin: 6
                                    }
                                }
                                NumberCellField {
                                    id: quantityCell
                                    objectName: "quantityCell"
                                    width: linesColumn.cellWidth
                                    controller: lineRow.model.quantityField
                                    validator: (text) => page.controller.quantityError(text)
                                    onEdited: function(text) { page.controller.onQuantityChanged(lineRow.index, text); lineRow.checkTyped(quantityCell, text) }
                                }
                                NumberCellField {
                                    id: costCell
                                    objectName: "costCell"
                                    width: linesColumn.cellWidth
                                    controller: lineRow.model.costField
                                    validator: (text) => page.controller.amountError(text)
                                    onEdited: function(text) { page.controller.onCostChanged(lineRow.index, text); lineRow.checkTyped(costCell, text) }
                                }
                                NumberCellField {
                                    id: marginCell
                                    objectName: "marginCell"
                                    width: linesColumn.cellWidth
                                    controller: lineRow.model.marginField
                                    validator: (text) => page.controller.amountError(text)
                                    onEdited: function(text) { page.controller.onMarginChanged(lineRow.index, text); lineRow.checkTyped(marginCell, text) }
                                }
                                NumberCellField {
                                    id: priceCell
                                    objectName: "priceCell"
                                    width: linesColumn.cellWidth
                                    controller: lineRow.model.priceField
                                    validator: (text) => page.controller.amountError(text)
                                    onEdited: function(text) { page.controller.onPriceChanged(lineRow.index, text); lineRow.checkTyped(priceCell, text) }
                                }
                                Label {
                                    objectName: "lineTotal"
                                    width: linesColumn.cellWidth
                                    height: 64
                                    verticalAlignment: Text.AlignVCenter
                                    horizontalAlignment: Text.AlignHCenter
                                    text: lineRow.model.totalText
                                    font.pixelSize: 14
                                }
                                // The cells written by the line's own sums and picks.
                                RecheckOnChange { field: costCell }
                                RecheckOnChange { field: marginCell }
                                RecheckOnChange { field: priceCell }
                                ToolButton {
                                    objectName: "removeLineButton"
                                    width: linesColumn.removeWidth
                                    contentItem: IconGlyph { glyph: Glyphs.remove; color: Material.color(Material.Red); size: 22 }
                                    onClicked: page.controller.removeLine(lineRow.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Button {
        id: saveButton
        objectName: "savePurchaseButton"
        width: 200
        height: 56
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        enabled: !page.controller.saving
        Material.background: Material.primary
        Material.elevation: 6
        contentItem: Row {
            spacing: 10
            leftPadding: 6
            IconGlyph { glyph: "\ue161"; color: "white"; size: 24; anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Label { text: qsTrId("save_purchase"); color: "white"; font.pixelSize: 14; font.bold: true }
                Label { objectName: "saveTotal"; text: page.controller.totalText; color: "white"; font.pixelSize: 12 }
            }
        }
        onClicked: page.controller.savePurchase()
    }
}
