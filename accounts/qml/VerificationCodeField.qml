import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tolvane.Accounts

// Five one-character boxes for the e-mailed code; the logic lives in VerificationCode.
Row {
    id: root

    property font boxFont: Qt.font({ pixelSize: 18 })
    property color textColor: "black"
    readonly property VerificationCode code: VerificationCode {
        onCompleted: (value) => root.completed(value)
    }

    signal completed(string code)

    spacing: 8

    Repeater {
        id: boxes
        model: 5

        TextField {
            id: box
            required property int index
            objectName: "codeBox" + index
            width: 50
            height: 56
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            font: root.boxFont
            color: root.textColor
            inputMethodHints: Qt.ImhDigitsOnly
            text: root.code.boxes[index]
            focus: root.code.focusIndex === index
            background: Rectangle {
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: box.activeFocus ? "#5C6BC0" : "#D0D0D0"
            }
            onTextEdited: root.code.boxEdited(index, text)
            onActiveFocusChanged: if (activeFocus) root.code.focusBox(index)

            Connections {
                target: root.code
                function onFocusIndexChanged() {
                    if (root.code.focusIndex === box.index)
                        box.forceActiveFocus()
                    else if (root.code.focusIndex === -1 && box.activeFocus)
                        box.focus = false
                }
                function onBoxesChanged() {
                    // Keep the box showing its own character after an edit that spread a paste.
                    if (box.text !== root.code.boxes[box.index])
                        box.text = root.code.boxes[box.index]
                }
            }
        }
    }
}
