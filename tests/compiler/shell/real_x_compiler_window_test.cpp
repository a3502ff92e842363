// lvx2lvc started with a display, as the editor's Build starts it: once its
// log shows that the run is over, Return typed into its window through the X
// server presses "Ok", and the program ends with the run's exit status.
// Runs under a virtual X server (the suite's real-X CTest entry); skipped
// offscreen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "compiler/core/run/startup.h"
#include "tests/support/file_bytes.h"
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
        if (QGuiApplication::platformName() != "xcb" || std::system("xdotool version >/dev/null 2>&1") != 0) {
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

        const std::string window =
            CommandOutput("timeout 20 xdotool search --sync --onlyvisible --pid " +
                          std::to_string(compiler.pid()) + " --name '^Map Compiler$' | head -n 1");
        ASSERT_FALSE(window.empty()) << "no \"Map Compiler\" window";
        // The stage thread logs an error before the window hears of it, so
        // the key is typed again while the window stays: a Return that comes
        // before the end must do nothing.
        for (int attempt = 0; attempt < 5 && !compiler.Ended(); ++attempt) {
            ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window + " key Return").c_str()), 0);
            WaitFor([&] { return compiler.Ended(); }, std::chrono::seconds(2));
        }
        ASSERT_TRUE(compiler.Ended()) << "Return left the window open";
        ASSERT_TRUE(WIFEXITED(compiler.status())) << compiler.status();
        EXPECT_EQ(WEXITSTATUS(compiler.status()), c.status);
        EXPECT_EQ(fs::exists(dir_.path() / "sample.lvc"), c.status == kExitSuccess);
    }
}

}  // namespace
