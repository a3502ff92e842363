// Pieces of work on the task pool: whatever the worker count, their logs,
// warnings and counter steps come out in the order the pieces were added, also
// when pieces make pieces of their own; a critical error comes out at its
// piece's turn after that piece's log; without a pool the pieces run one after
// another as the owner waits for them.
#include "compiler/core/run/ordered_tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/deferred_log.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/run/task_pool.h"
#include "tests/compiler/core/log_capture.h"

namespace {

// A dot every third step, counted in the order the steps are given out.
int gSteps = 0;
void ThirdSteps(int32_t steps) {
    for (; steps > 0; --steps)
        if (++gSteps % 3 == 0) LogPrintf(".");
}

// Piece `i` logs its number, steps its counter i times and, for every fifth,
// warns; pieces at depth 0 spread into four pieces of their own.
void Work(int depth, int i) {
    if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    LogPrintf("[%d.%d", depth, i);
    for (int s = 0; s < i; ++s) DeferredLog::Steps(&ThirdSteps);
    if (i % 5 == 4) Warning("W030", "(W%d.%d)", depth, i);
    if (depth == 0) {
        OrderedTasks inner;
        for (int k = 0; k < 4; ++k) inner.Add([k] { Work(1, k); });
        for (int k = 0; k < 4; ++k) inner.Finish(k);
    }
    LogPrintf("]");
}

class OrderedTasksTest : public ::testing::TestWithParam<int> {
protected:
    OrderedTasksTest() { gSteps = 0; }
    ~OrderedTasksTest() override { ResetWarnings(); }

    // The pieces as one thread would do them.
    static std::string Expected(int pieces) {
        const std::shared_ptr<LogSink> previous = GetLogSink();
        auto sink = std::make_shared<CaptureSink>();
        SetLogSink(sink);
        for (int i = 0; i < pieces; ++i) Work(0, i);
        SetLogSink(previous);
        ResetWarnings();
        gSteps = 0;
        return sink->all();
    }

    LogCapture capture_;
};

TEST_P(OrderedTasksTest, LogsComeOutInPieceOrder) {
    const std::string expected = Expected(40);
    TaskPoolScope pool(GetParam());
    EXPECT_EQ(TaskWorkerCount(), GetParam());
    OrderedTasks pieces;
    for (int i = 0; i < 40; ++i) pieces.Add([i] { Work(0, i); });
    for (int i = 0; i < 40; ++i) pieces.Finish(i);
    EXPECT_EQ(capture_.text(), expected);
    EXPECT_NE(expected.find("(W0.4)"), std::string::npos);
}

TEST_P(OrderedTasksTest, CriticalErrorAtItsTurn) {
    TaskPoolScope pool(GetParam());
    std::atomic<int> worked{0};
    OrderedTasks pieces;
    for (int i = 0; i < 12; ++i) {
        pieces.Add([i, &worked] {
            ++worked;
            LogPrintf("[%d]", i);
            if (i == 5) CriticalError("E%03d", i);
            if (i == 9) CriticalError("E%03d", i);
        });
    }
    std::string message;
    try {
        for (int i = 0; i < 12; ++i) pieces.Finish(i);
    } catch (const CriticalErrorException& error) {
        message = error.Message();
    }
    EXPECT_EQ(message, "E005");
    EXPECT_EQ(capture_.text(), "[0][1][2][3][4][5]\n------ CRITICAL ERROR ------\nE005");
    EXPECT_EQ(capture_.sink().events(), "TB");
}

INSTANTIATE_TEST_SUITE_P(Workers, OrderedTasksTest, ::testing::Values(1, 3, 8));

TEST(OrderedTasks, WithoutAPoolPiecesRunWhenWaitedFor) {
    std::string trace;
    OrderedTasks pieces;
    for (int i = 0; i < 3; ++i) pieces.Add([i, &trace] { trace += "w" + std::to_string(i); });
    trace += "|";
    for (int i = 0; i < 3; ++i) {
        pieces.Wait(i);
        trace += "o" + std::to_string(i);
    }
    EXPECT_EQ(trace, "|w0o0w1o1w2o2");
}

TEST(TaskGroup, NestedGroupsAllRunAndAnExceptionReachesTheWaiter) {
    TaskPoolScope pool(4);
    std::atomic<int> leaves{0};
    std::function<void(int)> spread = [&](int depth) {
        if (depth == 0) {
            ++leaves;
            return;
        }
        TaskGroup group;
        for (int k = 0; k < 3; ++k) group.Run([&, depth] { spread(depth - 1); });
        group.Wait();
    };
    spread(6);
    EXPECT_EQ(leaves.load(), 729);

    TaskGroup group;
    group.Run([] { throw std::runtime_error("broke"); });
    group.Run([&] { ++leaves; });
    EXPECT_THROW(group.Wait(), std::runtime_error);
    EXPECT_EQ(leaves.load(), 730);
}

}  // namespace
