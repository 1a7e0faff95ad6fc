import QtQuick
import Tolvane.Core
import Tolvane.Purchases

// Route "/clientMovement".
MovementsPage {
    objectName: "clientMovementsPage"
    controller: Router.controller("ClientMovementsController")
    pageTitle: qsTrId("movements") + " - " + qsTrId("clients")
    figures: [
        [qsTrId("total") + " " + qsTrId("purchases"), controller.totalText],
        [qsTrId("total") + " " + qsTrId("sales"), controller.paidText],
        [qsTrId("pending"), controller.pendingText]
    ]
}
