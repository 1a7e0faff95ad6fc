#pragma once

// Work on the rows of a long select beside the read itself: the select tells each batch of
// rows as it completes them (RowsAsRead), and each stage of a RowStages works through them in
// order on a thread of its own while the next rows are read.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tolvane {

// What a select tells of its rows as it reads them (AppDatabaseBase::select).
template <class R>
struct RowsAsRead
{
    // After every `batch` rows, and at the end: the rows before `count`, from `first` on, are
    // complete. They stay where they are until `moving` is called or the select returns. It may
    // throw, which ends the select with that failure.
    std::function<void(R *first, size_t count)> read;
    // Before the rows move to larger room (more came than were counted) or are let go (the
    // select failed): work on them has stopped when it returns; the next `read` tells their new
    // place.
    std::function<void()> moving;
    // Once, before the first row: the rows the select counted and took room for (a file that
    // another program writes to may give more). Optional.
    std::function<void(size_t rows)> counted;
    size_t batch = 16384;
};

// Stages of work over rows as they are read. Each stage runs on a thread of its own and is given
// every row once, in order, a run at a time: `work(rows, from, to)` for the rows [from, to) from
// `rows` on. Stages run at once on the same rows, so each may write only fields no other stage
// reads or writes. The first failure of a stage ends every stage and the select (its next batch
// throws it) and is thrown again by finish().
template <class R>
class RowStages
{
public:
    using Work = std::function<void(R *rows, size_t from, size_t to)>;

    explicit RowStages(std::vector<Work> stages)
        : lanes_(stages.size())
    {
        try {
            for (size_t i = 0; i < stages.size(); ++i)
                lanes_[i].thread = std::thread([this, i, work = std::move(stages[i])] { run(lanes_[i], work); });
        } catch (...) {
            stop();   // no thread to be had: the ones started end first
            throw;
        }
    }
    // Stops the stages where they are (a failed select) and waits for them.
    ~RowStages() { stop(); }
    RowStages(const RowStages &) = delete;
    RowStages &operator=(const RowStages &) = delete;

    // The hooks to hand a select.
    RowsAsRead<R> asRead()
    {
        RowsAsRead<R> hooks;
        hooks.read = [this](R *first, size_t count) { offer(first, count); };
        hooks.moving = [this] { drain(); };
        return hooks;
    }

    // Waits until every stage has worked through every row told; throws the first failure.
    void finish()
    {
        drain();
        stop();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    struct Lane
    {
        std::thread thread;
        size_t done = 0;
        bool busy = false;
    };

    void offer(R *first, size_t count)
    {
        {
            const std::lock_guard held(mutex_);
            if (failure_)
                std::rethrow_exception(failure_);
            rows_ = first;
            ready_ = count;
        }
        wake_.notify_all();
    }

    void stop()
    {
        {
            const std::lock_guard held(mutex_);
            abandoned_ = true;
        }
        wake_.notify_all();
        for (Lane &lane : lanes_) {
            if (lane.thread.joinable())
                lane.thread.join();
        }
    }

    // Until every stage has caught up with the rows told, or one has failed and none is still
    // at work on them.
    void drain()
    {
        std::unique_lock held(mutex_);
        caughtUp_.wait(held, [this] {
            for (const Lane &lane : lanes_) {
                if (lane.busy || (!failure_ && lane.done < ready_))
                    return false;
            }
            return true;
        });
    }

    void run(Lane &lane, const Work &work)
    {
        std::unique_lock held(mutex_);
        for (;;) {
            wake_.wait(held, [&] { return abandoned_ || failure_ || lane.done < ready_; });
            if (abandoned_ || failure_)
                return;
            const size_t from = lane.done;
            const size_t to = ready_;
            R *rows = rows_;
            lane.busy = true;
            held.unlock();
            std::exception_ptr failed;
            try {
                work(rows, from, to);
            } catch (...) {
                failed = std::current_exception();
            }
            held.lock();
            lane.busy = false;
            lane.done = to;
            if (failed && !failure_)
                failure_ = failed;
            caughtUp_.notify_all();
            if (failed)
                wake_.notify_all();
        }
    }

    std::vector<Lane> lanes_;
    std::mutex mutex_;
    std::condition_variable wake_;       // rows told, a failure, or the end
    std::condition_variable caughtUp_;   // a stage finished a run
    R *rows_ = nullptr;
    size_t ready_ = 0;
    bool abandoned_ = false;
    std::exception_ptr failure_;
};

} // namespace tolvane
