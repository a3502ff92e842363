/*
 * Tests the global log: formatted and raw text go to whichever sink is installed, and nothing is
 * written while no sink is set. Formatted output stops at 512 characters, while LogText passes
 * whole texts. Swapping sinks from another thread loses no write. The console sink and the
 * text-to-number conversions are checked too, including that a decimal-comma locale does not reach
 * them.
 */
#include "compiler/core/common/log.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compiler/core/common/c_locale.h"
#include "compiler/core/run/console_log_sink.h"
#include "tests/compiler/core/log_capture.h"

namespace {

TEST(Log, WithoutSinkNothingIsWritten) {
    SetLogSink(nullptr);
    // All three write functions report -1 while no sink is set; with a sink, LogPrintf and
    // LogErrorPrintf report 1 in the next test.
    EXPECT_EQ(LogPrintf("x %d", 1), -1);
    EXPECT_EQ(LogErrorPrintf("x"), -1);
    EXPECT_EQ(LogText("x"), -1);
}

TEST(Log, FormatsAndHandsRawTextToTheSink) {
    LogCapture capture;
    EXPECT_EQ(LogPrintf("LVX to LVC Compiler V"), 1);
    EXPECT_EQ(LogPrintf("%s%d\n", "5.2", 4), 1);
    EXPECT_EQ(LogPrintf("\t%5.1f sec", 3.25), 1);
    // Pieces arrive unchanged and joined: %5.1f turns 3.25 into the five characters "  3.2". Only
    // LogErrorPrintf reaches the error text.
    EXPECT_EQ(capture.text(), "LVX to LVC Compiler V5.24\n\t  3.2 sec");
    EXPECT_EQ(capture.errors(), "");
    EXPECT_EQ(LogErrorPrintf("bad %s\n", "x"), 1);
    EXPECT_EQ(capture.errors(), "bad x\n");
}

TEST(Log, FormattedTextIsCutAt512Characters) {
    LogCapture capture;
    std::string long_text(600, 'a');
    // Of the 600 characters passed in, only the first 512 come out.
    LogPrintf("%s", long_text.c_str());
    EXPECT_EQ(capture.text(), std::string(512, 'a'));
    capture.sink().Clear();
    // LogText hands over whole texts.
    LogText(long_text);
    EXPECT_EQ(capture.text(), long_text);
}

TEST(Log, ReplacingTheSinkWhileWritingIsSafe) {
    auto first = std::make_shared<CaptureSink>();
    auto second = std::make_shared<CaptureSink>();
    SetLogSink(first);
    std::thread writer([] {
        for (int i = 0; i < 2000; ++i) LogPrintf("%d\n", i);
    });
    // 200 swaps race 2000 writes; the two sinks' counts must add up to exactly 2000, so no write
    // is dropped or delivered twice.
    for (int i = 0; i < 200; ++i) SetLogSink(i % 2 ? first : second);
    writer.join();
    SetLogSink(nullptr);
    EXPECT_GT(first->writes() + second->writes(), 0);
    EXPECT_EQ(first->writes() + second->writes(), 2000);
}

TEST(Log, ConsoleSinkCopiesErrorsToTheErrorStream) {
    std::ostringstream out, errors;
    auto sink = std::make_shared<ConsoleLogSink>(out, errors);
    SetLogSink(sink);
    LogPrintf("banner ");
    LogErrorPrintf("refused\n");
    LogText("usage\n");
    SetLogSink(nullptr);
    // An error line appears in the main stream in its place and is copied, alone, to the error
    // stream; LogText goes to the main stream only.
    EXPECT_EQ(out.str(), "banner refused\nusage\n");
    EXPECT_EQ(errors.str(), "refused\n");
}

TEST(Log, NumbersUseTheCLocale) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
    LogCapture capture;
    LogPrintf("%.1f", 1.5);
    double read = TextToFloat("1.5");
    // The locale is put back before the checks, so a failing check cannot leave it changed for
    // later tests.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(capture.text(), "1.5");
    EXPECT_DOUBLE_EQ(read, 1.5);
}

TEST(Log, TextToNumbers) {
    EXPECT_DOUBLE_EQ(TextToFloat("  -2.5e1xyz"), -25.0);
    EXPECT_DOUBLE_EQ(TextToFloat("abc"), 0.0);
    EXPECT_DOUBLE_EQ(TextToFloat(nullptr), 0.0);
    EXPECT_EQ(TextToInt(" +42abc"), 42);
    EXPECT_EQ(TextToInt("-7"), -7);
    EXPECT_EQ(TextToInt("x"), 0);
    // Text beyond the int32 range clamps to its limits, 2147483647 and -2147483648.
    EXPECT_EQ(TextToInt("99999999999"), 2147483647);
    EXPECT_EQ(TextToInt("-99999999999"), -2147483647 - 1);
}

}  // namespace
