// Ordered work: whatever the worker count, begin and end run in item order on
// the calling thread, each item's log comes out between them, a critical
// error in an item is raised at its turn after its log, and nothing of the
// later items follows.
#include "compiler/core/run/ordered_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/log_capture.h"

namespace {

class OrderedWorkersTest : public ::testing::TestWithParam<int> {
protected:
    LogCapture capture_;
};

TEST_P(OrderedWorkersTest, TurnsAndLogsInItemOrder) {
    const int workers = GetParam();
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> squares(200, 0);
    std::string turns;
    bool onCaller = true;
    OrderedWork items;
    items.begin = [&](int32_t i) {
        onCaller = onCaller && std::this_thread::get_id() == caller;
        turns += "<" + std::to_string(i);
    };
    items.work = [&](int32_t i) {
        // Later items finish first when spread.
        if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        squares[static_cast<size_t>(i)] = i * i;
        LogPrintf("[%d]", i);
        if (i % 50 == 3) Warning("W030", "(W%d)", i);
    };
    items.end = [&](int32_t i) {
        onCaller = onCaller && std::this_thread::get_id() == caller;
        EXPECT_EQ(squares[static_cast<size_t>(i)], i * i);
        turns += ">";
    };
    RunOrderedWork(workers, 200, 5, items);

    std::string expectedTurns, expectedLog;
    for (int i = 0; i < 200; ++i) {
        expectedTurns += "<" + std::to_string(i) + ">";
        expectedLog += "[" + std::to_string(i) + "]";
        // Only the first of the kind is shown, in item order.
        if (i == 3) expectedLog += "(W3)";
    }
    EXPECT_TRUE(onCaller);
    EXPECT_EQ(turns, expectedTurns);
    EXPECT_EQ(capture_.text(), expectedLog);
    // W030 does not count; every one was still met once, in order.
    EXPECT_EQ(WarningCount.load(), 0);
}

TEST_P(OrderedWorkersTest, CriticalErrorAtItsTurnAfterItsLog) {
    const int workers = GetParam();
    std::string turns;
    std::atomic<int> worked{0};
    OrderedWork items;
    items.begin = [&](int32_t i) { turns += "<" + std::to_string(i); };
    items.work = [&](int32_t i) {
        ++worked;
        LogPrintf("[%d]", i);
        if (i == 6) CriticalError("E%03d", i);
    };
    items.end = [&](int32_t) { turns += ">"; };
    const std::string message = [&] {
        try {
            RunOrderedWork(workers, 1000, 4, items);
        } catch (const CriticalErrorException& error) {
            return error.Message();
        }
        return std::string("<none>");
    }();
    EXPECT_EQ(message, "E006");
    EXPECT_EQ(turns, "<0><1><2><3><4><5><6");
    EXPECT_EQ(capture_.text(), "[0][1][2][3][4][5][6]\n------ CRITICAL ERROR ------\nE006");
    EXPECT_EQ(capture_.sink().events(), "TB");
    // Workers run ahead by at most the window.
    EXPECT_LE(worked.load(), 6 + 1 + 4 + workers);
}

TEST_P(OrderedWorkersTest, NoItems) {
    bool called = false;
    OrderedWork items;
    items.work = items.begin = items.end = [&](int32_t) { called = true; };
    RunOrderedWork(GetParam(), 0, 4, items);
    EXPECT_FALSE(called);
}

INSTANTIATE_TEST_SUITE_P(Workers, OrderedWorkersTest, ::testing::Values(1, 2, 8));

}  // namespace
