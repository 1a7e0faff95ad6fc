import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/cashadd": add an income; the incomes, newest first.
CashEntriesPage {
    id: page
    objectName: "incomesPage"

    readonly property IncomesController incomes: Router.controller("IncomesController") as IncomesController

    controller: incomes
    title: qsTrId("cash") + " --- " + qsTrId("income")
    headingKey: "recent_transactions"
    onAddRequested: page.incomes.addIncome()
    onRemoveRequested: (id) => page.incomes.removeIncome(id)
    onDatePickRequested: page.incomes.pickIncomeDate()
}
