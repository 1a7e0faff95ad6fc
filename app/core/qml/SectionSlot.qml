import QtQuick
import QtQuick.Layouts
import Tolvane.Core

// A place of a page where features put their sections (FeatureHost::addSection). Empty, and
// taking no room, when no feature of the build has a section for it.
ColumnLayout {
    id: slot

    required property string place

    spacing: 0
    visible: repeater.count > 0

    Repeater {
        id: repeater
        model: Sections.pages(slot.place)
        delegate: Loader {
            required property string modelData
            Layout.fillWidth: true
            source: modelData
        }
    }
}
