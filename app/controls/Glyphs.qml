pragma Singleton
import QtQml

// Code points of the installed Material Icons font, by meaning.
QtObject {
    readonly property string arrowDropDown: "\ue5c5"
    readonly property string backspace: "\ue14a"
    readonly property string pictureAsPdf: "\ue415"
    readonly property string search: "\ue8b6"
    readonly property string clear: "\ue14c"
    readonly property string textFields: "\ue262"
    readonly property string chevronLeft: "\ue5cb"
    readonly property string chevronRight: "\ue5cc"
    readonly property string firstPage: "\ue5dc"
    readonly property string lastPage: "\ue5dd"
    readonly property string calendar: "\ue916"
    readonly property string edit: "\ue3c9"
}
