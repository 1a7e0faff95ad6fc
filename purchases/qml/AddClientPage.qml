import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/clientadd".
ContactFormPage {
    id: form
    objectName: "addClientPage"
    controller: Router.controller("AddClientController")
    pageTitle: qsTrId("add") + " " + qsTrId("client")
    nameKey: "client"
    buttonText: qsTrId("add") + " " + qsTrId("client")
    topSpace: 0
    onSaveRequested: form.controller.saveClient()
}
