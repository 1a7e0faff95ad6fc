import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/cashadd": add an income; the incomes, newest first.
CashEntriesPage {
    id: page
    objectName: "incomesPage"

    readonly property IncomesController incomes: Router.controller("IncomesController")

    controller: incomes
    title: qsTrId("cash") + " --- " + qsTrId("income")
    headingKey: "recent_transactions"
    addEntry: function() { page.incomes.addIncome() }
    removeEntry: function(id) { page.incomes.removeIncome(id) }
    pickDate: function() { page.incomes.pickIncomeDate() }
}
