import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/provideredit".
ContactFormPage {
    id: form
    objectName: "editProviderPage"
    controller: Router.controller("EditProviderController")
    pageTitle: qsTrId("edit") + " " + qsTrId("provider")
    nameKey: "provider"
    buttonText: qsTrId("edit") + " " + qsTrId("provider")
    topSpace: 0
    onSaveRequested: form.controller.saveProviderChanges()
}
