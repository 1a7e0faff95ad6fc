import QtQuick

// A row of the incomes list: green, upward arrow.
CashEntryTile {
    badgeColor: "#C8E6C9"
    accent: "#1B5E20"
    arrow: "\ue5d8"   // arrow_upward
}
