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

// One thread runs the tasks here, in order, and starts no worker; more run them on the pool's
// workers, started with the first batch and kept for the next.
TEST(WorkPool, RunsTasksOnThisThreadForOneThreadElseOnThePool) {
    WorkPool alone;
    std::vector<std::size_t> order;
    EXPECT_FALSE(StartTasksOn(alone, 1, 4, [&order](std::size_t i) { order.push_back(i); }));
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(alone.workers.empty());
    WorkPool pool;
    for (int batch = 0; batch < 2; ++batch) {
        std::vector<std::atomic<int>> runs(100);
        RunTasks(pool, 3, runs.size(), [&runs](std::size_t i) { ++runs[i]; });
        EXPECT_EQ(pool.workers.size(), 3U);
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "task " << i;
    }
}
