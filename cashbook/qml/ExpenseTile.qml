import QtQuick

// A row of the expenses list: red, downward arrow.
CashEntryTile {
    badgeColor: "#FFCDD2"
    accent: "#C62828"
    arrow: "\ue5db"   // arrow_downward
}
