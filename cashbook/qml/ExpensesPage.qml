import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/cashspent": add an expense; the expenses, newest first.
CashEntriesPage {
    id: page
    objectName: "expensesPage"

    readonly property ExpensesController expenses: Router.controller("ExpensesController") as ExpensesController

    controller: expenses
    title: qsTrId("Add expense") + "  -  " + qsTrId("List of expenses")
    headingKey: "recent_expenses"
    expense: true
    statusSection: true
    onAddRequested: page.expenses.addExpense()
    onRemoveRequested: (id) => page.expenses.removeExpense(id)
    onDatePickRequested: page.expenses.pickExpenseDate()
}
