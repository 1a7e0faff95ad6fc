/*
 * Supplies the label and entries of the account menu and turns a chosen entry into a signal,
 * leaving the login or logout to whoever listens. The name is cached from the settings at
 * construction and on reload. The entries are rebuilt from that cached name whenever they are
 * read, which is why one signal serves both properties.
 */
#include "accounts/accountmenu.h"

#include "app/core/services.h"
#include "database/settings.h"
#include "app/core/settingskeys.h"

#include <QVariantMap>

namespace tolvane {

QString buildAccountUserLabel(Settings &settings)
{
    return settings.readValue(keys::username).value_or(QStringLiteral("-----"));
}

QVariantList buildAccountMenuItems(const QString &userName)
{
    auto item = [](const QString &value, const QString &text, bool translate) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("text"), text},
                           {QStringLiteral("translate"), translate}};
    };
    // The user's name is marked as not translatable, so that it is shown as typed and not taken
    // for a key.
    return {item(QStringLiteral("none"), userName, false),
            item(QStringLiteral("connect"), QStringLiteral("Login"), true),
            item(QStringLiteral("disconnect"), QStringLiteral("logout"), true)};
}

AccountMenuState::AccountMenuState(QObject *parent)
    : AccountMenuState(registeredServices().need<Settings>(), parent)
{
}

// The settings are kept by reference and must outlive this object.
AccountMenuState::AccountMenuState(Settings &settings, QObject *parent)
    : QObject(parent)
    , settings_(settings)
{
    reload();
}

void AccountMenuState::reload()
{
    const QString name = buildAccountUserLabel(settings_);
    // An unchanged name emits nothing, which spares the bindings on the name and the items.
    if (name == userName_)
        return;
    userName_ = name;
    emit userNameChanged();
}

void AccountMenuState::onAccountMenuSelected(const QString &value)
{
    if (value == QLatin1String("connect"))
        emit loginDialogRequested();
    else if (value == QLatin1String("disconnect"))
        emit logoutRequested();
}

} // namespace tolvane
