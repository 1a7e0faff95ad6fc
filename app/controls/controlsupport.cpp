/*
 * Hands QML a few helpers; the picker's limit is worked out in a free function that takes today as
 * a parameter, so the rule itself reads no clock.
 */
#include "controlsupport.h"

#include <QCoreApplication>

namespace tolvane {

QDate datePickerLastDate(const QDate &requested, const QDate &today)
{
    const QDate floor = today.addYears(10);
    // Unreadable ISO text arrives as an invalid date and gets the floor too: with today
    // 2025-03-01, a request for 2030-01-01 gives 2035-03-01.
    if (!requested.isValid() || requested < floor)
        return floor;
    return requested;
}

void ControlSupport::exitApp() const
{
    QCoreApplication::exit(0);
}

QString ControlSupport::datePickerLastDate(const QString &requestedIso) const
{
    const QDate requested = QDate::fromString(requestedIso, Qt::ISODate);
    return tolvane::datePickerLastDate(requested, QDate::currentDate()).toString(Qt::ISODate);
}

QString ControlSupport::today() const
{
    return QDate::currentDate().toString(Qt::ISODate);
}

QString ControlSupport::literalText(const QString &text) const
{
    QString out = text;
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace tolvane
