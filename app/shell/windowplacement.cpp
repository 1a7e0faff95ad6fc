/*
 * Sizes and centres a window within its screen's free area less the window's frame, using two
 * functions that work on plain rectangles and sizes.
 */
#include "app/shell/windowplacement.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace tolvane {

QRect fittedWindowGeometry(const QRect &available, const QSize &wanted)
{
    // The clamps below need an upper bound of at least 1, which an invalid area cannot give.
    if (!available.isValid())
        return QRect(QPoint(0, 0), wanted);
    const QSize size(std::clamp(wanted.width(), 1, available.width()),
                     std::clamp(wanted.height(), 1, available.height()));
    // A 1200x800 window in a 1920x1040 area at 0,0 lands at 360,120.
    return QRect(available.left() + (available.width() - size.width()) / 2,
                 available.top() + (available.height() - size.height()) / 2, size.width(), size.height());
}

QSize fittedMinimumSize(const QRect &available, const QSize &wanted)
{
    if (!available.isValid())
        return wanted;
    return wanted.boundedTo(available.size());
}

void WindowPlacement::fitToScreen(QWindow *window)
{
    if (!window || !window->screen())
        return;
    // The frame, where the platform knows it already, takes its part of the area too.
    const QRect available = window->screen()->availableGeometry() - window->frameMargins();
    // Set first, so a minimum larger than the area is gone before the geometry is applied.
    window->setMinimumSize(fittedMinimumSize(available, window->minimumSize()));
    window->setGeometry(fittedWindowGeometry(available, window->size()));
}

} // namespace tolvane
