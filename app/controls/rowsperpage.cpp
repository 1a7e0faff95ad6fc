/*
 * Holds one list's rows-per-page count and tells its observers when it changes.
 */
#include "app/controls/rowsperpage.h"

namespace tolvane {

// Setting the current count again answers true but sends no signal. Any positive count is taken,
// not just those in rowsPerPageChoices.
bool RowsPerPage::set(int rows)
{
    if (rows <= 0)
        return false;
    if (rows != value_) {
        value_ = rows;
        emit valueChanged();
    }
    return true;
}

std::unique_ptr<RowsPerPage> newRowsPerPage()
{
    return std::make_unique<RowsPerPage>();
}

const QList<int> &rowsPerPageChoices()
{
    static const QList<int> choices{10, 25, 50};
    return choices;
}

} // namespace tolvane
