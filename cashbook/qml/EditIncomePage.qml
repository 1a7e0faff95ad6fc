import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/incomeedit" with {"income": the row}.
CashEntryEditPage {
    id: page
    objectName: "editIncomePage"

    readonly property EditIncomeController editor: Router.controller("EditIncomeController")

    controller: editor
    kindKey: "income"
    saveEntry: function() { page.editor.saveIncome() }
}
