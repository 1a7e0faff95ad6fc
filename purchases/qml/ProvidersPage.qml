import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/providerview".
ContactsListPage {
    objectName: "providersPage"
    controller: Router.controller("ProvidersController")
    titleKey: "providers"
}
