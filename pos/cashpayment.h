#pragma once

// The state of one cash dialog: the total when it opened, the money received as typed or keyed,
// and the line telling what is still to charge or to give back.

#include "app/controls/textcontroller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

class CashPayment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double total READ total WRITE setTotal NOTIFY changed)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY changed)
    Q_PROPERTY(double received READ received NOTIFY changed)
    Q_PROPERTY(double difference READ difference NOTIFY changed)
    Q_PROPERTY(bool toCharge READ toCharge NOTIFY changed)
    // "to charge" or "to be returned" (translation keys); the amount follows in differenceText.
    Q_PROPERTY(QString differenceKey READ differenceKey NOTIFY changed)
    Q_PROPERTY(QString differenceText READ differenceText NOTIFY changed)
    Q_PROPERTY(tolvane::TextController *receivedField READ receivedField CONSTANT)

public:
    explicit CashPayment(QObject *parent = nullptr);

    double total() const { return total_; }
    void setTotal(double total);
    QString currency() const { return currency_; }
    void setCurrency(const QString &currency);
    double received() const { return received_; }
    double difference() const { return total_ - received_; }
    bool toCharge() const;
    QString differenceKey() const;
    // The difference signed, two decimals, then the currency: "-7.50 Dhs".
    QString differenceText() const;
    TextController *receivedField() { return &receivedField_; }

    // The field's text changed: empty counts 0, a text that is not a number changes nothing.
    Q_INVOKABLE void onReceivedChanged(const QString &text);
    // A keypad key edits the field's text: "backspace", "." once, or a digit.
    Q_INVOKABLE void onKeypadKey(const QString &key);

signals:
    void changed();

private:
    double total_ = 0;
    double received_ = 0;
    QString currency_;
    TextController receivedField_;
};

} // namespace tolvane
