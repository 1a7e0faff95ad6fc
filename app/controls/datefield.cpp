/*
 * Keeps a form's date and its text as two separate states: setDate changes only the date, write
 * only the text, and pick is where both move together. A pick arrives as ISO text, is parsed to a
 * day and stored at midnight, with dateChanged sent only when the stored moment differs.
 */
#include "app/controls/datefield.h"

#include "app/controls/controlsupport.h"

#include <QLocale>

#include <algorithm>

namespace tolvane {

namespace {

QDateTime midnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

} // namespace

DateField::DateField(QObject *parent)
    : TextController(parent)
    , date_(QDateTime::currentDateTime())
{
}

void DateField::setDate(const QDateTime &date)
{
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged();
}

void DateField::write(const QDateTime &date)
{
    write(date.date());
}

void DateField::write(const QDate &date)
{
    // Digits only: the same in every locale; en-US as every stored and shown date.
    setText(QLocale(QLocale::English, QLocale::UnitedStates).toString(date, pattern));
}

QDate DateField::pickerStart() const
{
    const QDate last = datePickerLastDate(lastDate(), QDate::currentDate());
    // A date outside the range opens at the nearer end: 1998-05-04 opens at 2000-01-01. Clamping
    // needs first <= last, which the ten-year floor on the last date provides.
    return std::clamp(date_.date(), firstDate(), last);
}

void DateField::openPicker()
{
    emit pickerRequested(midnight(pickerStart()), midnight(firstDate()), midnight(lastDate()));
}

bool DateField::pick(const QString &isoDate)
{
    return pick(QDate::fromString(isoDate, Qt::ISODate));
}

bool DateField::pick(const QDate &day)
{
    if (!day.isValid())
        return false;
    // The date goes first, so a handler of dateChanged still reads the old text.
    setDate(midnight(day));
    write(day);
    return true;
}

} // namespace tolvane
