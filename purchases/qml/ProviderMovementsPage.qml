import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/providerMovement".
MovementsPage {
    objectName: "providerMovementsPage"
    controller: Router.controller("ProviderMovementsController")
    pageTitle: qsTrId("movements") + " - " + qsTrId("providers")
    elideLabels: true
    figures: [
        [qsTrId("total") + "  " + qsTrId("purchases"), controller.totalText],
        [qsTrId("total") + "  " + qsTrId("paid"), controller.paidText],
        [qsTrId("pending"), controller.pendingText]
    ]
}
