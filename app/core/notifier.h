#pragma once

#include "app/core/apptranslations.h"
#include "app/core/feedback.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tolvane {

// The snackbar service: screens report outcomes here and the root view shows them.
// Title and message are translation keys (or texts already composed); both are looked up when
// shown, and a text the table lacks shows as itself.
class Notifier : public QObject, public Feedback
{
    Q_OBJECT
    // The controls a snackbar must not cover (the totals and payment buttons, a sheet's
    // buttons): pages name them with keepClear while they live.
    Q_PROPERTY(QList<QQuickItem *> clearAreas READ clearAreas NOTIFY clearAreasChanged)

public:
    explicit Notifier(QObject *parent = nullptr);

    Q_INVOKABLE void show(const QString &title, const QString &message);
    Q_INVOKABLE void error(const QString &message) { show(QStringLiteral("Error"), message); }
    Q_INVOKABLE void success(const QString &message) { show(QStringLiteral("Success"), message); }
    Q_INVOKABLE void info(const QString &message) { show(QStringLiteral("Info"), message); }

    // Kept until released or destroyed; only the visible ones count when a snackbar is placed.
    Q_INVOKABLE void keepClear(QQuickItem *item);
    Q_INVOKABLE void releaseClear(QQuickItem *item);
    QList<QQuickItem *> clearAreas() const;
    // Where a snackbar `barHeight` high goes in an overlay `areaHeight` high: `preferredY`
    // unless it would cover one of `covered` (rectangles in the overlay's terms, across the
    // bar's width), else just above the highest one it meets, else at the top edge `margin`.
    static qreal snackbarY(qreal preferredY, qreal barHeight, qreal margin, QList<QRectF> covered);
    // The same for the bar `bar` over the clear areas shown in its window now.
    Q_INVOKABLE qreal snackbarY(QQuickItem *overlay, qreal x, qreal width, qreal preferredY, qreal barHeight,
                                qreal margin) const;

    // Feedback of the database maintenance: the title is always looked up.
    void snackbar(const QString &title, const QString &message, Text text) override;
    void snackbar(const QString &title, const QString &message, Text text, const Style &style) override;
    void dialog(const QString &title, const QString &message, Text text) override;

signals:
    // Already translated.
    void shown(const QString &title, const QString &message, int durationMs = 3000, bool atTop = false,
               const QString &background = {});
    void dialogShown(const QString &title, const QString &message);
    void clearAreasChanged();

private:
    QList<QPointer<QQuickItem>> clearAreas_;
};

} // namespace tolvane
