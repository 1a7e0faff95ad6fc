/*
 * Runs posted requests one after another on a thread of its own. post() queues under the mutex and
 * wakes run(), which takes the front request, runs it with the mutex released and then signals
 * waitUntilIdle(). Once the destructor has set stopping_, the loop ends and further posts are
 * ignored.
 */
#include "database/databasethread.h"

#include <QDebug>

#include <exception>

namespace tolvane {

DatabaseThread::DatabaseThread()
    : thread_([this] { run(); })
{
}

DatabaseThread::~DatabaseThread()
{
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard held(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    thread_.join();
    // The dropped requests go here, on the thread that owns what they captured.
}

void DatabaseThread::post(std::function<void()> request)
{
    {
        const std::lock_guard held(mutex_);
        if (stopping_)
            return;
        queue_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void DatabaseThread::waitUntilIdle()
{
    // A request waiting here would wait for itself: running_ stays true until it returns.
    if (isCurrentThread())
        return;
    std::unique_lock held(mutex_);
    idle_.wait(held, [this] { return (queue_.empty() && !running_) || stopping_; });
}

void DatabaseThread::run()
{
    for (;;) {
        std::function<void()> request;
        {
            std::unique_lock held(mutex_);
            wake_.wait(held, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                break;
            request = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, so a waiter cannot mistake the emptied queue for
            // an idle thread.
            running_ = true;
        }
        // Rule 5: an error that escapes its request is logged and the thread goes on.
        try {
            request();
        } catch (const std::exception &error) {
            qCritical().noquote() << "A database request failed:" << error.what();
        } catch (...) {
            qCritical().noquote() << "A database request failed with an unknown error";
        }
        // Destroys the captures before running_ is cleared, so they are gone when a waiter
        // returns.
        request = nullptr;
        {
            const std::lock_guard held(mutex_);
            running_ = false;
        }
        idle_.notify_all();
    }
    idle_.notify_all();
}

} // namespace tolvane
