import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/provideradd".
ContactFormPage {
    id: form
    objectName: "addProviderPage"
    controller: Router.controller("AddProviderController")
    pageTitle: qsTrId("add") + " " + qsTrId("provider")
    nameKey: "provider"
    buttonText: qsTrId("add") + " " + qsTrId("provider")
    topSpace: 0
    onSaveRequested: form.controller.saveProvider()
}
