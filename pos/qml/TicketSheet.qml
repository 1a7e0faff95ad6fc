import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Core
import Tolvane.Controls
import Tolvane.Pos

// The sheet of a sale's ticket: the image, scrolled when it is taller than the sheet, with a
// share and a print button. The point of sale binds ticketPath and ticketShowing and calls
// afterPaymentConfirmed() when the cashier confirms a payment; a moment later
// (PosTiming.ticketSheetDelay) the sheet opens
// when the setting asks for it and this sale's ticket is there.
Drawer {
    id: sheet
    objectName: "ticketSheet"

    // The ticket file of the last sale; empty while there is none.
    property string ticketPath
    // The "isTicketShowing" setting is "true".
    property bool ticketShowing: true
    // The ticket on show, and the printers it is printed with.
    property string shownPath
    property PrinterController printer: null

    function afterPaymentConfirmed() {
        afterSale.restart()
    }

    // Opens the sheet on the current ticket; nothing when there is no file.
    function showTicketSheet() {
        const printers = Router.controller("PrinterController") as PrinterController
        if (!printers || ticketPath === "" || !printers.ticketExists(ticketPath))
            return false
        printer = printers
        shownPath = ticketPath
        ticketImage.source = ""
        ticketImage.source = printers.ticketUrl(shownPath)
        open()
        return true
    }

    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 0
    height: parent ? parent.height * 0.9 : 0

    Timer {
        id: afterSale
        interval: PosTiming.ticketSheetDelay
        onTriggered: {
            if (sheet.ticketShowing)
                sheet.showTicketSheet()
        }
    }

    contentItem: ColumnLayout {
        id: buildTicketSheet
        spacing: 16

        ScrollView {
            id: scroller
            objectName: "ticketScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            Layout.bottomMargin: 0
            clip: true
            contentWidth: availableWidth
            contentHeight: ticketImage.height

            Image {
                id: ticketImage
                objectName: "ticketImage"
                x: (scroller.availableWidth - width) / 2
                width: Math.min(implicitWidth, scroller.availableWidth)
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                cache: false
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }

        RowLayout {
            id: ticketButtons
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.topMargin: 0
            // A print error's snackbar stays off Share and Print.
            Component.onCompleted: Notifier.keepClear(ticketButtons)
            Item { Layout.fillWidth: true }
            Button {
                objectName: "shareTicketButton"
                highlighted: true
                contentItem: RowLayout {
                    spacing: 8
                    IconGlyph { glyph: Glyphs.share; size: 20; color: "white" }
                    Label { text: qsTrId("share"); color: "white"; font.pixelSize: 16 }
                }
                onClicked: sheet.printer.shareTicket(sheet.shownPath)
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "printTicketButton"
                highlighted: true
                contentItem: RowLayout {
                    spacing: 8
                    IconGlyph { glyph: Glyphs.print; size: 20; color: "white" }
                    Label { text: qsTrId("print"); color: "white"; font.pixelSize: 16 }
                }
                onClicked: sheet.printer.printTicket(sheet.shownPath)
            }
            Item { Layout.fillWidth: true }
        }
    }
}
