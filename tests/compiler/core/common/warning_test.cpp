/*
 * Tests Warning, which prints a kind's text only the first time that kind is met unless -verbose
 * is set, and hides it under -quiet. Every warning is counted in WarningCount whether printed or
 * not, except kinds that are not counted. Options on each call choose the show mode, the counting,
 * a per-instance flag or a flag shared between codes. ResetWarnings clears both the count and the
 * flags.
 */
#include "compiler/core/common/warning.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/core/run/options.h"
#include "tests/compiler/core/log_capture.h"

namespace {

const char* const kW072 = " \nWARNING W072: block %d - plane %d too narrow!\n";

TEST(Warning, FirstOfKindQuietAndVerbose) {
    struct Case {
        const char* name;
        bool quiet, verbose;
        const char* log;
    };
    const Case cases[] = {
        {"plain: only the first", false, false, " \nWARNING W072: block 1 - plane 2 too narrow!\n"},
        {"verbose: all", false, true,
         " \nWARNING W072: block 1 - plane 2 too narrow!\n \nWARNING W072: block 3 - plane 4 too narrow!\n"},
        {"quiet: none", true, false, ""},
        {"quiet wins over verbose", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        gOptions.quiet = c.quiet;
        gOptions.verbose = c.verbose;
        // Each case expects a count of 2 and a fresh first-of-kind flag, so both start over with
        // each new capture.
        Warning("W072", kW072, 1, 2);
        Warning("W072", kW072, 3, 4);
        EXPECT_EQ(capture.text(), c.log);
        EXPECT_EQ(WarningCount.load(), 2) << "every warning counts, printed or not";
    }
}

TEST(Warning, KindsAreTrackedSeparately) {
    LogCapture capture;
    EXPECT_TRUE(Warning("W072", "a"));
    EXPECT_TRUE(Warning("W071", "b"));
    // Each code has its own first-time flag, so W071 still prints after W072 has.
    EXPECT_FALSE(Warning("W072", "c"));
    EXPECT_FALSE(Warning("W071", "d"));
    EXPECT_EQ(capture.text(), "ab");
    EXPECT_EQ(WarningCount.load(), 4);
}

TEST(Warning, MetWhileQuietStaysHiddenAfterwards) {
    LogCapture capture;
    gOptions.quiet = true;
    // Being met under -quiet sets the flag, so the kind stays hidden even once -quiet is off,
    // until -verbose shows it again.
    EXPECT_FALSE(Warning("W010", "trial pass"));
    gOptions.quiet = false;
    EXPECT_FALSE(Warning("W010", "final pass"));
    gOptions.verbose = true;
    EXPECT_TRUE(Warning("W010", "verbose pass"));
    EXPECT_EQ(capture.text(), "verbose pass");
}

TEST(Warning, UncountedKinds) {
    LogCapture capture;
    for (const char* code : {"W013", "W030", "W064", "W066", "W201", "W202"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(IsUncountedWarningCode(code));
        Warning(code, "x");
    }
    EXPECT_EQ(WarningCount.load(), 0);
    EXPECT_EQ(capture.text(), "xxxxxx");

    for (const char* code : {"W010", "W050", "W071a", "177", "W110"})
        EXPECT_FALSE(IsUncountedWarningCode(code));
    // A code without the W prefix, such as "177", is counted as usual.
    Warning("177", " \nWARNING 177: Can't create portal!");
    EXPECT_EQ(WarningCount.load(), 1);
    // The W050 of a missing texture is shown always and not counted; the
    // W050 of a long model name is shown always and counted.
    Warning({.code = "W050", .show = WarningShow::kAlways, .counting = WarningCounting::kNotCounted}, "t");
    EXPECT_EQ(WarningCount.load(), 1);
    Warning({.code = "W050", .show = WarningShow::kAlways}, "m");
    EXPECT_EQ(WarningCount.load(), 2);
    Warning({.code = "W022", .show = WarningShow::kAlways, .counting = WarningCounting::kNotCounted}, "r");
    // An explicit counting choice overrides the code's default both ways: W050 is counted unless
    // told not to be, and W013 is counted when told to be, bringing the total to 3.
    Warning({.code = "W013", .counting = WarningCounting::kCounted}, "c");
    EXPECT_EQ(WarningCount.load(), 3);
}

TEST(Warning, FlagsPerInstanceAndShared) {
    LogCapture capture;
    // Per box index.
    EXPECT_TRUE(Warning({.code = "W013", .instance = 0}, "0"));
    EXPECT_TRUE(Warning({.code = "W013", .instance = 1}, "1"));
    // Each instance keeps its own flag, so index 1 prints once even though index 0 printed first.
    EXPECT_FALSE(Warning({.code = "W013", .instance = 1}, "1"));
    // W201 and W202 share one flag.
    EXPECT_TRUE(Warning({.code = "W201", .flag = "W201"}, "a"));
    // Because it shares the W201 flag, W202 stays hidden after W201 has printed.
    EXPECT_FALSE(Warning({.code = "W202", .flag = "W201"}, "b"));
    EXPECT_EQ(capture.text(), "01a");
}

TEST(Warning, ShowModes) {
    struct Case {
        WarningShow show;
        bool quiet, verbose;
        int printed;  // of two calls
    };
    const Case cases[] = {
        {WarningShow::kEveryTime, false, false, 2},   {WarningShow::kEveryTime, true, false, 0},
        {WarningShow::kAlways, true, false, 2},       {WarningShow::kAlways, false, false, 2},
        {WarningShow::kVerboseOnly, false, false, 0}, {WarningShow::kVerboseOnly, false, true, 2},
        {WarningShow::kVerboseOnly, true, true, 0},
    };
    for (const Case& c : cases) {
        // Packs show mode, quiet and verbose into one number, so a failing case can be told apart.
        SCOPED_TRACE(static_cast<int>(c.show) * 100 + c.quiet * 10 + c.verbose);
        LogCapture capture;
        gOptions.quiet = c.quiet;
        gOptions.verbose = c.verbose;
        int printed = 0;
        for (int i = 0; i < 2; ++i)
            printed += Warning({.code = "W066", .show = c.show}, " \nWARNING W066 (%d)\n", i);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(WarningCount.load(), 0);
    }
}

TEST(Warning, ResetClearsCountAndFlags) {
    LogCapture capture;
    Warning("W072", "a");
    ResetWarnings();
    EXPECT_EQ(WarningCount.load(), 0);
    EXPECT_TRUE(Warning("W072", "b"));
    // The reading of the level source clears only the count.
    WarningCount = 0;
    // Clearing only the count leaves the W072 flag set, so "c" stays hidden but is still counted.
    EXPECT_FALSE(Warning("W072", "c"));
    EXPECT_EQ(WarningCount.load(), 1);
}

}  // namespace
