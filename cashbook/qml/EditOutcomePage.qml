import QtQuick
import Tolvane.Core
import Tolvane.Cashbook

// Route "/outcomeedit" with {"outcome": the row}.
CashEntryEditPage {
    id: page
    objectName: "editOutcomePage"

    readonly property EditOutcomeController editor: Router.controller("EditOutcomeController")

    controller: editor
    kindKey: "outcome"
    saveEntry: function() { page.editor.saveOutcome() }
}
