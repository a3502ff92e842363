/*
 * Tests CriticalError, which formats a printf-style message, writes it under a banner to the log
 * and error output, and throws CriticalErrorException with exit code 1. RunCatchingCriticalError
 * runs a stage body and returns 0 or 1; the exception's unwinding must destroy the stage's locals,
 * including open files, and also works on a worker thread.
 */
#include "compiler/core/common/critical_error.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "compiler/core/common/file_services.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(CriticalError, LogsStopsTimerBeepsAndThrows) {
    LogCapture capture;
    try {
        CriticalError("E%03d: Block %d out of range", 7, 12);
        FAIL() << "CriticalError returned";
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), "E007: Block 12 out of range");
        EXPECT_EQ(error.ExitCode(), 1);
    }
    EXPECT_EQ(capture.text(), "\n------ CRITICAL ERROR ------\nE007: Block 12 out of range");
    EXPECT_EQ(capture.errors(), capture.text());
    EXPECT_EQ(capture.sink().events(), "TB");
}

// A 300-character message is cut to 128 characters both in the exception and in the logged text.
TEST(CriticalError, MessageIsCutAt128Characters) {
    LogCapture capture;
    std::string long_text(300, 'x');
    try {
        CriticalError("%s", long_text.c_str());
    } catch (const CriticalErrorException& error) {
        EXPECT_EQ(error.Message(), std::string(128, 'x'));
    }
    EXPECT_EQ(capture.text(), "\n------ CRITICAL ERROR ------\n" + std::string(128, 'x'));
}

// Without a log sink the error still throws, so having a sink is not a precondition.
TEST(CriticalError, ThrowsAlsoWithoutSink) {
    SetLogSink(nullptr);
    EXPECT_THROW(CriticalError("x"), CriticalErrorException);
}

// Stands for an open file or a buffer held by a stage when the error strikes.
struct Resource {
    // Counts its own destruction through the shared reference, so released ends at 2 only if both
    // the inner and the outer object were destroyed.
    explicit Resource(int& released) : released_(released) {}
    ~Resource() { ++released_; }
    int& released_;
};

void StageBody(int& released, bool fail) {
    Resource outer(released);
    {
        Resource inner(released);
        // Throws from the inner scope, so unwinding must destroy inner and then outer.
        if (fail) CriticalError(" \nE715");
    }
}

TEST(CriticalError, UnwindsToTheStageEntryReleasingEverything) {
    LogCapture capture;
    int released = 0;
    // A body that returns normally gives 0, and one that raises a critical error gives 1.
    EXPECT_EQ(RunCatchingCriticalError([&] { StageBody(released, false); }), 0);
    EXPECT_EQ(released, 2);
    released = 0;
    EXPECT_EQ(RunCatchingCriticalError([&] { StageBody(released, true); }), 1);
    EXPECT_EQ(released, 2);
}

// A catch for std::exception inside the stage does not intercept the critical error, so it still
// reaches RunCatchingCriticalError and gives 1.
TEST(CriticalError, PassesHandlersOfStandardExceptions) {
    LogCapture capture;
    bool wrongly_caught = false;
    int code = RunCatchingCriticalError([&] {
        try {
            CriticalError("E097");
        } catch (const std::exception&) {
            wrongly_caught = true;
        }
    });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(wrongly_caught);
}

TEST(CriticalError, ClosesFilesOpenedByTheStage) {
    LogCapture capture;
    testing_support::TempDir dir;
    std::string path = dir.file("short.bin");
    std::FILE* seen = nullptr;
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("abc", f);
        std::fclose(f);
    }
    int fd = -1;
    int code = RunCatchingCriticalError([&] {
        UniqueFile file = OpenFileOrFail(path);
        seen = file.get();
        fd = fileno(file.get());
        char buffer[8];
        ReadOrFail(file.get(), buffer, sizeof buffer);  // only 3 bytes: E004
    });
    EXPECT_EQ(code, 1);
    EXPECT_NE(seen, nullptr);
    EXPECT_NE(capture.text().find(" E004 - could not read file"), std::string::npos);
    // The descriptor was released by the unwinding.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

TEST(CriticalError, EndsOnlyTheStageOnAWorkerThread) {
    LogCapture capture;
    int code = -5;
    int released = 0;
    // The exception is caught on the worker thread itself; one escaping the thread's function
    // would end the program instead.
    std::thread worker([&] { code = RunCatchingCriticalError([&] { StageBody(released, true); }); });
    worker.join();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(released, 2);
    EXPECT_NE(capture.text().find("E715"), std::string::npos);
}

}  // namespace
