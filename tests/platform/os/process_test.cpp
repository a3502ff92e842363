#include "platform/os/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadRecordedRun;
using testing_support::RecordedRun;
using testing_support::StandInProgram;
using testing_support::TempDir;

namespace {

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("ZIV_RECORD_ARGS");
        ASSERT_TRUE(std::filesystem::exists(StandInProgram()))
            << "build the record_args tool first: " << StandInProgram();
    }
    TempDir dir;
};

}  // namespace

// Arguments reach the child exactly, one by one, with no shell in between:
// nothing in them is expanded or run.
TEST_F(ProcessTest, HandsArgumentsOverUntouchedInTheWorkFolder) {
    plat::ProcessStart start;
    start.program = StandInProgram();
    start.args = {"game", "-plJohn Doe", "a;touch pwned", "$(touch pwned)", "`touch pwned`",
                  "",     "x\"y'z",      "new\nline"};
    start.workFolder = dir.path().string();
    pid_t pid = 0;
    int error = -1;
    ASSERT_TRUE(plat::StartProcess(start, &pid, &error));
    EXPECT_EQ(error, 0);
    ASSERT_EQ(plat::WaitProcess(pid), 0);

    RecordedRun run;
    ASSERT_TRUE(ReadRecordedRun(dir.file("record_args.out"), &run));
    EXPECT_EQ(run.cwd, std::filesystem::canonical(dir.path()).string());
    EXPECT_EQ(run.args, start.args);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

// The program is never looked up through PATH: a bare name is a file name,
// and a missing file is reported rather than found elsewhere.
TEST_F(ProcessTest, ReportsMissingProgramsWithoutSearchingThePath) {
    for (const char* program : {"sh", "/nonexistent/folder/game"}) {
        plat::ProcessStart start;
        start.program = program;
        start.args = {program, "-c", "true"};
        start.workFolder = dir.path().string();
        pid_t pid = 0;
        int error = 0;
        EXPECT_FALSE(plat::StartProcess(start, &pid, &error)) << program;
        EXPECT_EQ(error, ENOENT) << program;
    }
}

TEST_F(ProcessTest, ReportsAFileThatCannotBeRun) {
    testing_support::WriteText(dir.file("notes.txt"), "not a program\n");
    std::filesystem::permissions(dir.file("notes.txt"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    plat::ProcessStart start;
    start.program = dir.file("notes.txt");
    start.args = {"notes.txt"};
    pid_t pid = 0;
    int error = 0;
    EXPECT_FALSE(plat::StartProcess(start, &pid, &error));
    EXPECT_EQ(error, EACCES);

    start.args.clear();
    EXPECT_FALSE(plat::StartProcess(start, &pid, &error));
    EXPECT_EQ(error, EINVAL);
}

// The caller does not wait: the child may still be running on return, and
// its exit status comes back from WaitProcess.
TEST_F(ProcessTest, WaitReturnsTheExitStatus) {
    testing_support::WriteText(dir.file("record_args.out"), "");
    std::filesystem::create_directory(dir.file("blocked"));
    plat::ProcessStart start;
    start.program = StandInProgram();
    start.args = {"game"};
    start.workFolder = dir.path().string();
    // The stand-in fails (status 2) when it cannot write its record.
    setenv("ZIV_RECORD_ARGS", (dir.file("blocked") + "/missing/out").c_str(), 1);
    pid_t pid = 0;
    int error = 0;
    ASSERT_TRUE(plat::StartProcess(start, &pid, &error));
    unsetenv("ZIV_RECORD_ARGS");
    EXPECT_EQ(plat::WaitProcess(pid), 2);
}

// A child that writes far more than a pipe holds, started while this
// process's output and error are a pipe that nobody reads: on the null device
// it finishes; its output never reaches the pipe.
TEST_F(ProcessTest, NullStandardStreamsKeepAChildFromBlockingOnItsOutput) {
    testing_support::ScopedEnv env;
    env.Set("ZIV_RECORD_NOISE", "1000000");
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1), savedErr = dup(2);
    dup2(pipeEnds[1], 1);
    dup2(pipeEnds[1], 2);

    plat::ProcessStart start;
    start.program = StandInProgram();
    start.args = {"lvx2lvc"};
    start.workFolder = dir.path().string();
    start.nullStandardStreams = true;
    pid_t pid = 0;
    const bool started = plat::StartProcess(start, &pid, nullptr);

    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    close(pipeEnds[1]);
    ASSERT_TRUE(started);
    int code = -100;
    bool ended = false;
    for (int i = 0; i < 2000 && !ended; ++i) {
        ended = plat::ReapProcess(pid, false, &code);
        if (!ended) usleep(10000);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        plat::ReapProcess(pid, true, &code);
    }
    EXPECT_TRUE(ended) << "the child blocked on its output";
    EXPECT_EQ(code, 0);
    char byte;
    EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0) << "nothing reached the caller's streams";
    close(pipeEnds[0]);
    RecordedRun run;
    EXPECT_TRUE(ReadRecordedRun(dir.file("record_args.out"), &run));
}

// A descriptor opened without close-on-exec reaches the child unless the
// start asks for no other files.
TEST_F(ProcessTest, CloseOtherFilesKeepsTheCallersFilesFromTheChild) {
    testing_support::ScopedEnv env;
    env.Set("ZIV_RECORD_FILES", "1");
    testing_support::WriteText(dir.file("open.txt"), "x");
    const int fd = open(dir.file("open.txt").c_str(), O_RDONLY);
    ASSERT_GT(fd, 2);
    for (bool closeOthers : {false, true}) {
        plat::ProcessStart start;
        start.program = StandInProgram();
        start.args = {"vexo"};
        start.workFolder = dir.path().string();
        start.closeOtherFiles = closeOthers;
        pid_t pid = 0;
        ASSERT_TRUE(plat::StartProcess(start, &pid, nullptr));
        ASSERT_EQ(plat::WaitProcess(pid), 0);
        RecordedRun run;
        ASSERT_TRUE(ReadRecordedRun(dir.file("record_args.out"), &run));
        const bool seen = std::find(run.files.begin(), run.files.end(), fd) != run.files.end();
        EXPECT_EQ(seen, !closeOthers) << closeOthers;
        if (closeOthers) {
            EXPECT_TRUE(run.files.empty());
        }
    }
    close(fd);
}

// Looking does not wait; a child is collected once, with its exit status.
TEST_F(ProcessTest, ReapLooksOrWaitsAndCollectsOnce) {
    testing_support::ScopedEnv env;
    env.Set("ZIV_RECORD_WAIT", dir.file("release"));
    env.Set("ZIV_RECORD_EXIT", "7");
    plat::ProcessStart start;
    start.program = StandInProgram();
    start.args = {"lvx2lvc"};
    start.workFolder = dir.path().string();
    pid_t pid = 0;
    ASSERT_TRUE(plat::StartProcess(start, &pid, nullptr));
    int code = -100;
    EXPECT_FALSE(plat::ReapProcess(pid, false, &code)) << "still waiting for its release";
    EXPECT_EQ(code, -100);
    testing_support::WriteText(dir.file("release"), "");
    ASSERT_TRUE(plat::ReapProcess(pid, true, &code));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(plat::ReapProcess(pid, true, &code)) << "collected already";
    EXPECT_FALSE(plat::ReapProcess(0, false, &code));
    EXPECT_FALSE(plat::ReapProcess(-1, true, &code));
}
