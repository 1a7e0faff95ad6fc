import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/clientedit".
ContactFormPage {
    objectName: "editClientPage"
    controller: Router.controller("EditClientController")
    pageTitle: qsTrId("edit client")
    nameKey: "client"
    buttonText: qsTrId("edit") + " " + qsTrId("client")
    topSpace: 40
}
