// Workers of the visibility and lighting stages run at once on the stage's
// own thread.
#include "compiler/core/run/run_worker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(RunWorker, RunsTheWorkerAtOnceWithArgumentZero) {
    std::vector<int> calls;
    std::thread::id worker_thread;
    EXPECT_EQ(RunWorker([&](int argument) {
                  calls.push_back(argument);
                  worker_thread = std::this_thread::get_id();
              }),
              0);
    EXPECT_EQ(calls, (std::vector<int>{0}));
    EXPECT_EQ(worker_thread, std::this_thread::get_id());
    WaitForWorker();
    EXPECT_EQ(calls.size(), 1u);
}
