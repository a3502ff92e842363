/*
 * Tests how a compiler session starts: the banner it logs, the usage texts, the exit code and
 * action for sample command lines, and the echo of the command line under -verbose. Each test
 * collects the log through LogCapture. The tests share the global gOptions, which
 * StartCompilerSession reads and changes.
 */
#include "compiler/core/run/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/core/run/command_line.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/log_capture.h"

namespace {

// The banner is checked twice: once as the whole logged text, and once as the number of sink
// writes, because the one line arrives in three separate writes.
TEST(Startup, BannerComesInThreePieces) {
    LogCapture capture;
    // A thread count of 0 goes in so the test can show that starting the session raises it to 1.
    gOptions.threads = 0;
    StartCompilerSession("level -pal p");
    EXPECT_EQ(capture.text(), "LVX to LVC Compiler V5.24 (LVC6)\n");
    EXPECT_EQ(capture.sink().writes(), 3);
    EXPECT_EQ(gOptions.threads, 1);
}

TEST(Startup, UsageTextsAreLoggedWhole) {
    LogCapture capture;
    // An unknown option gives the usage action with a nonzero exit code.
    StartupResult result = StartCompilerSession("-nosuchoption");
    EXPECT_EQ(result.action, StartupAction::kShowUsage);
    EXPECT_NE(result.exitCode, 0);
    // The sink is emptied so that only the output of LogUsage below is compared.
    capture.sink().Clear();
    LogUsage();
    // LogUsage puts "\n " before the two texts and after them, and sounds one beep.
    std::string expected = std::string("\n ") + kUsageTexts[0] + kUsageTexts[1] + "\n ";
    EXPECT_EQ(capture.text(), expected);
    EXPECT_EQ(capture.sink().beeps(), 1);
    // The second text is longer than one formatted message may be.
    EXPECT_GT(std::string(kUsageTexts[1]).size(), 512u);
    // The second text is over 512 characters, so finding its last option here shows that its tail
    // was logged and not cut off.
    EXPECT_NE(capture.text().find("-noportals: do not calculate visibility through portals\n\n "),
              std::string::npos);
}

TEST(Startup, UsageTextsAreExact) {
    EXPECT_EQ(
        std::string(kUsageTexts[0]),
        "Usage: MAPFILE -pal PALFILE [OPTIONS]\n\nMAPFILE: filename.$$M\nPALFILE: filename.<PCX, RAW, BMP, "
        "LBM, or LMP>\nOPTIONS:\n-litmapsonly: does not create lightmaps for completely dark faces\n"
        "-zoomlevel X: level is scaled up X times during calculations\n-autozoom: map compiler tries scaling "
        "factor [1..zoomlevel]\n-nod3dlmaps: uses old 8-bit lightmaps\n-gamma X: adjusts gamma correction, "
        "default:1.5\n-keepportal : keeps .$$P portal file for inspection\n");
    EXPECT_EQ(
        std::string(kUsageTexts[1]),
        "-nodetail: converts all detail blocks into regular geometry\n-forcedetail: keeps detail blocks "
        "despite lighting interference\n-nh: LVC5 collision detection\n-solidsky: make all sky textures "
        "solid (reduces portals, breaks flares)\n-bound X: maximum level coordinates +X to -X-lmambient X: "
        "adjust high light gradient (0) vs. high ambient light (100)\n-jitter X: jitter distance for "
        "non-preview smooth shading (1..8), default:8\n-verbose: display all warnings\n-quiet: minimal "
        "output\n-close: close compiler when build is finished\n-noportals: do not calculate visibility "
        "through portals\n");
}

TEST(Startup, ExitCodes) {
    struct Case {
        const char* line;
        StartupAction action;
        int exit_code;
    };
    // A full line compiles and succeeds, an empty line shows usage, -gamma without its value ends
    // with a critical error, and "-r 1" ends as refused.
    const Case cases[] = {
        {"level -pal p", StartupAction::kCompile, kExitSuccess},
        {"", StartupAction::kShowUsage, kExitUsage},
        {"level -pal p -gamma", StartupAction::kEnd, kExitCriticalError},
        {"level -pal p -r 1", StartupAction::kEnd, kExitRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture capture;
        StartupResult result = StartCompilerSession(c.line);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.exitCode, c.exit_code);
    }
    // The usage exit code must differ from 0, so a run that only shows usage never reports
    // success.
    EXPECT_NE(kExitUsage, 0);
}

TEST(Startup, VerboseEchoBreaksLongLines) {
    EXPECT_EQ(CommandLineEcho("short"), "short");
    std::string line;
    // The 300 letters cycle through a to z, so each 60-character piece differs and a wrong cut
    // would show.
    for (int i = 0; i < 300; ++i) line += static_cast<char>('a' + i % 26);
    std::string echo = CommandLineEcho(line);
    // The echo is four 60-character lines, each with a newline (244 characters), plus the first 6
    // characters of the fifth piece, 250 in all; characters from 246 on are dropped.
    EXPECT_EQ(echo.size(), 250u);
    EXPECT_EQ(echo, line.substr(0, 60) + "\n" + line.substr(60, 60) + "\n" + line.substr(120, 60) + "\n" +
                        line.substr(180, 60) + "\n" + line.substr(240, 6));
    // A line of exactly 60 characters still gets its newline.
    EXPECT_EQ(CommandLineEcho(line.substr(0, 60)), line.substr(0, 60) + "\n");

    LogCapture capture;
    std::string verbose = "-verbose level -pal p " + std::string(100, 'x');
    StartCompilerSession(verbose);
    // The echo follows the banner after a blank line and ends with a newline.
    EXPECT_NE(capture.text().find("(LVC6)\n\n" + CommandLineEcho(verbose) + "\n"), std::string::npos);
}

}  // namespace
