import QtQuick
import QtQuick.Controls
import Tolvane.App

// The navigation stack: mirrors the router's operations, without transitions, so the stack
// and the router never disagree.
StackView {
    id: stack

    Connections {
        target: Router
        function onPushRequested(page, properties) {
            stack.push(page, properties, StackView.Immediate)
        }
        function onReplaceRequested(page, properties) {
            stack.replace(page, properties, StackView.Immediate)
        }
        function onClearRequested() {
            stack.clear(StackView.Immediate)
        }
        function onPopRequested() {
            stack.pop(StackView.Immediate)
        }
    }
}
