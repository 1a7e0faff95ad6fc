/*
 * Tells whether the stored web session still counts, and closes it. isSessionOpen checks the
 * logged-in flag first, then fetches the token, decodes its expiry and compares that with the
 * given time. The credential store comes from a process-wide slot, where one set through
 * setTokenSecureStorage goes before the system's own.
 */
#include "app/core/session.h"

#include "app/core/router.h"
#include "database/settings.h"
#include "app/core/settingskeys.h"
#include "database/values.h"
#include "platform/computername.h"
#include "platform/credentialstore.h"

#include <QByteArray>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <memory>

namespace tolvane {

namespace {

std::unique_ptr<CredentialStore> &ownedStore()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}

CredentialStore *&injectedStore()
{
    static CredentialStore *store = nullptr;
    return store;
}

} // namespace

CredentialStore &tokenSecureStorage()
{
    if (CredentialStore *store = injectedStore())
        return *store;
    // The system store is made only when no other store is set, so a test that sets its own first
    // never touches the platform's.
    if (!ownedStore())
        ownedStore() = makeSystemCredentialStore();
    return *ownedStore();
}

void setTokenSecureStorage(CredentialStore *store)
{
    // The pointer is not owned, so the store must outlive its use here. Passing nullptr goes back
    // to the system store.
    injectedStore() = store;
}

std::optional<QString> readSessionToken()
{
    return readSessionToken(tokenSecureStorage());
}

std::optional<QString> readSessionToken(CredentialStore &store)
{
    return store.read(credentialEntries::jwt);
}

std::optional<QDateTime> decodeTokenExpiry(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;

    QByteArray payload = parts.at(1).toLatin1();
    if (parts.at(1).size() != payload.size())
        return std::nullopt;
    // Tokens drop the base64 padding, so it is put back up to a multiple of four: 10 characters
    // get two "=" and become 12.
    while (payload.size() % 4 != 0)
        payload.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*decoded);
    if (utf8.hasError())
        return std::nullopt;

    // nlohmann keeps the number's written form: 1.0 stays a real number, which is refused.
    const nlohmann::json json = nlohmann::json::parse(text.toStdString(), nullptr, false);
    // With exceptions switched off in the parse call, malformed text arrives as a discarded value.
    // An empty payload ends here too.
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const auto exp = json.find("exp");
    if (exp == json.end() || !exp->is_number_integer())
        return std::nullopt;

    // Seconds as the database reads a date-time: beyond its years the token cannot be read.
    if (exp->is_number_unsigned() && exp->get<std::uint64_t>() > std::uint64_t(values::latestSeconds))
        return std::nullopt;
    // The test above has already refused unsigned values that are too large, which a signed read
    // could turn negative.
    const std::optional<QDateTime> instant = values::localTimeOfSeconds(exp->get<std::int64_t>());
    if (!instant || !instant->isValid())
        return std::nullopt;
    return instant;
}

void signOut(Settings &settings, Router &router)
{
    settings.writeValue(keys::isLoggedIn, QStringLiteral("false"));
    router.clearAndOpen(QStringLiteral("/login"));
}

} // namespace tolvane

namespace tolvane {

bool isSessionOpen(Settings &settings,
                   const std::function<std::optional<QString>()> &readToken,
                   const QDateTime &now)
{
    try {
        // A missing flag or any other spelling counts as closed, and the token is then not read at
        // all.
        if (settings.readValue(keys::isLoggedIn) != QStringLiteral("true"))
            return false;
        const std::optional<QString> token = readToken();
        if (!token)
            return false;
        const std::optional<QDateTime> expiry = decodeTokenExpiry(*token);
        // The comparison is strict: a token that expires exactly at `now` is closed.
        return expiry && *expiry > now;
    } catch (const std::exception &) {
        return false;
    }
}

const QString deviceIdPlatformError = QStringLiteral("Error: Failed to get platform version");

QString getDeviceId(DeviceInfoSource &source)
{
    try {
        const QVariantMap info = source.deviceInfo();
        const auto name = info.constFind(QStringLiteral("computerName"));
        // Only a missing or null entry gets the fallback; an empty name is returned as it is.
        if (name == info.constEnd() || name->isNull())
            return QStringLiteral("Unknown Windows Device");
        return name->toString();
    } catch (const DeviceInfoError &) {
        return deviceIdPlatformError;
    }
}

QString getDeviceId()
{
    const auto source = makeSystemDeviceInfoSource();
    return getDeviceId(*source);
}

} // namespace tolvane
