#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// Where the main window first opens: the size it asks for where the screen's free area has
// room for it, else as much of that area as there is; centred in the area, never beyond it.
QRect fittedWindowGeometry(const QRect &available, const QSize &wanted);

// The smallest size the window may be given on that screen: the one it asks for, cut down to
// the free area so the window can always be made to fit.
QSize fittedMinimumSize(const QRect &available, const QSize &wanted);

// The root view places its window with this before the window is first shown.
class WindowPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Fits `window` (its current size and minimum size being what it asks for) into the free
    // area of the screen it is on.
    Q_INVOKABLE static void fitToScreen(QWindow *window);
};

} // namespace tolvane
