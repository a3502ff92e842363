// lvx2lvc started with a display, as the editor's Build starts it: once its
// log shows that the run is over, Return typed into its window through the X
// server presses "Ok", and the program ends with the run's exit status;
// Escape typed while it lights cancels the run, which leaves no compiled
// level. Runs under a virtual X server (the suite's real-X CTest entry);
// skipped offscreen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "compiler/core/run/startup.h"
#include "compiler/shell/map_compiler_dialog.h"
#include "tests/support/file_bytes.h"
#include "tests/support/real_x.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// What a shell command printed, without the last line end.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The built compiler, started in the folder on the X server of this test,
// its standard output and error going to files there.
class CompilerWindow {
public:
    CompilerWindow(const fs::path& folder, const std::vector<std::string>& arguments) : folder_(folder) {
        const char* build = std::getenv("ZIV_BUILD_DIR");
        const std::string program = std::string(build ? build : ".") + "/compiler/shell/lvx2lvc";
        pid_ = fork();
        if (pid_ != 0) return;
        if (chdir(folder.c_str()) != 0 || !freopen("out.txt", "w", stdout) ||
            !freopen("err.txt", "w", stderr))
            _exit(127);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ~CompilerWindow() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // What the program printed so far (nothing before it has made the file).
    std::string Output() const {
        const fs::path out = folder_ / "out.txt";
        return fs::exists(out) ? testing_support::ReadText(out.string()) : std::string();
    }

    // The program's "Map Compiler" window while the server shows it, else
    // empty. The id is looked up anew each time: a window that a key closed
    // is not typed into again.
    std::string ShownWindow() const {
        return CommandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                             " --name '^Map Compiler$' 2>/dev/null | head -n 1");
    }

    // True once the process has ended (its status in status()).
    bool Ended() {
        if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }
    int status() const { return status_; }
    pid_t pid() const { return pid_; }

private:
    fs::path folder_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// Limits that hold on a machine kept busy: a sanitizer build under load takes
// many times as long as on an idle machine to start, run and end.
constexpr std::chrono::seconds kWindowLimit(120);
constexpr std::chrono::seconds kEndLimit(120);

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class RealXCompilerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::HaveRealX()) {
            if (std::getenv("ZIV_REQUIRE_X")) FAIL() << "no X server with xdotool";
            GTEST_SKIP() << "needs an X server and xdotool";
        }
        const char* data = std::getenv("ZIV_TEST_DATA");
        const fs::path samples = fs::path(data ? data : "tests/data") / ".." / ".." / "samples";
        for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
            fs::copy_file(samples / file, dir_.path() / file);
    }

    testing_support::TempDir dir_;
};

TEST_F(RealXCompilerWindowTest, ReturnOnceTheLogShowsTheEndClosesTheWindowWithTheRunsStatus) {
    const struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* end_of_log;  // the log's last words once the run is over
        int status;
    } cases[] = {
        {"complete run", {"sample.$$M", "-pal", "sample.raw"}, " sec\n\n ", kExitSuccess},
        {"stage error",
         {"missing.$$M", "-pal", "sample.raw"},
         "------ CRITICAL ERROR ------\n",
         kExitCriticalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_.path() / "sample.lvc");
        CompilerWindow compiler(dir_.path(), c.arguments);
        ASSERT_GT(compiler.pid(), 0);
        ASSERT_TRUE(WaitFor(
            [&] { return compiler.Output().find(c.end_of_log) != std::string::npos || compiler.Ended(); },
            std::chrono::seconds(240)))
            << compiler.Output();
        ASSERT_FALSE(compiler.Ended()) << "the window closed by itself\n" << compiler.Output();

        ASSERT_TRUE(WaitFor([&] { return !compiler.ShownWindow().empty(); }, kWindowLimit))
            << "no \"Map Compiler\" window";
        // The stage thread logs an error before the window hears of it, so
        // the key is typed again while the window stays: a Return that comes
        // before the end must do nothing. A window that went between the look
        // and the key has taken the Return.
        bool shown = true;
        for (int attempt = 0; attempt < 6 && shown; ++attempt) {
            const std::string window = compiler.ShownWindow();
            if (window.empty()) break;
            const int typed = std::system(("xdotool windowfocus --sync " + window + " key Return").c_str());
            shown = !WaitFor([&] { return compiler.ShownWindow().empty(); }, std::chrono::seconds(10));
            ASSERT_TRUE(typed == 0 || !shown) << "xdotool could not type into the shown window";
        }
        ASSERT_FALSE(shown) << "Return left the window open";
        ASSERT_TRUE(WaitFor([&] { return compiler.Ended(); }, kEndLimit)) << "the window closed, the program stays";
        ASSERT_TRUE(WIFEXITED(compiler.status())) << compiler.status();
        EXPECT_EQ(WEXITSTATUS(compiler.status()), c.status);
        EXPECT_EQ(fs::exists(dir_.path() / "sample.lvc"), c.status == kExitSuccess);
    }
}

// Escape while the level is being lit cancels the run: the program ends with
// the cancelled status and leaves no compiled level, nor any file of the run.
// The compiler is held (SIGSTOP) from the moment its log shows the lighting
// until the key waits for it, so that the run cannot end before the key,
// however slowly the key gets there.
TEST_F(RealXCompilerWindowTest, EscapeWhileItLightsLeavesNoCompiledLevel) {
    const std::set<std::string> inputs = {"sample.$$M", "sample.$$w", "sample.raw"};
    CompilerWindow compiler(dir_.path(), {"sample.$$M", "-pal", "sample.raw"});
    ASSERT_GT(compiler.pid(), 0);
    ASSERT_TRUE(WaitFor(
        [&] { return compiler.Output().find("Generating lightmaps") != std::string::npos || compiler.Ended(); },
        std::chrono::seconds(240)))
        << compiler.Output();
    ASSERT_EQ(kill(compiler.pid(), SIGSTOP), 0) << "the run ended before it lit\n" << compiler.Output();
    const std::string window = compiler.ShownWindow();
    const bool typed =
        !window.empty() && std::system(("xdotool windowfocus --sync " + window + " key Escape").c_str()) == 0;
    ASSERT_EQ(kill(compiler.pid(), SIGCONT), 0);
    ASSERT_TRUE(typed) << "no \"Map Compiler\" window to type Escape into";

    ASSERT_TRUE(WaitFor([&] { return compiler.Ended(); }, kEndLimit)) << "Escape left the window open";
    ASSERT_TRUE(WIFEXITED(compiler.status())) << compiler.status();
    EXPECT_EQ(WEXITSTATUS(compiler.status()), kExitCancelled) << "not the cancelled status\n" << compiler.Output();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().filename() != "out.txt" && entry.path().filename() != "err.txt")
            left.insert(entry.path().filename().string());
    EXPECT_EQ(left, inputs) << "the cancelled run left files";
}

}  // namespace
