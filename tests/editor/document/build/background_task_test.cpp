// The four background task slots.

#include "editor/document/build/background_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Holds tasks until it is opened.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> waiting{0};
    std::atomic<int> ran{0};

    void Pass() {
        ++waiting;
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [&] { return open; });
        ++ran;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        opened.notify_all();
    }
    void WaitForWaiting(int count) {
        for (int i = 0; i < 5000 && waiting.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

int32_t HeldTask(void* data) {
    static_cast<Gate*>(data)->Pass();
    return 7;
}

class BackgroundTaskTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WaitForBackgroundTasks(10000)); }
    void TearDown() override {
        gate.Open();
        EXPECT_TRUE(WaitForBackgroundTasks(10000));
    }
    Gate gate;
};

TEST_F(BackgroundTaskTest, AFifthTaskIsRefusedAndNeverRuns) {
    for (int i = 0; i < kBackgroundTaskSlots; ++i)
        EXPECT_EQ(StartBackgroundTask(&HeldTask, nullptr, &gate), 0);
    gate.WaitForWaiting(4);
    EXPECT_EQ(BusyBackgroundTaskCount(), 4);
    EXPECT_EQ(StartBackgroundTask(&HeldTask, nullptr, &gate), -1);

    gate.Open();
    ASSERT_TRUE(WaitForBackgroundTasks(10000));
    EXPECT_EQ(gate.ran.load(), 4) << "the refused task never ran";
    EXPECT_EQ(BusyBackgroundTaskCount(), 0);
    for (int slot = 0; slot < kBackgroundTaskSlots; ++slot) EXPECT_EQ(BackgroundTaskResult(slot), 7);
    // The slots are free again.
    EXPECT_EQ(StartBackgroundTask(&HeldTask, nullptr, &gate), 0);
}

TEST_F(BackgroundTaskTest, NoTaskFunctionNoTask) {
    EXPECT_EQ(StartBackgroundTask(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(BusyBackgroundTaskCount(), 0);
}

// Many threads starting tasks at the same moment never share a slot: exactly
// four starts succeed while the tasks are held.
TEST_F(BackgroundTaskTest, ConcurrentStartsClaimEachSlotOnce) {
    std::atomic<int> started{0}, refused{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> starters;
    for (int i = 0; i < 12; ++i) {
        starters.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            if (StartBackgroundTask(&HeldTask, nullptr, &gate) == 0)
                ++started;
            else
                ++refused;
        });
    }
    go = true;
    for (std::thread& t : starters) t.join();
    EXPECT_EQ(started.load(), 4);
    EXPECT_EQ(refused.load(), 8);
    gate.Open();
    ASSERT_TRUE(WaitForBackgroundTasks(10000));
    EXPECT_EQ(gate.ran.load(), 4);
}

// A task started from a task thread takes a free slot while the starting
// task's own slot is still busy; the completion runs on the task thread once
// the slot is free, with the same user data.
struct Chain {
    std::atomic<int> busyInside{-1};
    std::atomic<int> innerStart{-2};
    std::atomic<int> busyAtCompletion{-1};
    std::atomic<bool> completionOnOtherThread{false};
    std::thread::id testThread;
    std::atomic<int> completions{0};
    std::atomic<bool> selfCounted{false};
};

int32_t InnerTask(void*) {
    return 3;
}

void CountCompletion(void* data) {
    auto* chain = static_cast<Chain*>(data);
    chain->busyAtCompletion = BusyBackgroundTaskCount();
    chain->completionOnOtherThread = std::this_thread::get_id() != chain->testThread;
    ++chain->completions;
}

int32_t OuterTask(void* data) {
    auto* chain = static_cast<Chain*>(data);
    chain->innerStart = StartBackgroundTask(&InnerTask, nullptr, nullptr);
    chain->busyInside = BusyBackgroundTaskCount();
    chain->selfCounted = !WaitForBackgroundTasks(0);  // this thread itself is alive
    return 11;
}

TEST_F(BackgroundTaskTest, TasksStartTasksAndCompleteAfterTheirSlotIsFree) {
    Chain chain;
    chain.testThread = std::this_thread::get_id();
    ASSERT_EQ(StartBackgroundTask(&OuterTask, &CountCompletion, &chain), 0);
    ASSERT_TRUE(WaitForBackgroundTasks(10000));
    EXPECT_EQ(chain.innerStart.load(), 0);
    EXPECT_GE(chain.busyInside.load(), 1);
    EXPECT_TRUE(chain.selfCounted.load());
    EXPECT_EQ(chain.completions.load(), 1);
    EXPECT_TRUE(chain.completionOnOtherThread.load());
    // The outer slot was the first; it was free when the completion ran.
    EXPECT_EQ(BackgroundTaskResult(0), 11);
    EXPECT_LE(chain.busyAtCompletion.load(), 1) << "only the inner task may still be busy";
    EXPECT_EQ(BusyBackgroundTaskCount(), 0);
}

}  // namespace
