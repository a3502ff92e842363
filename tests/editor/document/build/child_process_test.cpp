// The child-process record: start, wait, exit code, close.

#include "editor/document/build/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/command_line.h"
#include "tests/editor/document/build/build_test_support.h"

namespace {

using build_test::BuildFolders;
namespace fs = std::filesystem;
using testing_support::RecordedRun;

class ChildProcessTest : public testing::Test {
protected:
    void SetUp() override {
        compiler = folders.StandIn(folders.tools(), "lvx2lvc");
        runner = folders.StandIn(folders.tools(), "vexo");
    }
    BuildFolders folders;
    std::string compiler, runner;
};

TEST_F(ChildProcessTest, StartWaitFetchAndCloseInTheWorkFolder) {
    folders.env().Set("ZIV_RECORD_EXIT", "5");
    const std::string line =
        "\"" + compiler + "\" -preview a;touch pwned.$$M  -x \"two words\" $(touch pwned)";
    // RunProgram returns the record number, 0, which the other calls then take.
    ASSERT_EQ(RunProgram(nullptr, line.c_str(), folders.work().c_str()), 0);
    EXPECT_EQ(WaitProgram(0), 0);
    // Waiting again for a child that has already ended still succeeds.
    EXPECT_EQ(WaitProgram(0), 0) << "fetched already";
    int32_t code = -1;
    EXPECT_TRUE(GetProgramExitCode(0, &code));
    EXPECT_EQ(code, 5);
    EXPECT_EQ(CloseProgram(0), 0);

    RecordedRun run;
    ASSERT_TRUE(folders.Recorded("lvx2lvc", &run));
    EXPECT_EQ(run.cwd, fs::canonical(folders.work()).string());
    EXPECT_EQ(run.args, plat::SplitCommandLine(line));
    EXPECT_EQ(run.args.size(), 8u);
    EXPECT_FALSE(fs::exists(folders.work() + "/pwned"));

    // The record is closed: nothing more to do.
    EXPECT_EQ(WaitProgram(0), -1);
    EXPECT_FALSE(GetProgramExitCode(0, &code));
    EXPECT_EQ(CloseProgram(0), -1);
}

TEST_F(ChildProcessTest, WhatCannotStartLeavesNoRecord) {
    // WriteText gives the file no execute permission, so it cannot be started.
    testing_support::WriteText(folders.tools() + "/notes", "not a program");
    const std::vector<std::string> lines = {"\"/nonexistent/lvx2lvc\" x.$$M",
                                            "\"" + folders.tools() + "/notes\" x", "", "   "};
    for (const std::string& line : lines) {
        const int process = RunProgram(nullptr, line.c_str(), folders.work().c_str());
        EXPECT_EQ(process, -1) << line;
        EXPECT_EQ(WaitProgram(process), -1);
        int32_t code = 0;
        EXPECT_FALSE(GetProgramExitCode(process, &code));
        EXPECT_EQ(CloseProgram(process), -1);
        // A failed start leaves nothing in slot 0 to close.
        EXPECT_EQ(CloseProgram(0), -1) << "nothing recorded";
    }
    EXPECT_EQ(RunProgram(nullptr, nullptr, nullptr), -1);
    // A named application is the program; the line gives the arguments.
    const std::string line = "anything -x";
    ASSERT_EQ(RunProgram(runner.c_str(), line.c_str(), folders.work().c_str()), 0);
    EXPECT_EQ(WaitProgram(0), 0);
    EXPECT_EQ(CloseProgram(0), 0);
    RecordedRun run;
    ASSERT_TRUE(testing_support::ReadRecordedRun(folders.work() + "/anything.rec", &run));
    EXPECT_EQ(run.args, (std::vector<std::string>{"anything", "-x"}));
}

TEST_F(ChildProcessTest, WithoutWorkFolderTheChildRunsInTheCurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(folders.work());
    const std::string line = "\"" + runner + "\" m.lvc";
    const int process = RunProgram(nullptr, line.c_str(), nullptr);
    // The old folder is restored straight after the start, which shows that the child kept the
    // folder current at its start.
    fs::current_path(before);
    ASSERT_EQ(process, 0);
    EXPECT_EQ(WaitProgram(0), 0);
    EXPECT_EQ(CloseProgram(0), 0);
    RecordedRun run;
    ASSERT_TRUE(folders.Recorded("vexo", &run));
    EXPECT_EQ(run.cwd, fs::canonical(folders.work()).string());
}

TEST_F(ChildProcessTest, TheExitCodeComesOnceTheChildHasEnded) {
    folders.HoldPrograms();
    const std::string line = "\"" + compiler + "\" x.$$M";
    ASSERT_EQ(RunProgram(nullptr, line.c_str(), folders.work().c_str()), 0);
    ASSERT_TRUE(folders.WaitForRecord("lvx2lvc"));
    int32_t code = -1;
    // The exit code is not available while the child runs.
    EXPECT_FALSE(GetProgramExitCode(0, &code)) << "still running";
    EXPECT_EQ(RunProgram(nullptr, line.c_str(), folders.work().c_str()), -1)
        << "one child at a time: this thread has not closed its first";
    folders.Release();
    // WaitProgram returns only after the child is released and has ended.
    EXPECT_EQ(WaitProgram(0), 0);
    EXPECT_TRUE(GetProgramExitCode(0, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(CloseProgram(0), 0);
}

// The child writes far more than a pipe holds while the editor's own output
// is a pipe that nobody reads: the child does not get that output, so it
// ends.
TEST_F(ChildProcessTest, TheChildsOutputNeverBlocksIt) {
    folders.env().Set("ZIV_RECORD_NOISE", "1000000");
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    // A non-blocking read end keeps the read below from hanging if something was written.
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    // Flushing before the redirection keeps the test's own buffered output out of the pipe.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1), savedErr = dup(2);
    dup2(pipeEnds[1], 1);
    dup2(pipeEnds[1], 2);
    const std::string line = "\"" + compiler + "\" x.$$M";
    const int process = RunProgram(nullptr, line.c_str(), folders.work().c_str());
    // Output is restored right after the start, so only the child's start saw the pipe as its
    // stdout and stderr.
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    // Closing this process's write end means a read of 0 bytes below shows that no byte arrived
    // and no other process holds the write end.
    close(pipeEnds[1]);
    ASSERT_EQ(process, 0);

    int32_t code = -1;
    bool ended = false;
    // Polls for up to 2000 rounds of 10 ms, about twenty seconds.
    for (int i = 0; i < 2000 && !ended; ++i) {
        ended = GetProgramExitCode(0, &code);
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "the child blocked on its output";
    char byte;
    EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0);
    close(pipeEnds[0]);
    if (!ended) folders.Release();
    WaitProgram(0);
    EXPECT_EQ(CloseProgram(0), 0);
}

// Two tasks: the second start waits until the first task has closed its
// child, then runs.
TEST_F(ChildProcessTest, AStartFromAnotherThreadWaitsForTheRecord) {
    folders.HoldPrograms();
    // The value -2 marks a start that has not returned yet.
    std::atomic<int> firstStart{-2}, secondStart{-2};
    std::atomic<bool> secondReturned{false};
    const std::string first = "\"" + compiler + "\" x.$$M";
    const std::string second = "\"" + runner + "\" x.lvc";
    const std::string work = folders.work();
    std::thread a([&] {
        firstStart = RunProgram(nullptr, first.c_str(), work.c_str());
        WaitProgram(firstStart);
        CloseProgram(firstStart);
    });
    // Thread b starts only once the first child has surely begun.
    ASSERT_TRUE(folders.WaitForRecord("lvx2lvc"));
    std::thread b([&] {
        secondStart = RunProgram(nullptr, second.c_str(), work.c_str());
        secondReturned = true;
        WaitProgram(secondStart);
        CloseProgram(secondStart);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Thread b is still inside RunProgram, because the record is held by thread a's child.
    EXPECT_FALSE(secondReturned.load()) << "the second start waits while the first child runs";
    EXPECT_FALSE(folders.RecordExists("vexo"));
    folders.Release();
    a.join();
    b.join();
    // Both starts got record 0: the second took it over once thread a had closed it.
    EXPECT_EQ(firstStart.load(), 0);
    EXPECT_EQ(secondStart.load(), 0);
    EXPECT_TRUE(folders.RecordExists("vexo"));
}

// Closing without waiting frees the record at once; the child goes on.
TEST_F(ChildProcessTest, CloseDoesNotWait) {
    folders.HoldPrograms();
    const std::string line = "\"" + compiler + "\" x.$$M";
    ASSERT_EQ(RunProgram(nullptr, line.c_str(), folders.work().c_str()), 0);
    ASSERT_TRUE(folders.WaitForRecord("lvx2lvc"));
    // Close returns 0 at once, while the child is still held.
    EXPECT_EQ(CloseProgram(0), 0);
    EXPECT_EQ(CloseProgram(0), -1);
    folders.Release();
    const std::string next = "\"" + runner + "\" x.lvc";
    // The new start succeeds straight away, because the record was freed by the close, whether or
    // not the first child has ended yet.
    ASSERT_EQ(RunProgram(nullptr, next.c_str(), folders.work().c_str()), 0);
    EXPECT_EQ(WaitProgram(0), 0);
    EXPECT_EQ(CloseProgram(0), 0);
    EXPECT_TRUE(folders.RecordExists("vexo"));
}

}  // namespace
