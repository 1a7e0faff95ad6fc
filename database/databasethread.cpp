#include "database/databasethread.h"

namespace tolvane {

DatabaseThread::DatabaseThread(std::recursive_mutex &connectionMutex)
    : connectionMutex_(connectionMutex)
    , thread_([this] { run(); })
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
            running_ = true;
        }
        {
            const std::lock_guard connection(connectionMutex_);
            // A request reports its own errors; one that escapes must not end the process.
            try {
                request();
            } catch (...) {
            }
            request = nullptr;
        }
        {
            const std::lock_guard held(mutex_);
            running_ = false;
        }
        idle_.notify_all();
    }
    idle_.notify_all();
}

} // namespace tolvane
