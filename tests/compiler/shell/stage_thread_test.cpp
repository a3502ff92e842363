// A stage thread's bookkeeping: the record's state bits, the finished
// message, failures through critical errors, and the stage table.
#include "compiler/shell/stage_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "compiler/core/colour/color_table_stage.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/run/stage_bodies.h"
#include "compiler/shell/stage_table.h"
#include "tests/compiler/shell/shell_test_support.h"

namespace {

using shell_test::CaptureSink;

// Each test starts from fresh compiler state with a capture sink for the log and its own StageRun,
// so StageThreadProc can be called straight on the test thread. The run's post callback is the
// only way a test sees what a stage reports when it ends.
class StageThreadTest : public testing::Test {
protected:
    void SetUp() override {
        shell_test::ResetCompilerState();
        sink_ = std::make_shared<CaptureSink>();
        SetLogSink(sink_);
        // Every record value the stage posts is kept in order; a stage that runs posts exactly
        // one, and a skipped stage posts none.
        run_.post = [this](uint32_t record) { posted_.push_back(record); };
    }
    void TearDown() override {
        // Waits for threads started by StartStageThread, so none is left running when the
        // fixture's sink and state are reset.
        EXPECT_TRUE(shell_test::WaitForStageThreads());
        shell_test::ResetCompilerState();
    }

