// The built program ZIV, run as a user runs it: without a display, and under
// a real X server (Xvfb) with keys typed through it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "editor/ui/app/bar_layout.h"
#include "editor/ui/app/ziv_app.h"
#include "platform/os/process.h"
#include "tests/editor/document/core_test_support.h"
#include "tests/editor/ui/app/settings_frame_layout.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app_test::FrameLayoutIn;
using testing_support::ReadBytes;

fs::path SourceRoot() {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return data ? fs::path(data).parent_path().parent_path() : fs::path(".");
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The exit status, -1 for a signal, -2 when it did not end in time (it is
// killed then).
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a command prints (its first line), run through the shell.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

bool OnPath(const char* program) {
    return !Output(std::string("command -v ") + program).empty();
}

// The frame showed its three tool bars on one row at the top and the
// Project bar at the left.
void ExpectDefaultBars(const fs::path& settings) {
    const BarLayout layout = FrameLayoutIn(settings);
    ASSERT_EQ(layout.bars.size(), 4u);
    int top = -1;
    int right = -1;
    for (int i = 0; i < 3; ++i) {
        const BarPlacement& bar = layout.bars[size_t(i)];
        EXPECT_EQ(bar.barId, 134 + i);
        EXPECT_EQ(bar.visible, 1);
        EXPECT_EQ(bar.side, kBarDockTop);
        if (top >= 0) {
            EXPECT_EQ(bar.rect.top, top);
        }
        EXPECT_GE(bar.rect.left, right);
        EXPECT_GT(bar.rect.right, bar.rect.left);
        top = bar.rect.top;
        right = bar.rect.right;
    }
    EXPECT_EQ(layout.bars[3].barId, 137);
    EXPECT_EQ(layout.bars[3].visible, 1);
    EXPECT_EQ(layout.bars[3].side, kBarDockLeft);
}

// The program folder of the build copied (the program writes its settings
// beside itself), the sample level in a folder of its own, and the user's
// configuration folder redirected.
class ZivProgram : public testing::Test {
protected:
    void SetUp() override {
        const fs::path build = fs::path(testing_support::BuildDir()) / "ziv";
        fs::create_directories(program);
        for (const char* file : {"ZIV", "ZIVS.DAT", "BYXBase.so"}) {
            std::error_code ec;
            fs::create_hard_link(build / file, program / file, ec);
            if (ec) fs::copy_file(build / file, program / file);
        }
        fs::create_directories(levels);
        for (const char* file : {"sample.lvx", "sample.wad", "sample.raw"})
            fs::copy_file(SourceRoot() / "samples" / file, levels / file);
        original = ReadBytes((levels / "sample.lvx").string());
        env.Set("XDG_CONFIG_HOME", dir.file("cfg"));
        env.Set("SOURCE_DATE_EPOCH", "1767268800");
    }
    // ZIV with the sample named relative to the folder it starts in.
    pid_t Start(const std::vector<std::string>& more = {}) {
        plat::ProcessStart start;
        start.program = (program / "ZIV").string();
        start.args = {"ZIV", "levels/sample.lvx"};
        start.args.insert(start.args.end(), more.begin(), more.end());
        start.workFolder = dir.path().string();
        pid_t pid = -1;
        int error = 0;
        EXPECT_TRUE(plat::StartProcess(start, &pid, &error)) << error;
        return pid;
    }
    // ZIV started on the sample, then ended with SIGTERM once it takes
    // termination signals (start-up then has left the folder it was started
    // in, for the program folder and then the level's); it exits with 0.
    void StartAndTerminate() {
        const pid_t pid = Start();
        ASSERT_GT(pid, 0);
        const fs::path proc = "/proc/" + std::to_string(pid) + "/cwd";
        EXPECT_TRUE(WaitFor(
            [&] {
                std::error_code ec;
                const fs::path cwd = fs::read_symlink(proc, ec);
                return !ec && cwd != dir.path();
            },
            60s));
        kill(pid, SIGTERM);
        EXPECT_EQ(WaitExit(pid, 60s), 0);
    }
    std::string Profile() const { return testing_support::ReadText(dir.file("cfg/ZIVS/ZIV.ini")); }

    testing_support::TempDir dir;
    testing_support::ScopedEnv env;
    fs::path program = dir.path() / "prog";
    fs::path levels = dir.path() / "levels";
    std::vector<uint8_t> original;
};

TEST_F(ZivProgram, WithoutADisplayItOpensTheLevelAndEndsOnSigterm) {
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    env.Unset("QT_QPA_PLATFORM");
    StartAndTerminate();
    if (HasFatalFailure()) return;
    EXPECT_NE(Profile().find("File1=" + (levels / "sample.lvx").string()), std::string::npos) << Profile();
    EXPECT_TRUE(fs::exists(levels / "sample.ziv")) << "the level was open and closed";
    EXPECT_EQ(ReadBytes((levels / "sample.lvx").string()), original);
    EXPECT_TRUE(fs::exists(program / "ZIVS.CFG")) << "settings are written beside the program";
    ExpectDefaultBars(program / "ZIVS.CFG");
}

// What a script without a display asks: the level's views in a picture, then
// the end; a picture that cannot be written is a failure.
TEST_F(ZivProgram, WithScreenshotItWritesTheViewsIntoAPictureAndEnds) {
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    env.Set("QT_QPA_PLATFORM", "offscreen");
    // Named relative to the folder the editor starts in (it changes folder
    // while it starts).
    const std::string picture = dir.file("views.png");
    pid_t pid = Start({"-screenshot=views.png"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid, 60s), 0);
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull()) << "no picture in " << picture;
    EXPECT_GE(image.width(), 640);
    EXPECT_GE(image.height(), 480);
    // The views drew the sample's rooms: many colours, not a blank frame.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 16u);
    EXPECT_EQ(ReadBytes((levels / "sample.lvx").string()), original);

    pid = Start({"-screenshot=" + dir.file("no/such/folder/views.png")});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid, 60s), CZIVApp::kExitNoPicture);
}

