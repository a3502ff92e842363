#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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
