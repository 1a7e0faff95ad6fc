import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Cashbook

// Route "/cashview": the three totals, every entry in date order with its running balance,
// a search over them, and the chooser of a new income or expense.
Page {
    id: page
    objectName: "cashBoxPage"

    readonly property CashBoxController controller: Router.controller("CashBoxController") as CashBoxController
    readonly property alias drawer: drawer
    readonly property alias chooser: chooser

    header: PageBar {
        title: qsTrId("cash box") + " :   " + qsTrId("balance")
        drawer: drawer
        ExportPdfAction {
            id: pdfAction
            objectName: "pdfAction"
            enabled: page.controller ? page.controller.balancePdfAvailable : false
            contentItem: IconGlyph { glyph: Glyphs.pictureAsPdf; color: "white"; size: 28 }
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("generate_pdf")
            dialog.title: qsTrId("generate_pdf")
            dialog.text: qsTrId("pdf_confirmation_message")
            dialog.confirmText: qsTrId("generate")
            dialog.cancelText: qsTrId("cancel")
            onExportRequested: page.controller.generateBalancePdf()
        }
    }

    AppDrawer {
        id: drawer
    }

    Dialog {
        id: chooser
        objectName: "transactionChooser"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: qsTrId("select_transaction_type")
        width: Math.min(page.width - 48, 360)

        contentItem: ColumnLayout {
            spacing: 0
            ItemDelegate {
                objectName: "chooseIncome"
                Layout.fillWidth: true
                text: qsTrId("add_funds")
                icon.color: "transparent"
                contentItem: RowLayout {
                    spacing: 16
                    IconGlyph { glyph: Glyphs.add; color: ThemeController.income }
                    Label { Layout.fillWidth: true; text: qsTrId("add_funds"); font.pixelSize: 16; horizontalAlignment: Text.AlignLeft }
                }
                onClicked: {
                    chooser.close();
                    page.controller.openIncomes();
                }
            }
            ItemDelegate {
                objectName: "chooseExpense"
                Layout.fillWidth: true
                text: qsTrId("add_expense")
                contentItem: RowLayout {
                    spacing: 16
                    IconGlyph { glyph: "\ue15d"; color: ThemeController.expense }   // remove_circle_outline
                    Label { Layout.fillWidth: true; text: qsTrId("add_expense"); font.pixelSize: 16; horizontalAlignment: Text.AlignLeft }
                }
                onClicked: {
                    chooser.close();
                    page.controller.openExpenses();
                }
            }
        }
    }

    StatusView {
        anchors.fill: parent
        status: page.controller ? page.controller.status : St.none

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            RowLayout {
                objectName: "summaryCards"
                Layout.fillWidth: true
                spacing: 12
                CashSummaryCard {
                    objectName: "incomeCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: qsTrId("income")
                    amountText: page.controller ? page.controller.totalIncomeText : ""
                    accent: ThemeController.income
                    icon: Glyphs.arrowUpward
                }
                CashSummaryCard {
                    objectName: "balanceCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: qsTrId("balance")
                    amountText: page.controller ? page.controller.balanceText : ""
                    accent: "#FF8F00"
                    icon: "\ue850"   // account_balance_wallet
                }
                CashSummaryCard {
                    objectName: "outcomeCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: qsTrId("outcome")
                    amountText: page.controller ? page.controller.totalOutcomeText : ""
                    accent: ThemeController.expense
                    icon: Glyphs.arrowDownward
                }
            }

            FormTextField {
                id: search
                objectName: "searchField"
                Layout.fillWidth: true
                Layout.topMargin: 4
                label: qsTrId("search")
                hint: qsTrId("search_transactions") + " . . . ."
                icon: Glyphs.search
                onEdited: (text) => page.controller.filterTransactions(text)
            }
            MenuSeparator {
                Layout.fillWidth: true
                Layout.topMargin: 10
                padding: 0
            }

            ListView {
                id: list
                objectName: "transactionsList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: page.controller ? page.controller.shownTransactions : null
                boundsBehavior: Flickable.StopAtBounds
                // The last entry scrolls clear of the new-transaction button.
                bottomMargin: newTransaction.room
                ScrollBar.vertical: ScrollBar {}
                // A plain item whose height follows its tile: a Column's height is known only
                // after it is positioned, and a list that sees rows of no height makes one for
                // every entry at once.
                delegate: Item {
                    id: row
                    required property int index
                    required property string description
                    required property string dateText
                    required property string amountText
                    required property string balanceText
                    required property bool isIncome
                    width: list.width
                    height: tile.implicitHeight + (separator.visible ? separator.implicitHeight : 0)
                    CashTransactionTile {
                        id: tile
                        objectName: "transactionTile_" + row.index
                        width: parent.width
                        description: row.description
                        dateText: row.dateText
                        amountText: row.amountText
                        balanceText: row.balanceText
                        isIncome: row.isIncome
                    }
                    MenuSeparator {
                        id: separator
                        y: tile.implicitHeight
                        width: parent.width
                        padding: 0
                        visible: row.index < list.count - 1
                    }
                }
            }
        }
    }

    FloatingButton {
        id: newTransaction
        objectName: "newTransactionButton"
        margin: 16
        label: qsTrId("new_transaction")
        Material.background: Material.primary
        onClicked: chooser.open()
    }
}
