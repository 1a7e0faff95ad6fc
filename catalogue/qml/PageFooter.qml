import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// "1–10 of 57" and the page buttons of a paged table; the rows-per-page choice when offered.
RowLayout {
    id: footer

    property PagedTableModel pager
    property var choices: []
    signal rowsPerPageChosen(int count)

    spacing: 4
    Item { Layout.fillWidth: true }
    Label {
        visible: footer.choices.length > 0
        text: "Rows per page:"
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
        enabled: footer.pager && footer.pager.page > 0
        contentItem: IconGlyph { glyph: Glyphs.chevronLeft; color: parent.enabled ? Material.foreground : Material.hintTextColor }
        onClicked: footer.pager.previousPage()
    }
    ToolButton {
        objectName: "nextPageButton"
        enabled: footer.pager && footer.pager.page < footer.pager.pageCount - 1
        contentItem: IconGlyph { glyph: Glyphs.chevronRight; color: parent.enabled ? Material.foreground : Material.hintTextColor }
        onClicked: footer.pager.nextPage()
    }
}
