import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/cashspent": add an expense; the expenses, newest first.
CashEntriesPage {
    id: page
    objectName: "expensesPage"

    readonly property ExpensesController expenses: Router.controller("ExpensesController")

    controller: expenses
    title: qsTrId("Add expense") + "  -  " + qsTrId("List of expenses")
    headingKey: "recent_expenses"
    expense: true
    statusSection: true
    addEntry: function() { page.expenses.addExpense() }
    removeEntry: function(id) { page.expenses.removeExpense(id) }
    pickDate: function() { page.expenses.pickExpenseDate() }
}
