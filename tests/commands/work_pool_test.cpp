#include "commands/work_pool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

// Every task of every batch runs exactly once, batch after batch on the same workers, and
// waiting ends only when the batch is done; an empty batch ends at once.
TEST(WorkPool, RunsEveryTaskOfEachBatchOnceOnTheSameWorkers) {
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        WorkPool pool;
        StartWorkers(pool, threads);
        ASSERT_EQ(pool.workers.size(), static_cast<std::size_t>(threads));
        for (const std::size_t count : {std::size_t{1000}, std::size_t{0}, std::size_t{3}}) {
            std::vector<std::atomic<int>> runs(count);
            StartTasks(pool, count, [&runs](std::size_t i) { ++runs[i]; });
            WaitTasks(pool);
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(runs[i].load(), 1) << "task " << i << " of " << count;
        }
    }
}
