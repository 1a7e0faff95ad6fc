import QtQuick
import Tolvane.Core
import Tolvane.Controls

// A row of the incomes list: green, upward arrow.
CashEntryTile {
    badgeColor: ThemeController.incomeBadge
    accent: "#1B5E20"
    arrow: Glyphs.arrowUpward
}
