import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A centred bold heading; titleKey is a translation key.
Label {
    property string titleKey
    text: titleKey === "" ? "" : qsTrId(titleKey)
    horizontalAlignment: Text.AlignHCenter
    font.pixelSize: 16
    font.bold: true
    color: Material.primary
    padding: 8
}
