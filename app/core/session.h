#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace tolvane {

class CredentialStore;
class DeviceInfoSource;
class Router;
class Settings;

// The shared handle on the platform's credential store that holds the session token; made at
// first use and kept for the process. A test may put its own store in first.
CredentialStore &tokenSecureStorage();
void setTokenSecureStorage(CredentialStore *store);

// The entry "jwt" of the credential store; nothing when it is missing. A store failure
// (CredentialStoreError) reaches the caller.
std::optional<QString> readSessionToken();
std::optional<QString> readSessionToken(CredentialStore &store);

// The "exp" claim of a JSON Web Token as a local date-time; nothing for a token that is not
// three dot-separated parts, a payload that is not base64url UTF-8 JSON object, or an "exp"
// that is missing or not a JSON integer. Never throws.
std::optional<QDateTime> decodeTokenExpiry(const QString &token);

// True when the owner's web session is really open: "is_logged_in" is "true" and the stored
// token's expiry lies after `now`. Any failure to find out counts as closed.
bool isSessionOpen(Settings &settings,
                   const std::function<std::optional<QString>()> &readToken,
                   const QDateTime &now);

// Web sign-out: stores "is_logged_in" = "false" and opens "/login" on an empty stack, even when
// the write fails. Leaves the token where it is.
void signOut(Settings &settings, Router &router);

// The device identifier sent to the web service: the computer name, "Unknown Windows Device"
// when the platform has none, "Error: Failed to get platform version" when it fails.
QString getDeviceId(DeviceInfoSource &source);
QString getDeviceId();
extern const QString deviceIdPlatformError;

} // namespace tolvane
