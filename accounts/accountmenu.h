#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvane {

class Settings;

// The name shown by the account label of the point of sale: the local user's "username", or
// "-----" when nobody has logged in locally.
QString buildAccountUserLabel(Settings &settings);

// The account menu's items ({"value", "text"}): the user's name (does nothing), "connect"
// (Login) and "disconnect" (logout). Texts of the last two are translation keys.
QVariantList buildAccountMenuItems(const QString &userName);

// What the account menu of the point of sale shows and does. Each menu makes its own, so it
// reads the name again each time the point of sale is built (a login or logout rebuilds it).
class AccountMenuState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY userNameChanged)

public:
    // Made by QML: the application's bundle's settings, which must be there.
    explicit AccountMenuState(QObject *parent = nullptr);
    explicit AccountMenuState(Settings &settings, QObject *parent = nullptr);

    QString userName() const { return userName_; }
    QVariantList items() const { return buildAccountMenuItems(userName_); }

    // Reads the name again.
    void reload();
    // "connect" asks for the login dialog, "disconnect" for the logout; anything else does
    // nothing.
    Q_INVOKABLE void onAccountMenuSelected(const QString &value);

signals:
    void userNameChanged();
    void loginDialogRequested();
    void logoutRequested();

private:
    Settings &settings_;
    QString userName_;
};

} // namespace tolvane