    std::shared_ptr<CaptureSink> sink_;
    StageRun run_;
    std::vector<uint32_t> posted_;
};

TEST_F(StageThreadTest, CompleteStageIsRunningThenFinished) {
    uint32_t seen_while_running = 0;
    // Stage n runs bodies[n - 1], so stage 2 runs this body. The body reads its own record while
    // it runs.
    run_.bodies[1] = [&] { seen_while_running = run_.table.Value(2); };
    // Trace: the record starts as 2|0x40|0x10000. The stray 0x40 is cleared and kStageRunning is
    // set while the body runs. kStageFinished is added after it ends, and 0x10000 and the stage
    // number survive both steps.
    run_.table.Record(2).store(2 | 0x40 | 0x10000);  // stray state bits go, high bits stay

    EXPECT_EQ(StageThreadProc(run_, 2), 1);
    EXPECT_EQ(seen_while_running, 2u | kStageRunning | 0x10000u);
    EXPECT_EQ(run_.table.Value(2), 2u | kStageRunning | kStageFinished | 0x10000u);
    EXPECT_EQ(posted_, (std::vector<uint32_t>{2u | kStageRunning | kStageFinished | 0x10000u}));
    // A stage that ends normally leaves the run's failed exit code at 0.
    EXPECT_EQ(run_.failedExitCode.load(), 0);
}

TEST_F(StageThreadTest, CriticalErrorMarksTheStageFailed) {
    // CriticalError thrown in a body does not escape StageThreadProc. It turns into the failed
    // bit, exit code 1 and a banner on the error channel.
    run_.bodies[2] = [] { CriticalError("E301: %s\n", "light out of bounds"); };
    EXPECT_EQ(StageThreadProc(run_, 3), 1);
    // The running bit is cleared on failure, unlike on success, where it stays set beside
    // kStageFinished.
    const uint32_t failed = 3u | kStageFailed | kStageFinished;
    EXPECT_EQ(run_.table.Value(3), failed);
    EXPECT_EQ(posted_, (std::vector<uint32_t>{failed}));
    EXPECT_EQ(run_.failedExitCode.load(), 1);
    EXPECT_EQ(sink_->Errors(), "\n------ CRITICAL ERROR ------\nE301: light out of bounds\n");
}

TEST_F(StageThreadTest, StandardExceptionEndsTheStageLikeACriticalError) {
    // Standard exceptions are caught too, and their what() text reaches the error log.
    run_.bodies[0] = [] { throw std::length_error("vector too long"); };
    EXPECT_EQ(StageThreadProc(run_, 1), 1);
    EXPECT_EQ(run_.table.Value(1), 1u | kStageFailed | kStageFinished);
    EXPECT_NE(sink_->Errors().find("vector too long"), std::string::npos);
}

TEST_F(StageThreadTest, RunningStageIsLeftAlone) {
    int runs = 0;
    run_.bodies[0] = [&] { ++runs; };
    // A record that already carries kStageRunning is not started twice: 0 is returned, the body is
    // not called and nothing is posted.
    run_.table.Record(1).store(1 | kStageRunning);
    EXPECT_EQ(StageThreadProc(run_, 1), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(StageThreadTest, UnknownKindRunsNothing) {
    int runs = 0;
    for (StageBody& body : run_.bodies) body = [&] { ++runs; };
    // The body is chosen from the kind kept in the record, not from the stage argument. Here every
    // body is set, yet the kind 9 selects none of them.
    run_.table.Record(4).store(9);
    EXPECT_EQ(StageThreadProc(run_, 4), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(StageThreadTest, CompilerStagesThatAreNotBuiltFail) {
    // A stage that is not in the program yet must not look like success, nor
    // may a real one without its input files: the geometry stage has no level
    // file to read here.
    StageBodies real = CompilerStageBodies();
    // Each stage gets a fresh StageRun, so one stage's failure code cannot leak into the next
    // check.
    for (int stage = 1; stage <= kStageCount; ++stage) {
        SCOPED_TRACE(stage);
        StageRun run;
        run.bodies = real;
        // The colour stage reports its own errors and ends with its own exit
        // code; it fails all the same.
        const int exitCode = stage == kStageColors ? kColorStageExitCode : 1;
        EXPECT_EQ(StageThreadProc(run, stage), exitCode);
        EXPECT_EQ(run.failedExitCode.load(), exitCode);
        EXPECT_EQ(run.table.Value(stage), static_cast<uint32_t>(stage) | kStageFailed | kStageFinished);
    }
    // The banner and the missing input file's message are both on the error channel, gathered
    // across all stages.
    EXPECT_NE(sink_->Errors().find("CRITICAL ERROR"), std::string::npos);
    EXPECT_NE(sink_->Errors().find("Can't open"), std::string::npos) << sink_->Errors();
}

TEST_F(StageThreadTest, StartedThreadRunsTheBodyOnItsOwnThread) {
    auto run = std::make_shared<StageRun>();
    std::atomic<bool> release{false};
    std::thread::id body_thread;
    std::atomic<bool> posted{false};
    // The body spins until released, so the test can inspect the table while the stage is still
    // marked running.
    run->bodies[0] = [&] {
        body_thread = std::this_thread::get_id();
        while (!release.load()) std::this_thread::yield();
    };
    run->post = [&](uint32_t) { posted.store(true); };

    StartStageThread(run, 1);
    // Pumps events until the worker has set the running bit; by then the table holds that thread's
    // id.
    ASSERT_TRUE(shell_test::PumpUntil([&] { return run->table.Value(1) & kStageRunning; }));
    EXPECT_EQ(LiveStageThreads(), 1);
    const std::thread::id stored = run->table.ThreadId(1);
    EXPECT_NE(stored, std::this_thread::get_id());
    // The stored thread id maps back to stage 1's record, and it is not the test thread's id.
    EXPECT_EQ(run->table.FindStageRecord(stored), &run->table.Record(1));
    release.store(true);
    // Once released, the thread ends; WaitForStageThreads returns only when the live count is back
    // to 0.
    ASSERT_TRUE(shell_test::WaitForStageThreads());
    EXPECT_TRUE(posted.load());
    EXPECT_EQ(body_thread, stored);
}

// A new table holds each stage's number alone in its record, with no state bits.
TEST(StageTable, RecordsAndLookups) {
    StageTable table;
    for (int stage = 1; stage <= kStageCount; ++stage) EXPECT_EQ(table.Value(stage), uint32_t(stage));
    // NextUnstarted returns the lowest stage whose record has no started bit, and 0 once every
    // stage has one.
    EXPECT_EQ(table.NextUnstarted(), 1);
    table.Record(1).store(1 | kStageRunning | kStageFinished);
    EXPECT_EQ(table.NextUnstarted(), 2);
    table.Record(2).store(2 | 0x400);  // any bit of 0xff0 counts as started
    EXPECT_EQ(table.NextUnstarted(), 3);
    table.Record(3).store(3 | kStageFailed | kStageFinished);
    table.Record(4).store(4 | kStageRunning);
    EXPECT_EQ(table.NextUnstarted(), 0);

    // No record for the empty id, nor for a thread that runs no stage.
    EXPECT_EQ(table.FindStageRecord(std::thread::id()), nullptr);
    EXPECT_EQ(table.FindStageRecord(std::this_thread::get_id()), nullptr);
    // Binding this thread's id to record 3 makes the lookup find that record.
    table.SetThreadId(3, std::this_thread::get_id());
    EXPECT_EQ(table.FindStageRecord(std::this_thread::get_id()), &table.Record(3));
}

}  // namespace
