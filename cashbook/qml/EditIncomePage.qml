import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/incomeedit" with {"income": the row}.
CashEntryEditPage {
    id: page
    objectName: "editIncomePage"

    readonly property EditIncomeController editor: Router.controller("EditIncomeController") as EditIncomeController

    controller: editor
    kindKey: "income"
    onSaveRequested: page.editor.saveIncome()
}
