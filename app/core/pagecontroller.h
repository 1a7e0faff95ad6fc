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
// missing one fails then), the load status, the snackbars, the load that a later one
// supersedes, the write under way, and the reload when a write changed the page's tables.
// `changed` asks the page to show the controller's fields afresh.
class PageController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int status READ statusValue NOTIFY statusChanged)
    Q_PROPERTY(bool writing READ writing NOTIFY writingChanged)

public:
    explicit PageController(const Services &services, QObject *parent = nullptr);

    St status() const { return status_; }
    int statusValue() const { return int(status_); }
    // A write started and not yet done: the form stays as it is and another write is ignored.
    bool writing() const { return writing_; }

signals:
    void statusChanged();
    void writingChanged();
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
    // A write: `work` runs on the database's thread as a request, after every one made before
    // it, so a load started later sees what it wrote. Until its answer is taken `writing` is true and
    // another startWrite is refused (false): a second press does nothing. `done` takes its
    // result back on this thread; a failure goes to `failed`, or, without one, to a snackbar
    // titled "Error" with the database's message; the form is left as it is either way. Neither
    // is called once the controller is gone (the write itself still happens, and the pages that
    // show its tables reload).
    template<class Result>
    bool startWrite(std::function<Result(AppDatabase &)> work, std::function<void(Result &)> done,
                    std::function<void(const std::exception &)> failed = {});
    // The page's rows come from `tables` (SQL names, "products"): `reload` runs whenever a write
    // changed one of them. The router releases a route's controllers with its page, so only an
    // open page reloads.
    void reloadOn(const QStringList &tables, std::function<void()> reload);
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
    void setWriting(bool writing);
    St status_ = St::none;
    bool writing_ = false;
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

template<class Result>
bool PageController::startWrite(std::function<Result(AppDatabase &)> work, std::function<void(Result &)> done,
                                std::function<void(const std::exception &)> failed)
{
    if (writing_)
        return false;
    setWriting(true);
    QPointer<PageController> self(this);
    db_.request<Result>(
        std::move(work),
        [self, done = std::move(done)](Result &result) {
            if (!self)
                return;
            // Still writing while its answer is taken: a press handled meanwhile stays ignored.
            done(result);
            if (self)
                self->setWriting(false);
        },
        [self, failed = std::move(failed)](const std::exception &error) {
            if (!self)
                return;
            if (failed)
                failed(error);
            else
                self->showError(error);
            if (self)
                self->setWriting(false);
        });
    return true;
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
