// The built lvx2lvc on a machine without a display: it runs offscreen by
// itself, prints its log on standard output (errors also on standard error),
// ends by itself and gives its exit code.
#include "compiler/shell/compiler_program.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "compiler/core/run/command_line.h"
#include "compiler/core/common/file_services.h"
#include "compiler/core/run/startup.h"
#include "tests/compiler/shell/shell_test_support.h"

extern char** environ;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Starts the program without a shell, with the environment given (a list of
// NAME=value), and collects both outputs; gives up after the time limit.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment, int seconds = 60) {
    ProgramRun run;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return run;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        close(out_pipe[1]);
        close(err_pipe[1]);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open_pipes = 2;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (open_pipes > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    if (open_pipes > 0) kill(pid, SIGKILL);
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    waitpid(pid, &run.status, 0);
    return run;
}

// The environment of a machine without a display.
std::vector<std::string> Headless() {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="})
            if (entry.rfind(drop, 0) == 0) entry.clear();
        if (!entry.empty()) environment.push_back(entry);
    }
    return environment;
}

std::string Compiler() {
    const char* build = std::getenv("ZIV_BUILD_DIR");
    return std::string(build ? build : ".") + "/compiler/shell/lvx2lvc";
}

const std::string kBanner = "LVX to LVC Compiler V5.24 (LVC6)\n";

std::string UsageLog() {
    return kBanner + "\n " + kUsageTexts[0] + kUsageTexts[1] + "\n ";
}

int ExitCodeOf(const ProgramRun& run) {
    EXPECT_TRUE(WIFEXITED(run.status)) << run.status;
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1000;
}

TEST(CompilerProgram, NoArgumentsPrintBannerAndUsageAndFail) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"-close"}}) {
        SCOPED_TRACE(arguments.size());
        ProgramRun run = RunProgram(Compiler(), arguments, Headless());
        EXPECT_EQ(ExitCodeOf(run), kExitUsage);
        EXPECT_EQ(run.out, UsageLog());
        EXPECT_EQ(run.err, "");
    }
}

TEST(CompilerProgram, QtTakesNoWordOfTheCommandLine) {
    // "-reverse" is an option of Qt's; for the compiler it is unknown.
    ProgramRun run = RunProgram(Compiler(), {"level", "-pal", "p.pcx", "-reverse"}, Headless());
    EXPECT_EQ(ExitCodeOf(run), kExitUsage);
    EXPECT_EQ(run.out, UsageLog());
}

TEST(CompilerProgram, CommandLineErrorsReachStandardError) {
    ProgramRun refused = RunProgram(Compiler(), {"level", "-pal", "p", "-r", "250,10"}, Headless());
    EXPECT_EQ(ExitCodeOf(refused), 255);  // -1
    EXPECT_EQ(refused.err, "Invalid option :  -r 250,10\n");
    EXPECT_EQ(refused.out, kBanner + refused.err);

    ProgramRun critical = RunProgram(Compiler(), {"level", "-pal", "p", "-jitter"}, Headless());
    EXPECT_EQ(ExitCodeOf(critical), kExitCriticalError);
    EXPECT_EQ(critical.err, "\n------ CRITICAL ERROR ------\nMissing command-line parameter for -jitter\n");
}

TEST(CompilerProgram, StageErrorEndsTheHeadlessRunWithExitCodeOne) {
    ProgramRun run = RunProgram(Compiler(), {"level", "-pal", "p.pcx"}, Headless());
    EXPECT_EQ(ExitCodeOf(run), kExitCriticalError);
    EXPECT_NE(run.err.find("------ CRITICAL ERROR ------"), std::string::npos);
    EXPECT_NE(run.out.find(run.err), std::string::npos);
    EXPECT_EQ(run.out.find("Time:"), std::string::npos);
}

// Runs in a child process of this test program (see the next test): the
// dialog is closed while stage 1 is still busy, as a user pressing the button
// would. The process must end at once with the exit code, without running
// static destructors under the stage thread.
TEST(CompilerProgramChild, LeavesWhileAStageRuns) {
    if (!std::getenv("ZIV_SHELL_CHILD")) GTEST_SKIP() << "runs as a child of LeavingDuringAStage";
    struct Marker {
        ~Marker() { std::fputs("static destructors ran\n", stdout); }
    };
    static Marker marker;

    StageBodies bodies;
    for (StageBody& body : bodies) body = [] {};
    bodies[0] = [] {
        std::fputs("stage 1 busy\n", stdout);
        std::fflush(stdout);
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    MapCompilerSetup setup;
    setup.bodies = bodies;
    setup.startTime = CurrentSeconds();
    // Presses the button once the stage thread is busy.
    QTimer::singleShot(300, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
    });
    int code = LeaveProgram(RunMapCompiler({"level", "-pal", "p.pcx"}, std::move(setup)));
    std::fprintf(stdout, "returned %d\n", code);
}

TEST(CompilerProgram, LeavingDuringAStage) {
    std::vector<std::string> environment = Headless();
    environment.push_back("ZIV_SHELL_CHILD=1");
    ProgramRun run = RunProgram("/proc/self/exe",
                                {"--gtest_filter=CompilerProgramChild.LeavesWhileAStageRuns"}, environment);
    EXPECT_EQ(ExitCodeOf(run), kExitCancelled);
    EXPECT_NE(run.out.find("stage 1 busy\n"), std::string::npos);
    EXPECT_EQ(run.out.find("returned"), std::string::npos);
    EXPECT_EQ(run.out.find("static destructors ran"), std::string::npos);
}

}  // namespace
