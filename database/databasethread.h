#pragma once

// The database thread. Its rules, referred to from the code as "rule n":
//
//   1. Every statement on the application's connection runs on this thread, inside a request.
//      The UI thread never calls the database nor waits on it; nothing locks the connection.
//      (A test may call the database directly while no request runs, e.g. to fill a fixture.)
//   2. Requests run one at a time, in the order they were posted: a read posted after a write
//      sees it.
//   3. A request's work captures values, never a controller; what it hands back reaches the
//      thread that asked through that thread's event loop (AppDatabase::request).
//   4. The tables a request changed are collected while it runs (SQLite's update hook; what a
//      rolled-back transaction changed is not counted) and announced once after it, on the
//      thread that made the database (AppDatabaseBase).
//   5. A request's failure is reported: to its own failure handler, or, when it escapes the
//      request, to the log. Nothing is swallowed.
//   6. When the database goes, the request under way runs to its end and the ones still waiting
//      are dropped, as are the replies that did not reach their thread.
//
// Nothing here knows the UI.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tolvane {

class DatabaseThread
{
public:
    DatabaseThread();
    // Rule 6.
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    void post(std::function<void()> request);
    // Blocks until every request made so far has run. For tests and the end of the process,
    // never for a screen (rule 1).
    void waitUntilIdle();
    bool isCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tolvane
