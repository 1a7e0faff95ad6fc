#pragma once

#include "app/controls/status.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>

namespace tolvane {

class AppDatabase;
class TextController;
class Notifier;
class Router;
class Services;
class Settings;

// What the controllers of these screens share: their services, the load status and the
// snackbars. `changed` asks the page to show the controller's fields afresh.
class PageController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int status READ statusValue NOTIFY statusChanged)

public:
    explicit PageController(const Services &services, QObject *parent = nullptr);

    St status() const { return status_; }
    int statusValue() const { return int(status_); }

signals:
    void statusChanged();
    void changed();

protected:
    void setStatus(St status);
    // The settings key "roleid" as a whole number; "0" when absent, 0 when it is no number.
    qint64 readRoleId(QString *text = nullptr) const;
    // A snackbar titled "Error" with a text shown as it is (a database's message).
    void showError(const QString &message);
    void showError(const std::exception &error);
    // A snackbar of fixed texts.
    void showFixed(const QString &title, const QString &message);
    // A snackbar whose message is a translation key.
    void showKey(const QString &title, const QString &key);
    // A picker's message (`error`) goes, and the page is told, once `value` holds an entry.
    void clearWhenFilled(TextController &value, QString &error);
    // The controller registered for another page (made when there is none), for a reload.
    template<class T>
    T *pageController(const char *typeName);

    AppDatabase &db_;
    Settings &settings_;
    Router &router_;
    Notifier &notifier_;

private:
    QObject *findController(const char *typeName);
    St status_ = St::none;
};

template<class T>
T *PageController::pageController(const char *typeName)
{
    return qobject_cast<T *>(findController(typeName));
}

} // namespace tolvane
