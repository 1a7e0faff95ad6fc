import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// The footer of a paged table: the rows-per-page choice when offered, "1–10 of 57" and the page
// buttons. endRoom keeps the footer's end free for a floating button (FloatingButton.room): the
// footer grows to the button's height and its buttons stay beside it, never under it.
RowLayout {
    id: footer

    property PagedTableModel pager
    property var choices: []
    property real endRoom: 0
    signal rowsPerPageChosen(int count)

    spacing: 4
    Layout.preferredHeight: Math.max(56, endRoom)

    Item { Layout.fillWidth: true }
    Label {
        visible: footer.choices.length > 0
        text: qsTrId("rows_per_page")
        font.pixelSize: 13
        color: Material.hintTextColor
    }
    ComboBox {
        objectName: "rowsPerPageChooser"
        visible: footer.choices.length > 0
        flat: true
        model: footer.choices
        Layout.preferredWidth: 84
        currentIndex: footer.pager ? Math.max(0, footer.choices.indexOf(footer.pager.rowsPerPage)) : 0
        onActivated: (index) => footer.rowsPerPageChosen(footer.choices[index])
    }
    Label {
        objectName: "rangeLabel"
        text: footer.pager ? footer.pager.rangeText : ""
        font.pixelSize: 13
        Layout.leftMargin: 12
        Layout.rightMargin: 12
    }
    ToolButton {
        objectName: "previousPageButton"
        enabled: footer.pager !== null && footer.pager.page > 0
        contentItem: IconGlyph {
            glyph: Glyphs.chevronLeft
            color: parent.enabled ? footer.Material.foreground : footer.Material.hintTextColor
            // The arrow points back, towards the start of the line.
            transform: Scale { origin.x: 12; xScale: footer.LayoutMirroring.enabled ? -1 : 1 }
        }
        onClicked: footer.pager.previousPage()
    }
    ToolButton {
        objectName: "nextPageButton"
        enabled: footer.pager !== null && footer.pager.page < footer.pager.pageCount - 1
        contentItem: IconGlyph {
            glyph: Glyphs.chevronRight
            color: parent.enabled ? footer.Material.foreground : footer.Material.hintTextColor
            transform: Scale { origin.x: 12; xScale: footer.LayoutMirroring.enabled ? -1 : 1 }
        }
        onClicked: footer.pager.nextPage()
    }
    // The floating button's place.
    Item {
        objectName: "floatingButtonRoom"
        visible: footer.endRoom > 0
        Layout.preferredWidth: footer.endRoom
    }
}
