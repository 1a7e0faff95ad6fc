/*
 * Keeps the amount received in step with its text field and derives from it what is still to
 * charge or to give back. Keypad keys and typing both end in the field's text signal, which parses
 * the text and announces the change. The difference is worked out on each request from total and
 * received, so it needs no update of its own.
 */
#include "pos/cashpayment.h"

#include "app/core/moneytext.h"

#include <cmath>

namespace tolvane {

CashPayment::CashPayment(QObject *parent)
    : QObject(parent)
{
    // Typed text and keyed text take the same road.
    connect(&receivedField_, &TextController::textChanged, this,
            [this] { onReceivedChanged(receivedField_.text()); });
}

void CashPayment::setTotal(double total)
{
    if (total == total_)
        return;
    total_ = total;
    emit changed();
}

void CashPayment::setCurrency(const QString &currency)
{
    if (currency == currency_)
        return;
    currency_ = currency;
    emit changed();
}

bool CashPayment::toCharge() const
{
    // With a total of 42.5 and 50 received the difference is -7.5, to be returned; exactly 0
    // counts there too. NaN fails every comparison, so it is named here.
    const double d = difference();
    return d > 0 || std::isnan(d);
}

QString CashPayment::differenceKey() const
{
    return toCharge() ? QStringLiteral("to charge") : QStringLiteral("to be returned");
}

QString CashPayment::differenceText() const
{
    return fixed2(difference()) + QLatin1Char(' ') + currency_;
}

void CashPayment::onReceivedChanged(const QString &text)
{
    if (text.isEmpty()) {
        received_ = 0;
    } else {
        const std::optional<double> value = parseDecimal(text);
        if (!value)
            return;
        received_ = *value;
    }
    emit changed();
}

void CashPayment::onKeypadKey(const QString &key)
{
    QString text = receivedField_.text();
    if (key == QStringLiteral("backspace")) {
        if (text.isEmpty())
            return;
        text.chop(1);
    } else if (key == QStringLiteral(".")) {
        if (text.contains(QLatin1Char('.')))
            return;
        text += key;
    } else {
        text += key;
    }
    receivedField_.setText(text);   // onReceivedChanged follows through the field
}

} // namespace tolvane
