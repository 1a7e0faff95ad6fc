#pragma once

#include "app/controls/status.h"
#include "app/core/feedback.h"
#include "app/core/router.h"
#include "database/appdatabase.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tolvane {

class TextController;
class Notifier;
class Services;
class Settings;

// What every page's controller shares: its services (taken from the bundle when it is made, so a
// missing one fails then), the load status, the snackbars, and the load that a later one
// supersedes. `changed` asks the page to show the controller's fields afresh.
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
    // The controller registered for another page when there is one; none is made.
    template<class T>
    T *openedController() { return router_.existingController<T>(); }
    // Lets another page's controller go now, not when its route leaves the stack.
    template<class T>
    void releaseController() { router_.releaseController<T>(); }

    // A page's load: the status turns loading, `work` runs on the database's thread (it gets the
    // database and what it captured by value, never the controller) and `done` takes its
    // result, or `failed` its error, back on this thread. Starting another load, dropLoad() or
    // the controller's end drops one still pending: its `done` and `failed` are never called.
    // A search over rows already shown passes keepStatus: the page stays on view meanwhile.
    enum class WhileLoading { showLoading, keepStatus };
    template<class Result>
    void startLoad(std::function<Result(AppDatabase &)> work, std::function<void(Result &)> done,
                   std::function<void(const std::exception &)> failed,
                   WhileLoading shown = WhileLoading::showLoading);
    void dropLoad() { ++loadGeneration_; }
    // A load started and not yet done (nor dropped).
    bool loadPending() const { return pendingLoad_ != 0 && pendingLoad_ == loadGeneration_; }
    // Lets a page's loaded rows go on a worker thread, as its controller goes or loads them
    // again: freeing a long history (a million sales) takes long enough to freeze the window.
    // The values are left empty.
    template<class... Values>
    static void releaseInBackground(Values &...values);

    AppDatabase &db_;
    Settings &settings_;
    Router &router_;
    Notifier &notifier_;
    // Where the snackbars and dialogs go: the notifier, unless the services bring a Feedback of
    // their own (a test's recorder).
    Feedback &feedback_;

private:
    QObject *findController(const char *typeName);
    St status_ = St::none;
    quint64 loadGeneration_ = 0;
    quint64 pendingLoad_ = 0;
};

template<class... Values>
void PageController::releaseInBackground(Values &...values)
{
    QThreadPool::globalInstance()->start([held = std::make_tuple(std::move(values)...)]() mutable {
        // Freed here, on the worker, whoever deletes the task afterwards.
        std::apply([](auto &...value) { (void(std::decay_t<decltype(value)>(std::move(value))), ...); }, held);
    });
}

template<class T>
T *PageController::pageController(const char *typeName)
{
    return qobject_cast<T *>(findController(typeName));
}

template<class Result>
void PageController::startLoad(std::function<Result(AppDatabase &)> work, std::function<void(Result &)> done,
                               std::function<void(const std::exception &)> failed, WhileLoading shown)
{
    const quint64 generation = ++loadGeneration_;
    pendingLoad_ = generation;
    if (shown == WhileLoading::showLoading)
        setStatus(St::loading);
    QPointer<PageController> self(this);
    const auto current = [self, generation] { return self && generation == self->loadGeneration_; };
    db_.request<Result>(
        std::move(work),
        [self, current, done = std::move(done)](Result &result) {
            if (!current())
                return;
            self->pendingLoad_ = 0;
            done(result);
        },
        [self, current, failed = std::move(failed)](const std::exception &error) {
            if (!current())
                return;
            self->pendingLoad_ = 0;
            failed(error);
        });
}

} // namespace tolvane
