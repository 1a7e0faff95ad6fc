import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// Route "/pos", the home of the application: the products to sell, the sale in progress and its
// totals with the two payment buttons. Wide (body of 1000 px and more): product grid beside the
// cart table; narrow: a product strip above a compact cart.
Page {
    id: page
    objectName: "posPage"

    readonly property PosController controller: Router.controller("PosController") as PosController
    readonly property bool wide: body.width >= 1000
    readonly property alias drawer: drawer
    readonly property alias cashDialog: cashDialog
    readonly property alias ticketSheet: ticketSheet

    function openCash() {
        if (!controller || controller.cartEmpty || !controller.checkSaleFields())
            return;
        cashDialog.keypad = page.wide;
        cashDialog.openWith(controller.subtotal);
    }
    function openCard() {
        if (!controller || controller.cartEmpty || !controller.checkSaleFields())
            return;
        cardConfirmation.open();
    }
    // A tap outside closes a confirmation once it has opened, so the second tap of a double tap
    // on the button that opens it (it lands outside the confirmation as it appears) leaves it.
    function outsideTapsClose(opened) {
        return opened ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.CloseOnEscape;
    }
    function openDatePicker() {
        if (controller)
            controller.dateField.openPicker();
    }
    function showProductDetails(name, description, imageFile) {
        details.show(name, description, imageFile);
    }

    header: PageBar {
        title: qsTrId("POS")
        drawer: drawer
        backKeys: false
        // The account label and menu: the local user's name, once, then the menu button.
        SectionSlot {
            place: "pos.appBar"
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    AppDrawer {
        id: drawer
        // Leaving with products in the cart asks first.
        onOpened: {
            if (page.controller && !page.controller.cartEmpty)
                leaveConfirmation.open();
        }
    }

    Item {
        id: body
        objectName: "posBody"
        anchors.fill: parent

        StatusView {
            anchors.fill: parent
            status: page.controller ? page.controller.status : St.none
            empty: page.controller ? page.controller.nothingOffered : false

            Loader {
                id: layoutLoader
                objectName: page.wide ? "wideLayout" : "narrowLayout"
                anchors.fill: parent
                active: page.controller !== null
                sourceComponent: page.wide ? wideLayout : narrowLayout
            }
        }
    }

    Component {
        id: wideLayout
        PosWideLayout {
            controller: page.controller
            onCashClicked: page.openCash()
            onCardClicked: page.openCard()
            onDateTapped: page.openDatePicker()
            onDetailsRequested: function(name, description, imageFile) {
                page.showProductDetails(name, description, imageFile);
            }
        }
    }

    Component {
        id: narrowLayout
        PosNarrowLayout {
            controller: page.controller
            onCashClicked: page.openCash()
            onCardClicked: page.openCard()
            onDateTapped: page.openDatePicker()
        }
    }

    CashPaymentDialog {
        id: cashDialog
        controller: page.controller
        onProcessPayment: cashConfirmation.open()
    }

    StandardDialog {
        id: cashConfirmation
        objectName: "cashConfirmation"
        closePolicy: page.outsideTapsClose(cashConfirmation.opened)
        title: qsTrId("complete_sale")
        text: qsTrId("confirm_to_pay_cash")
        confirmText: qsTrId("confirm")
        cancelText: qsTrId("cancel")
        cancelAction: function() {}
        confirmAction: function() {
            cashConfirmation.close();
            cashDialog.close();
            page.controller.confirmCashPayment();
        }
    }

    StandardDialog {
        id: cardConfirmation
        objectName: "cardConfirmation"
        closePolicy: page.outsideTapsClose(cardConfirmation.opened)
        title: qsTrId("complete_sale")
        text: qsTrId("confirm_to_pay_with_card")
        confirmText: qsTrId("confirm")
        cancelText: qsTrId("cancel")
        cancelAction: function() {}
        confirmAction: function() {
            cardConfirmation.close();
            page.controller.confirmCardPayment();
        }
    }

    StandardDialog {
        id: leaveConfirmation
        objectName: "leaveConfirmation"
        title: qsTrId("warning")
        text: qsTrId("You have unsaved products. Do you want to leave?")
        confirmText: qsTrId("leave")
        cancelText: qsTrId("stay")
        confirmAction: function() {
            page.controller.leaveWithCart();
            leaveConfirmation.close();
        }
        cancelAction: function() { drawer.close(); }
        onDismissed: drawer.close()
    }

    DatePicker {
        id: datePicker
        objectName: "posDatePicker"
        onDatePicked: function(date) { page.controller.pickPosDateIso(datePicker.isoOf(date)); }
    }
    Connections {
        target: page.controller ? page.controller.dateField : null
        function onPickerRequested(initial, first, last) {
            datePicker.firstDate = first;
            datePicker.lastDate = last;
            datePicker.openAt(initial);
        }
    }

    ProductDetailsDialog {
        id: details
        onZoomRequested: function(imageFile) { zoom.show(imageFile); }
    }

    ProductImageDialog {
        id: zoom
    }

    // The sale's ticket: the controller asks for it a moment (PosTiming) after a stored sale when the
    // settings want it shown; the sheet opens only on this sale's written ticket.
    TicketSheet {
        id: ticketSheet
        ticketPath: page.controller ? page.controller.ticketPath : ""
    }

    Connections {
        target: page.controller
        function onTicketSheetRequested() { ticketSheet.showTicketSheet(); }
    }
}
