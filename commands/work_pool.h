#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

// Worker threads started once for a whole run. The caller hands them a batch of tasks and goes
// on with its own work (reading the next batch) until it waits for the batch to end; the batch's
// tasks are taken one at a time, so a slow task holds up only its own worker.
struct WorkPool {
    std::mutex lock;
    std::condition_variable_any changed;
    std::function<void(std::size_t)> work; // the task of the batch, given its index
    std::size_t count = 0;                 // tasks in the batch
    std::size_t next = 0;                  // first task not yet taken
    std::size_t finished = 0;              // tasks done
    std::vector<std::jthread> workers;     // last: stopped and joined before the rest goes
};

// Starts `threads` workers (at least one) on an idle `pool` that has none.
void StartWorkers(WorkPool& pool, int threads);

// Has the workers run `work(i)` for every i in [0, count) and returns at once; `work` must not
// throw (its failures are results). The previous batch must have been waited for.
void StartTasks(WorkPool& pool, std::size_t count, std::function<void(std::size_t)> work);

// Returns when every task of the batch started last has ended (at once when there is none).
void WaitTasks(WorkPool& pool);

// Runs `work(i)` for every i in [0, count): on this thread, in order, for `threads` of one or
// fewer; else on the pool's workers (started now when it has none), returning at once. True
// when the tasks went to the pool, which must then be waited for.
bool StartTasksOn(WorkPool& pool, int threads, std::size_t count,
                  std::function<void(std::size_t)> work);

// The same, returning when every task has ended.
void RunTasks(WorkPool& pool, int threads, std::size_t count,
              std::function<void(std::size_t)> work);
