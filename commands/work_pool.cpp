/*
 * Shares batches of indexed tasks among long-lived threads through counters guarded by one mutex.
 * StartTasks publishes a batch, workers claim indices under the lock and run them unlocked, and
 * WaitTasks sleeps until the finished count reaches the batch size.
 */
#include "commands/work_pool.h"

#include <algorithm>
#include <utility>

namespace {

// One worker: takes the batch's tasks until the pool is stopped.
void Work(const std::stop_token& stop, WorkPool& pool) {
    std::unique_lock<std::mutex> guard(pool.lock);
    for (;;) {
        // A stop request ends the wait, but the result is still the predicate's, so tasks not yet
        // taken are run before the worker leaves.
        if (!pool.changed.wait(guard, stop, [&] { return pool.next < pool.count; }))
            return; // stopped
        const std::size_t task = pool.next++;
        guard.unlock();
        pool.work(task); // set before the batch's tasks could be taken, unchanged until it ends
        guard.lock();
        // Idle workers and the waiting caller share one condition variable, hence waking all: in a
        // batch of 3, when finished goes from 2 to 3.
        if (++pool.finished == pool.count)
            pool.changed.notify_all();
    }
}

} // namespace

void StartWorkers(WorkPool& pool, int threads) {
    for (int t = 0; t < std::max(threads, 1); ++t)
        pool.workers.emplace_back([&pool](const std::stop_token& stop) { Work(stop, pool); });
}

void StartTasks(WorkPool& pool, std::size_t count, std::function<void(std::size_t)> work) {
    const std::lock_guard<std::mutex> guard(pool.lock);
    pool.work = std::move(work);
    pool.count = count;
    pool.next = 0;
    pool.finished = 0;
    pool.changed.notify_all();
}

void WaitTasks(WorkPool& pool) {
    std::unique_lock<std::mutex> guard(pool.lock);
    pool.changed.wait(guard, [&] { return pool.finished == pool.count; });
}

bool StartTasksOn(WorkPool& pool, int threads, std::size_t count,
                  std::function<void(std::size_t)> work) {
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return false;
    }
    // Existing workers are reused, so a different thread count above one has no effect on them.
    if (pool.workers.empty())
        StartWorkers(pool, threads);
    StartTasks(pool, count, std::move(work));
    return true;
}

void RunTasks(WorkPool& pool, int threads, std::size_t count,
              std::function<void(std::size_t)> work) {
    if (StartTasksOn(pool, threads, count, std::move(work)))
        WaitTasks(pool);
}
