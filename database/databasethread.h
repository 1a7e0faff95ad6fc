#pragma once

// The database's own thread: requests run on it one at a time, in the order they were made, so
// a read requested after a write sees that write. Each request holds the connection's mutex for
// its whole run, so a statement of the UI thread never lands in the middle of one.
//
// Nothing here knows the UI: a request that has a result to hand back posts it to the thread
// that asked (AppDatabase::request).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tolvane {

class DatabaseThread
{
public:
    explicit DatabaseThread(std::recursive_mutex &connectionMutex);
    // Lets the request under way finish, drops the ones still waiting, and joins.
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    void post(std::function<void()> request);
    // Blocks until every request made so far has run. Never call it while holding the
    // connection's mutex.
    void waitUntilIdle();
    bool isCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::recursive_mutex &connectionMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tolvane
