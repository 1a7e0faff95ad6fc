import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/outcomeedit" with {"outcome": the row}.
CashEntryEditPage {
    id: page
    objectName: "editOutcomePage"

    readonly property EditOutcomeController editor: Router.controller("EditOutcomeController") as EditOutcomeController

    controller: editor
    kindKey: "outcome"
    onSaveRequested: page.editor.saveOutcome()
}
