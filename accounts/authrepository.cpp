/*
 * Sends each account request as a form to its own endpoint file and turns reply values into text.
 * The public operations all go through post, which gets the address from the client and moves the
 * callback on, so the result goes straight to the caller. replyValueText needs no repository and
 * serves the controllers that store or show reply fields.
 */
#include "accounts/authrepository.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tolvane {

void AuthRepository::post(const QString &file, const FormFields &fields, Done done)
{
    client_.postForm(client_.endpointUrl(file), fields, std::move(done));
}

void AuthRepository::fetchSalesReps(Done done) { post(salesRepsFile, {}, std::move(done)); }
void AuthRepository::requestVerificationCode(const FormFields &f, Done done) { post(requestCodeFile, f, std::move(done)); }
void AuthRepository::checkVerificationCode(const FormFields &f, Done done) { post(checkCodeFile, f, std::move(done)); }
void AuthRepository::login(const FormFields &f, Done done) { post(loginFile, f, std::move(done)); }
void AuthRepository::resetPassword(const FormFields &f, Done done) { post(resetPasswordFile, f, std::move(done)); }
void AuthRepository::signUp(const FormFields &f, Done done) { post(signUpFile, f, std::move(done)); }

QString replyValueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // 5.0 becomes "5". The bound stays below 2^53 (about 9.007e15), so the cast to qint64 is
        // exact.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        // 17 digits read back as the same double: 0.1 becomes "0.10000000000000001".
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A JSON null gives the word "null", a missing key an empty string.
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

} // namespace tolvane
