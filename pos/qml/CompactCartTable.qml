import QtQuick
import Tolvane.Pos

// The cart of the narrow layout: no image column, smaller headers, prices and totals on the
// right, the price without a border.
CartTable {
    compact: true
}
