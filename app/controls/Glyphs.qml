pragma Singleton
import QtQml

// Code points of the Material Icons font shipped in assets/fonts, by meaning.
QtObject {
    readonly property string add: "\ue145"
    readonly property string arrowBack: "\ue5c4"
    readonly property string arrowDropDown: "\ue5c5"
    readonly property string menu: "\ue5d2"
    readonly property string backspace: "\ue14a"
    readonly property string category: "\ue574"
    readonly property string pictureAsPdf: "\ue415"
    readonly property string remove: "\ue872"
    readonly property string lock: "\ue897"
    readonly property string search: "\ue8b6"
    readonly property string clear: "\ue14c"
    readonly property string textFields: "\ue262"
    readonly property string chevronLeft: "\ue5cb"
    readonly property string chevronRight: "\ue5cc"
    readonly property string firstPage: "\ue5dc"
    readonly property string lastPage: "\ue5dd"
    readonly property string calendar: "\ue916"
    readonly property string edit: "\ue3c9"
    readonly property string uploadFile: "\ue9fc"
}
