// Held-back log output: while a recording is alive the thread's log text,
// warnings and critical-error requests wait, and come out in order, counted
// and flagged then, when the recording is replayed.
#include "compiler/core/common/deferred_log.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/common/log.h"
#include "compiler/core/common/warning.h"
#include "tests/compiler/core/log_capture.h"

namespace {

// Two recordings are filled in the opposite order to their replay; the output follows replay
// order, and warnings are counted only when replayed, 0 before and 2 after.
TEST(DeferredLogTest, HeldUntilReplayedThenCountedInOrder) {
    LogCapture capture;
    DeferredLog first, second;
    {
        DeferredLog::Recording recording(second);
        EXPECT_TRUE(DeferredLog::Active());
        LogPrintf("b%d", 2);
        Warning("W072", "(second W072)");
    }
    {
        DeferredLog::Recording recording(first);
        LogText("a1");
        Warning("W072", "(first W072)");
        // CriticalError still throws while recording; only its log output, which goes to the error
        // stream as well, is held back.
        try {
            CriticalError("E%d", 9);
        } catch (const CriticalErrorException&) {
        }
    }
    EXPECT_FALSE(DeferredLog::Active());
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(WarningCount.load(), 0);

    first.Replay();
    second.Replay();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(capture.text(), "a1(first W072)\n------ CRITICAL ERROR ------\nE9b2");
    EXPECT_EQ(capture.errors(), "\n------ CRITICAL ERROR ------\nE9");
    EXPECT_EQ(capture.sink().events(), "TB");
    EXPECT_EQ(WarningCount.load(), 2);
}

// Outside any recording FirstInRecording always answers true; inside one it answers true only the
// first time for a key, and a nested recording starts fresh. The inner recording is replayed
// first, so its "i" comes before the outer "oO".
TEST(DeferredLogTest, InnermostRecordingRecordsAndKeysArePerRecording) {
    LogCapture capture;
    int key = 0;
    EXPECT_TRUE(DeferredLog::FirstInRecording(&key));
    EXPECT_TRUE(DeferredLog::FirstInRecording(&key));
    DeferredLog outer, inner;
    {
        DeferredLog::Recording a(outer);
        LogText("o");
        EXPECT_TRUE(DeferredLog::FirstInRecording(&key));
        EXPECT_FALSE(DeferredLog::FirstInRecording(&key));
        {
            DeferredLog::Recording b(inner);
            LogText("i");
            EXPECT_TRUE(DeferredLog::FirstInRecording(&key));
        }
        LogText("O");
    }
    inner.Replay();
    outer.Replay();
    EXPECT_EQ(capture.text(), "ioO");
    int ran = 0;
    // With no recording active the callable runs once, at the call.
    DeferredLog::InOrder([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

}  // namespace
