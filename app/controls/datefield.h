#pragma once

#include "app/controls/textcontroller.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

// A form's date field: its text ("dd-MM-yyyy", as typed or written), its date (the day picked
// last, or the moment the form took) and the days the picker offers. The page asks for the
// picker with openPicker(); the field answers with pickerRequested and the page opens the
// picker on `initial` within `first`..`last`. The picked day comes back through pick() as
// "yyyy-MM-dd", so no time zone moves it.
class DateField : public tolvane::TextController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by a form controller")
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    // "yyyy-MM-dd" of the date.
    Q_PROPERTY(QString isoDate READ isoDate NOTIFY dateChanged)

public:
    static inline const QString pattern = QStringLiteral("dd-MM-yyyy");
    // The days every date picker offers; the last is never before ten years after today.
    static QDate firstDate() { return QDate(2000, 1, 1); }
    static QDate lastDate() { return QDate(2030, 1, 1); }

    explicit DateField(QObject *parent = nullptr);

    QDateTime date() const { return date_; }
    QString isoDate() const { return date_.date().toString(Qt::ISODate); }
    // The date alone; the text stays.
    void setDate(const QDateTime &date);
    // `date` as the text, in the pattern; the date stays.
    void write(const QDateTime &date);
    void write(const QDate &date);

    // The day the picker opens on: the date, kept within the days it offers.
    QDate pickerStart() const;
    Q_INVOKABLE void openPicker();
    // A picked day: at midnight it becomes the date, and the text. False (nothing changes) for
    // no valid day.
    Q_INVOKABLE bool pick(const QString &isoDate);
    bool pick(const QDate &day);

signals:
    void dateChanged();
    void pickerRequested(const QDateTime &initial, const QDateTime &first, const QDateTime &last);

private:
    QDateTime date_;
};

} // namespace tolvane
