import QtQuick
import Tolvane.Core
import Tolvane.Controls

// A row of the expenses list: red, downward arrow.
CashEntryTile {
    badgeColor: ThemeController.expenseBadge
    accent: ThemeController.expense
    arrow: Glyphs.arrowDownward
}
