#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Runs `work(i)` for every i in [0, count) on `threads` worker threads, started once for the
// run, and hands each result to `write(i, result)` on the calling thread in the order of i;
// `write` returns false to end the run there (no task is started after it). Workers run at most
// `window` tasks ahead of the writer, so that the results held stay bounded whatever `count`
// is. Neither `work` nor `write` may throw: their failures are results.
template <typename Result>
void RunInOrder(std::size_t count, int threads, std::size_t window,
                const std::function<Result(std::size_t)>& work,
                const std::function<bool(std::size_t, Result&)>& write) {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::optional<Result>> pending; // tasks [taken, taken + size) claimed
    std::size_t next = 0, taken = 0;
    bool stopped = false;
    const auto worker = [&] {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            changed.wait(guard, [&] { return stopped || next >= count || next < taken + window; });
            if (stopped || next >= count)
                return;
            const std::size_t task = next++;
            pending.resize(task - taken + 1);
            guard.unlock();
            Result result = work(task);
            guard.lock();
            pending[task - taken] = std::move(result);
            changed.notify_all();
        }
    };
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(worker);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return !pending.empty() && pending.front().has_value(); });
        Result result = std::move(*pending.front());
        pending.pop_front();
        ++taken;
        changed.notify_all();
        guard.unlock();
        if (!write(i, result)) {
            guard.lock();
            stopped = true;
            changed.notify_all();
            return; // the workers finish their tasks and are joined
        }
    }
}
