// The compiler program without its dialog: banner, usage and exit codes, both
// through the run function and through the built program.
#include "compiler/shell/headless_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compiler/core/command_line.h"
#include "compiler/core/log.h"
#include "compiler/core/options.h"
#include "compiler/core/startup.h"

namespace {

// Gathers every log text, and the error channel's texts a second time apart; each write holds the
// mutex, and the tests read the strings only after the sink is taken off.
class TextSink : public LogSink {
public:
    void Write(std::string_view text, LogChannel channel) override {
        std::lock_guard<std::mutex> lock(mutex_);
        all += text;
        if (channel == LogChannel::kError) errors += text;
    }
    std::mutex mutex_;
    std::string all, errors;
};

struct RunResult {
    int exit_code;
    std::string log, errors;
};

// Options are reset before the run and again after, so no test starts with another's options; the
// sink is detached before its strings are read.
RunResult RunWith(const std::vector<std::string>& arguments) {
    ResetOptions();
    auto sink = std::make_shared<TextSink>();
    SetLogSink(sink);
    int code = RunCompilerWithoutDialog(arguments);
    SetLogSink(nullptr);
    ResetOptions();
    return {code, sink->all, sink->errors};
}

const char* const kBanner = "LVX to LVC Compiler V5.24 (LVC6)\n";

// A missing palette, a missing level or an unknown option all give the same usage log.
TEST(HeadlessRun, InvalidArgumentsShowUsageAndFail) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"level"}, {"-pal", "p"}, {"level", "-pal", "p", "-bogus"}}) {
        RunResult run = RunWith(arguments);
        EXPECT_EQ(run.exit_code, kExitUsage);
        EXPECT_EQ(run.log, std::string(kBanner) + "\n " + kUsageTexts[0] + kUsageTexts[1] + "\n ");
    }
}

TEST(HeadlessRun, ValidArgumentsDoNotClaimSuccess) {
    RunResult run = RunWith({"level", "-pal", "p.pcx", "-light rgb"});
    EXPECT_NE(run.exit_code, 0);
    // rfind from position 0 only checks that the log begins with the banner.
    EXPECT_EQ(run.log.rfind(kBanner, 0), 0u);
    EXPECT_NE(run.errors.find("nothing was compiled"), std::string::npos);
}

TEST(HeadlessRun, RefusedAndCriticalEndAtOnce) {
    RunResult refused = RunWith({"level", "-pal", "p", "-r", "250,10"});
    // A refused option ends the run before any stage, with its own exit code; a missing option
    // parameter ends it as a critical error.
    EXPECT_EQ(refused.exit_code, kExitRefused);
    EXPECT_EQ(refused.errors, "Invalid option :  -r 250,10\n");
    RunResult critical = RunWith({"level", "-pal", "p", "-jitter"});
    EXPECT_EQ(critical.exit_code, kExitCriticalError);
    EXPECT_EQ(critical.errors,
              "\n------ CRITICAL ERROR ------\nMissing command-line parameter for -jitter\n");
}

struct ProgramRun {
    int status;
    std::string out, err;
};

// Reads until read gives 0 (end of file) or an error, then closes the descriptor.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// Starts the built program without a shell and collects its output.
ProgramRun RunProgram(const std::vector<std::string>& arguments) {
    const char* build = std::getenv("ZIV_BUILD_DIR");
    std::string program = std::string(build ? build : ".") + "/compiler/shell/lvx2lvc";
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {-1, "", ""};
    pid_t pid = fork();
    // In the child, standard output and error go to the write ends of the pipes; 127 is the exit
    // code when execv fails.
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent must close its write ends, or ReadAll would never see end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // Small outputs: reading one pipe after the other cannot block the child.
    std::string out = ReadAll(out_pipe[0]);
    std::string err = ReadAll(err_pipe[0]);
    int status = 0;
    // Waiting only after both pipes are drained leaves no output unread.
    waitpid(pid, &status, 0);
    return {status, out, err};
}

TEST(HeadlessRun, ProgramPrintsBannerAndUsage) {
    ProgramRun run = RunProgram({});
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), kExitUsage);
    EXPECT_EQ(run.out, std::string(kBanner) + "\n " + kUsageTexts[0] + kUsageTexts[1] + "\n ");
    EXPECT_EQ(run.err, "");
}

TEST(HeadlessRun, ProgramCopiesErrorsToStandardError) {
    ProgramRun run = RunProgram({"level.$$p", "-pal", "p"});
    ASSERT_TRUE(WIFEXITED(run.status));
    // 255 is an exit code of -1; every error line is also in the log on standard output.
    EXPECT_EQ(WEXITSTATUS(run.status), 255);
    EXPECT_NE(run.err.find("Level file level.$$p"), std::string::npos);
    EXPECT_NE(run.out.find(run.err), std::string::npos);
}

}  // namespace
