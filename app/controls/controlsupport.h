#pragma once

#include <QDate>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// The date picker always reaches at least ten years past today, whatever last date a screen
// asks for (sale and purchase dates are set in advance).
QDate datePickerLastDate(const QDate &requested, const QDate &today);

// Small operations the QML controls need from C++.
class ControlSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Ends the process with exit code 0 (the event loop returns 0).
    Q_INVOKABLE void exitApp() const;
    // Dates cross to QML as "yyyy-MM-dd" so no time zone shifts them by a day.
    Q_INVOKABLE QString datePickerLastDate(const QString &requestedIso) const;
    Q_INVOKABLE QString today() const;
    // A text as a button, menu item, tab or list entry of the toolkit shows it: those take a
    // single "&" for a shortcut mark and drop it ("Fruits & Vegetables" became "Fruits _Vegetables"),
    // so each "&" is doubled.
    Q_INVOKABLE QString literalText(const QString &text) const;
};

} // namespace tolvane