// The saved camera settings of the level's side file go through a run of the
// program: read when the level opens, written back when it closes.
TEST_F(ZivProgram, WithoutADisplayItKeepsTheLevelsSavedViews) {
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    env.Unset("QT_QPA_PLATFORM");
    std::string vlist = "vlist {\n";
    for (const char* setting : {"\"north\" {\n\t1:1 (0 0 1) (0 0 0) (0 1 0) 1.5 (16 0) (0 0) [0]\n",
                                "\"south\" {\n\t1:1 (0 0 1) (0 0 0) (0 1 0) 2 (48 -8) (0 0) [0]\n"}) {
        vlist += setting;
        vlist += "\t8:1 (250 -250 250) (0 0 0) (0 0 1) 1 (0 0) (0 0) [0]\n}\n";
    }
    testing_support::WriteText((levels / "sample.ziv").string(), vlist + "}\n");
    StartAndTerminate();
    if (HasFatalFailure()) return;
    const std::string side = testing_support::ReadText((levels / "sample.ziv").string());
    const size_t north = side.find("\"north\" {");
    const size_t south = side.find("\"south\" {");
    ASSERT_NE(north, std::string::npos) << side;
    ASSERT_NE(south, std::string::npos) << side;
    EXPECT_LT(north, south);
    EXPECT_NE(side.find("1.5 (16 0)", north), std::string::npos) << side;
    EXPECT_NE(side.find("2 (48 -8)", south), std::string::npos) << side;
    EXPECT_NE(side.find("8:1 (250 -250 250)", south), std::string::npos) << side;
}

// Xvfb on a free display for the test's lifetime.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 90; n < 140 && pid_ <= 0; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            plat::ProcessStart start;
            start.program = Output("command -v Xvfb");
            while (!start.program.empty() && start.program.back() == '\n') start.program.pop_back();
            start.args = {"Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
            int error = 0;
            if (!plat::StartProcess(start, &pid_, &error)) return;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (WaitFor([&] { return fs::exists(socket); }, 10s)) {
                name_ = ":" + std::to_string(n);
            } else {
                kill(pid_, SIGTERM);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
            }
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            WaitExit(pid_, 10s);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST_F(ZivProgram, UnderAnXServerItShowsItsWindowAndSavesOnCtrlS) {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
        ASSERT_TRUE(OnPath(tool)) << tool << " is missing: scripts/setup installs it";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    env.Set("DISPLAY", display.name());
    env.Set("QT_QPA_PLATFORM", "xcb");
    const pid_t pid = Start();
    ASSERT_GT(pid, 0);

    std::string window;
    const bool shown = WaitFor(
        [&] {
            window = Output("xdotool search --onlyvisible --name '^ZIV - sample.lvx$'");
            return !window.empty();
        },
        60s);
    if (!shown) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "no window appeared";
    }
    window = window.substr(0, window.find('\n'));
    const std::string info = Output("xwininfo -id " + window);
    EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos) << info;
    EXPECT_NE(Output("xwininfo -root -tree").find("\"ZIV - sample.lvx\""), std::string::npos);

    // Ctrl+S typed into the window saves the level: the file already holds
    // it, so only the side file is written; the level and its lack of a
    // backup stay.
    Output("xdotool windowfocus --sync " + window);
    Output("xdotool key --clearmodifiers ctrl+s");
    EXPECT_TRUE(WaitFor([&] { return fs::exists(levels / "sample.ziv"); }, 20s)) << "Ctrl+S saved nothing";
    EXPECT_EQ(ReadBytes((levels / "sample.lvx").string()), original);
    EXPECT_FALSE(fs::exists(levels / "sample.bak"));

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 60s), 0);
    EXPECT_TRUE(Output("xdotool search --name '^ZIV'").empty()) << "the window is gone";
    ExpectDefaultBars(program / "ZIVS.CFG");
}

}  // namespace
