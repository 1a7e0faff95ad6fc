import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/clientview".
ContactsListPage {
    objectName: "clientsPage"
    controller: Router.controller("ClientsController")
    titleKey: "clients"
}
