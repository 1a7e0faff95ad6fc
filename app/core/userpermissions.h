#pragma once

#include "app/core/appdrawer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tolvane {

class AppDatabase;
class Settings;

// The signed-in user's permissions, kept in memory for the route gate and the drawer, so that
// neither reads the database on the UI thread. They are read as a request (read()) when a session
// starts or ends (a sign-in, a sign-up, a local login or logout, a start with a kept session),
// and again whenever a write changes the "user_permissions" or "users" table.
class UserPermissions : public QObject
{
    Q_OBJECT

public:
    UserPermissions(Settings &settings, AppDatabase &database, QObject *parent = nullptr);

    // Reads the stored "role_id" and asks for that user's rows; `then` runs once the answer is
    // in, whatever it is. Of two reads the later one answers. While the user is another than
    // the one kept, nothing counts as read: the gate lets only the open routes through.
    void read(std::function<void()> then = {});

    // An answer for the stored user is in.
    bool isRead() const { return read_; }
    // The stored "role_id" text ("0" when absent).
    QString roleId() const { return roleId_; }
    // The drawer's tiles by what is kept: home alone until read, or when the rows could not be
    // read (even for the owner).
    std::vector<DrawerTile> tiles() const;
    // Whether the user may open `route`, by the drawer's rule: an open route always; any other
    // only once read, and not when the rows could not be read.
    bool mayOpen(const QString &route) const;

signals:
    void changed();

private:
    void take(const QStringList &allowed, bool readable);

    Settings &settings_;
    AppDatabase &db_;
    QString roleId_;
    QStringList allowed_;
    bool readable_ = false;
    bool read_ = false;
    quint64 generation_ = 0;
    std::vector<std::function<void()>> waiting_;
};

} // namespace tolvane
