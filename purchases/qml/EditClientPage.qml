import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/clientedit".
ContactFormPage {
    id: form
    objectName: "editClientPage"
    controller: Router.controller("EditClientController")
    pageTitle: qsTrId("edit client")
    nameKey: "client"
    buttonText: qsTrId("edit") + " " + qsTrId("client")
    topSpace: 40
    onSaveRequested: form.controller.saveClientChanges()
}
