import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Controls

// The outlined text box the shared fields are built on: a border with rounded corners, a
// label that always floats on the top border, optional glyphs at either end.
TextField {
    id: field

    property TextController controller: TextController {}
    property string floatingLabel
    property color floatingLabelColor: Material.foreground
    property int floatingLabelWeight: Font.Normal
    property real cornerRadius: 10
    property color borderColor: Material.theme === Material.Dark ? Material.foreground : "black"
    property real borderWidth: 1
    property string leadingGlyph
    property color leadingColor: Material.primary
    property string trailingGlyph
    property color trailingColor: Material.foreground
    property int trailingSize: 16
    property bool trailingInteractive: true
    property real padH: 10
    property real padV: 10
    readonly property real labelSpace: floatingLabel === "" ? 0 : labelItem.implicitHeight / 2
    // Right to left (Arabic, Urdu): label, glyphs and paddings change sides.
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property real leadingSpace: leadingGlyph !== "" ? leadingIcon.width + 6 : 0
    readonly property real trailingSpace: trailingGlyph !== "" ? trailingButton.width + 4 : 0

    signal trailingClicked()

    text: controller ? controller.text : ""
    onTextChanged: if (controller && controller.text !== text) controller.text = text

    font.pixelSize: 16
    color: Material.foreground
    topInset: labelSpace
    topPadding: labelSpace + padV
    bottomPadding: padV
    leftPadding: padH + (rtl ? trailingSpace : leadingSpace)
    rightPadding: padH + (rtl ? leadingSpace : trailingSpace)
    verticalAlignment: TextInput.AlignVCenter
    placeholderTextColor: Material.hintTextColor

    background: Rectangle {
        implicitWidth: 200
        radius: field.cornerRadius
        color: "transparent"
        border.width: field.borderWidth
        border.color: field.borderColor
    }

    Label {
        id: labelItem
        visible: field.floatingLabel !== ""
        text: field.floatingLabel
        x: field.rtl ? field.width - field.cornerRadius - width : field.cornerRadius
        y: 0
        leftPadding: 4
        rightPadding: 4
        font.pixelSize: 16
        font.weight: field.floatingLabelWeight
        color: field.floatingLabelColor
        background: Rectangle { color: field.Material.backgroundColor }
    }

    IconGlyph {
        id: leadingIcon
        visible: field.leadingGlyph !== ""
        glyph: field.leadingGlyph
        size: 20
        color: field.leadingColor
        x: field.rtl ? field.width - field.padH - width : field.padH
        y: field.topInset + (field.height - field.topInset - height) / 2
    }

    AbstractButton {
        id: trailingButton
        objectName: "trailingButton"
        visible: field.trailingGlyph !== ""
        enabled: field.trailingInteractive
        focusPolicy: Qt.NoFocus
        width: field.trailingSize + 8
        height: width
        x: field.rtl ? field.padH : field.width - field.padH - width
        y: field.topInset + (field.height - field.topInset - height) / 2
        contentItem: IconGlyph {
            glyph: field.trailingGlyph
            size: field.trailingSize
            color: field.trailingColor
        }
        onClicked: field.trailingClicked()
    }
}
