import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tolvane.Controls

// A date picker: a month grid with month steps and a year list. It offers dates from
// firstDate up to lastDate, and always up to at least ten years after today. A tap on a day
// picks it and closes the picker, as OK does for the day shown chosen; datePicked(date) gives
// the day at local midnight; a cancel or a tap outside gives nothing. While it is open it holds
// the keyboard, and the field that opened it is left: keys typed meanwhile reach no field behind
// it, and after it closes the next click chooses where typing goes. Its texts, month and day
// names are those of the application's language (Qt.uiLanguage).
Dialog {
    id: picker

    property date firstDate: new Date(2000, 0, 1)
    property date lastDate: new Date()
    property date initialDate: new Date()
    property date selectedDate: new Date()
    property int shownYear: selectedDate.getFullYear()
    property int shownMonth: selectedDate.getMonth()
    property bool choosingYear: false
    // Names months and days: the locale of the language the texts are shown in.
    readonly property var shownLocale: Qt.locale(Qt.uiLanguage)

    readonly property date effectiveLastDate: {
        const iso = ControlSupport.datePickerLastDate(isoOf(lastDate));
        const parts = iso.split("-");
        return new Date(Number(parts[0]), Number(parts[1]) - 1, Number(parts[2]));
    }
    readonly property var years: {
        const out = [];
        for (let y = firstDate.getFullYear(); y <= effectiveLastDate.getFullYear(); ++y)
            out.push(y);
        return out;
    }

    signal datePicked(date date)

    function isoOf(d) {
        const pad = (n) => (n < 10 ? "0" : "") + n;
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate());
    }
    function dayKey(y, m, d) { return y * 10000 + (m + 1) * 100 + d; }
    function keyOf(date) { return dayKey(date.getFullYear(), date.getMonth(), date.getDate()); }
    function selectable(y, m, d) {
        const k = dayKey(y, m, d);
        return k >= keyOf(firstDate) && k <= keyOf(effectiveLastDate);
    }
    function openAt(date) {
        const d = date ? date : initialDate;
        selectedDate = new Date(d.getFullYear(), d.getMonth(), d.getDate());
        shownYear = selectedDate.getFullYear();
        shownMonth = selectedDate.getMonth();
        choosingYear = false;
        open();
        // The press that opened the picker is still giving its field the focus: take it after.
        Qt.callLater(holdKeyboard);
    }
    function holdKeyboard() {
        if (!visible)
            return;
        const window = parent ? parent.Window.window : null;
        const holder = window ? window.activeFocusItem : null;
        let inside = false;
        for (let item = holder; item && !inside; item = item.parent)
            inside = item === contentItem.parent;
        if (holder && !inside)
            holder.focus = false;
        forceActiveFocus();
    }
    function pickDay(y, m, d) {
        if (!selectable(y, m, d))
            return false;
        selectedDate = new Date(y, m, d);
        return true;
    }
    function showYear(y) {
        shownYear = y;
        choosingYear = false;
    }
    function stepMonth(delta) {
        let m = shownMonth + delta, y = shownYear;
        if (m < 0) { m = 11; --y; }
        if (m > 11) { m = 0; ++y; }
        if (y < firstDate.getFullYear() || y > effectiveLastDate.getFullYear())
            return;
        shownMonth = m;
        shownYear = y;
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    topPadding: 0

    header: Rectangle {
        implicitHeight: 96
        color: picker.Material.primary
        Column {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 6
            Label {
                text: qsTrId("select_date")
                color: "white"
                font.pixelSize: 12
            }
            Label {
                objectName: "selectedDateLabel"
                text: picker.selectedDate.toLocaleDateString(picker.shownLocale, "ddd, MMM d")
                color: "white"
                font.pixelSize: 28
            }
        }
    }

    // The month and the years are made when the picker opens: pages that hold a picker open
    // without its cells.
    contentItem: Loader {
        active: picker.visible
        sourceComponent: Component {
            ColumnLayout {
                spacing: 0
                implicitWidth: 328

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 4
                    ToolButton {
                        objectName: "yearToggle"
                        text: picker.shownLocale.standaloneMonthName(picker.shownMonth, Locale.LongFormat) + " " + picker.shownYear + "  ▾"
                        font.pixelSize: 14
                        font.bold: true
                        onClicked: picker.choosingYear = !picker.choosingYear
                    }
                    Item { Layout.fillWidth: true }
                    ToolButton {
                        visible: !picker.choosingYear
                        contentItem: IconGlyph { glyph: Glyphs.chevronLeft; color: picker.Material.foreground }
                        onClicked: picker.stepMonth(-1)
                    }
                    ToolButton {
                        visible: !picker.choosingYear
                        contentItem: IconGlyph { glyph: Glyphs.chevronRight; color: picker.Material.foreground }
                        onClicked: picker.stepMonth(1)
                    }
                }

                GridView {
                    id: yearGrid
                    objectName: "yearGrid"
                    visible: picker.choosingYear
                    Layout.fillWidth: true
                    Layout.preferredHeight: 288
                    cellWidth: width / 3
                    cellHeight: 52
                    clip: true
                    model: picker.years
                    currentIndex: picker.years.indexOf(picker.shownYear)
                    onVisibleChanged: if (visible) positionViewAtIndex(currentIndex, GridView.Center)
                    delegate: ItemDelegate {
                        id: yearCell
                        required property int modelData
                        width: yearGrid.cellWidth
                        height: yearGrid.cellHeight
                        contentItem: Label {
                            text: yearCell.modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 16
                            color: yearCell.modelData === picker.shownYear ? "white" : picker.Material.foreground
                        }
                        background: Rectangle {
                            anchors.centerIn: parent
                            width: 72
                            height: 36
                            radius: 18
                            color: yearCell.modelData === picker.shownYear ? picker.Material.primary : "transparent"
                        }
                        onClicked: picker.showYear(yearCell.modelData)
                    }
                }

                DayOfWeekRow {
                    objectName: "weekDays"
                    visible: !picker.choosingYear
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    // Qt 6.4's qmllint knows no type "QLocale" for Control.locale.
                    locale: picker.shownLocale // qmllint disable type
                    // One letter a day, the language's own (Arabic's short names all begin alike).
                    delegate: Label {
                        required property string narrowName
                        text: narrowName
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: 12
                        color: picker.Material.hintTextColor
                    }
                }

                MonthGrid {
                    objectName: "monthGrid"
                    visible: !picker.choosingYear
                    Layout.fillWidth: true
                    Layout.preferredHeight: 264
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    month: picker.shownMonth
                    year: picker.shownYear
                    // Qt 6.4's qmllint knows no type "QLocale" for Control.locale.
                    locale: picker.shownLocale // qmllint disable type
                    delegate: AbstractButton {
                        id: dayCell
                        required property int day
                        required property int month
                        required property int year
                        required property bool today
                        readonly property bool inMonth: month === picker.shownMonth
                        readonly property bool chosen: inMonth && picker.keyOf(picker.selectedDate) === picker.dayKey(year, month, day)
                        enabled: inMonth && picker.selectable(year, month, day)
                        opacity: inMonth ? 1 : 0
                        contentItem: Label {
                            text: dayCell.day
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 14
                            color: dayCell.chosen ? "white"
                                 : !dayCell.enabled ? picker.Material.hintTextColor
                                 : dayCell.today ? picker.Material.primary : picker.Material.foreground
                        }
                        background: Rectangle {
                            anchors.centerIn: parent
                            width: 36
                            height: 36
                            radius: 18
                            color: dayCell.chosen ? picker.Material.primary : "transparent"
                            border.width: dayCell.today && !dayCell.chosen ? 1 : 0
                            border.color: picker.Material.primary
                        }
                        onClicked: if (picker.pickDay(year, month, day)) picker.accept()
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "datePickerCancel"
            flat: true
            text: qsTrId("cancel")
            DialogButtonBox.buttonRole: Dialog.RejectRole
        }
        Button {
            objectName: "datePickerOk"
            flat: true
            text: qsTrId("ok")
            DialogButtonBox.buttonRole: Dialog.AcceptRole
        }
    }

    onAccepted: datePicked(new Date(selectedDate.getFullYear(), selectedDate.getMonth(), selectedDate.getDate()))
}
