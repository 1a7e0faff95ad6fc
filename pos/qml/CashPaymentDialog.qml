import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls
import Tolvane.Pos

// The cash dialog: received money, what is still to charge or to give back, and the paid /
// pending switch. The wide layout's variant has the keypad. "process payment" asks to confirm.
Dialog {
    id: dialog
    objectName: "cashDialog"

    property PosController controller
    property bool keypad: false
    property CashPayment payment: null

    signal processPayment()

    function openWith(total) {
        if (payment)
            payment.destroy();
        payment = paymentComponent.createObject(dialog, { total: total, currency: controller.currency });
        open();
    }
    // Focus moves back once the tap that took it has been handled.
    function refocus() { refocusTimer.restart(); }
    Timer {
        id: refocusTimer
        interval: 0
        onTriggered: if (dialog.visible) received.forceActiveFocus()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 48 : 420, 420)

    onOpened: refocus()
    onClosed: {
        if (payment) {
            payment.destroy();
            payment = null;
        }
    }

    Component {
        id: paymentComponent
        CashPayment {}
    }
    Connections {
        target: dialog.payment
        function onChanged() { dialog.refocus(); }
    }

    header: RowLayout {
        spacing: 8
        Label {
            Layout.leftMargin: 24
            Layout.topMargin: 16
            text: qsTrId("cash")
            font.pixelSize: 20
            font.bold: true
        }
        Item { Layout.fillWidth: true }
        Switch {
            objectName: "paidSwitch"
            Layout.topMargin: 16
            checked: dialog.controller ? dialog.controller.paid : true
            // The typed money goes on into the field after a tap here.
            focusPolicy: Qt.NoFocus
            onToggled: {
                dialog.controller.setPaymentPaid(checked);
                dialog.refocus();
            }
        }
        Label {
            objectName: "paidLabel"
            Layout.topMargin: 16
            Layout.rightMargin: 24
            text: dialog.controller && dialog.controller.paid ? qsTrId("paid") : qsTrId("pending")
            color: dialog.controller && dialog.controller.paid ? Material.foreground : "#FFA000"
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        OutlinedField {
            id: received
            objectName: "receivedField"
            Layout.fillWidth: true
            floatingLabel: qsTrId("received money")
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            controller: dialog.payment ? dialog.payment.receivedField : null
        }
        Label {
            objectName: "differenceLine"
            Layout.topMargin: 20
            Layout.fillWidth: true
            readonly property bool charge: dialog.payment ? dialog.payment.toCharge : true
            text: dialog.payment ? qsTrId(dialog.payment.differenceKey) + " : " + dialog.payment.differenceText : ""
            font.bold: charge
            color: charge ? Material.foreground : "#D32F2F"
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
        NumericKeypad {
            objectName: "cashKeypad"
            visible: dialog.keypad
            Layout.topMargin: 20
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 240 : 0
            backspaceColor: Material.foreground
            onKeyPressed: function(key) { dialog.payment.onKeypadKey(key); }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "processPaymentButton"
            flat: true
            text: qsTrId("process payment")
            DialogButtonBox.buttonRole: Dialog.InvalidRole
            onClicked: dialog.processPayment()
        }
    }
}
