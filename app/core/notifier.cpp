/*
 * Turns messages into signals carrying translated texts, and works out where a snackbar can sit
 * clear of registered items. keepClear and releaseClear maintain those items in clearAreas_ as
 * QPointers, so the list does not own them. One snackbarY maps the visible ones into overlay
 * coordinates and hands the rectangles to the other, which does the arithmetic.
 */
#include "app/core/notifier.h"

#include "app/core/registry.h"

#include <QJSEngine>

#include <algorithm>

namespace tolvane {

Notifier::Notifier(QObject *parent)
    : QObject(parent)
{
}

void Notifier::show(const QString &title, const QString &message)
{
    emit shown(translated(title), translated(message));
}

void Notifier::snackbar(const QString &title, const QString &message, Text text)
{
    // A Fixed message is already finished text and goes out untouched; the title is looked up
    // either way.
    emit shown(translated(title), text == Text::LookedUp ? translated(message) : message);
}

void Notifier::snackbar(const QString &title, const QString &message, Text text, const Style &style)
{
    emit shown(translated(title), text == Text::LookedUp ? translated(message) : message, style.durationMs,
               style.atTop, style.background);
}

void Notifier::dialog(const QString &title, const QString &message, Text text)
{
    emit dialogShown(translated(title), text == Text::LookedUp ? translated(message) : message);
}

void Notifier::keepClear(QQuickItem *item)
{
    if (!item || clearAreas().contains(item))
        return;
    clearAreas_.append(item);
    // By the time destroyed is emitted the item's QPointer is already null, so removing null
    // entries drops it.
    connect(item, &QObject::destroyed, this, [this] {
        clearAreas_.removeAll(QPointer<QQuickItem>());
        emit clearAreasChanged();
    });
    emit clearAreasChanged();
}

void Notifier::releaseClear(QQuickItem *item)
{
    if (clearAreas_.removeAll(item) > 0)
        emit clearAreasChanged();
}

QList<QQuickItem *> Notifier::clearAreas() const
{
    QList<QQuickItem *> items;
    for (const QPointer<QQuickItem> &item : clearAreas_) {
        if (item)
            items.append(item.data());
    }
    return items;
}

qreal Notifier::snackbarY(qreal preferredY, qreal barHeight, qreal margin, QList<QRectF> covered)
{
    // Lowest first: each move up can only meet areas higher than the one passed.
    std::sort(covered.begin(), covered.end(), [](const QRectF &a, const QRectF &b) { return a.bottom() > b.bottom(); });
    qreal y = preferredY;
    for (const QRectF &area : covered) {
        // With a bar height of 40 and a margin of 10, a bar at 500 meeting an area from 480 to 560
        // moves to 430; merely touching edges do not count.
        if (y < area.bottom() && y + barHeight > area.top())
            y = area.top() - margin - barHeight;
    }
    // The top margin wins over the areas: with no room left, the bar may overlap one.
    return y < margin ? margin : y;
}

qreal Notifier::snackbarY(QQuickItem *overlay, qreal x, qreal width, qreal preferredY, qreal barHeight,
                          qreal margin) const
{
    if (!overlay)
        return preferredY;
    QList<QRectF> covered;
    for (QQuickItem *item : clearAreas()) {
        if (!item->isVisible() || item->window() != overlay->window() || item->width() <= 0 || item->height() <= 0)
            continue;
        const QRectF area = overlay->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
        // Only what lies across the bar's width can be covered by it.
        if (area.right() > x && area.left() < x + width)
            covered.append(area);
    }
    return snackbarY(preferredY, barHeight, margin, covered);
}

} // namespace tolvane
