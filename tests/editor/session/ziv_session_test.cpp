// A level designer's session with the built ZIV, driven through a real X
// server: the test's own Xvfb, keys and clicks sent through the server by
// xdotool, windows found by their titles. The results are checked in the
// files the session leaves (the level source, the side file, ZIVS.CFG, the
// recent-file list), and the four views are photographed at the end.

#include <gtest/gtest.h>
#include <signal.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/ui/dialogs/wad_manager_dlg.h"
#include "level/blocks/face_surface.h"
#include "level/files/lvx_reader.h"
#include "level/objects/group_object.h"
#include "library/pictures_pcx.h"
#include "platform/ui/dialog_units.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/editor/session/child_process.h"
#include "tests/editor/session/virtual_display.h"
#include "tests/editor/ui/app/settings_frame_layout.h"
#include "tests/level/level_tree_builder.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"
#include "tools/levelgen/palette.h"
#include "tools/levelgen/texture_wad.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace session_test;

// Limits that hold on a machine kept busy: a sanitized build there takes many
// times as long to start and to answer as on an idle one. A limit only costs
// time when the step has failed anyway.
constexpr auto kStartLimit = 180s;
constexpr auto kStepLimit = 60s;
// In the main window's default layout (800x600): the Project bar's Views tab,
// and the first item of its page.
const QPoint kViewsTab(99, 568);
const QPoint kViewsListItem(60, 81);
// The File bar's Build button (the bricks), below the menu bar.
const QPoint kBuildButton(188, 34);
// The Edit bar's Object Move button.
const QPoint kObjectMoveButton(311, 34);
// The Project bar's Textures tab, right of the Views tab (only partly shown
// in the bar's default width).
const QPoint kTexturesTab(150, 568);

fs::path SourceRoot() {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return data ? fs::path(data).parent_path().parent_path() : fs::path(".");
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "\"" : ", \"") + text + "\"";
    return out.empty() ? "none" : out;
}

// The selected object's marker: the point nearest the picture's top left of
// the colour the views draw the selection in; a null point when none shows.
QPoint MarkerNearestTopLeft(const QImage& shot) {
    QPoint best;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() < 160 || c.green() > 96 || c.blue() > 96) continue;
            // On a view's black ground, not on a tool bar's button.
            if (x < 8 || x + 8 >= shot.width() || shot.pixel(x - 8, y) != qRgb(0, 0, 0) ||
                shot.pixel(x + 8, y) != qRgb(0, 0, 0))
                continue;
            if (best.isNull() || x + y < best.x() + best.y()) best = QPoint(x, y);
        }
    return best;
}

// Whether the selection's colour shows within radius pixels of the point.
bool SelectionColourNear(const QImage& shot, const QPoint& at, int radius) {
    for (int y = std::max(0, at.y() - radius); y <= std::min(shot.height() - 1, at.y() + radius); ++y)
        for (int x = std::max(0, at.x() - radius); x <= std::min(shot.width() - 1, at.x() + radius); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() >= 160 && c.green() <= 96 && c.blue() <= 96) return true;
        }
    return false;
}

// The distance in pixels between a view's grid lines: the commonest gap
// between the lines crossing a row above the point (one not on a horizontal
// line: the one with the most gaps); 0 when none shows.
int GridSpacing(const QImage& shot, const QPoint& at) {
    int best = 0, count = 0;
    for (int y = at.y() - 40; y < at.y() - 20 && !at.isNull(); ++y) {
        if (y < 0) continue;
        std::vector<int> lines;
        bool inLine = false;
        for (int x = std::max(0, at.x() - 120); x < std::min(shot.width(), at.x() + 120); ++x) {
            const bool lit = shot.pixel(x, y) != qRgb(0, 0, 0);
            if (lit && !inLine) lines.push_back(x);
            inLine = lit;
        }
        std::map<int, int> gaps;
        for (size_t i = 1; i < lines.size(); ++i) ++gaps[lines[i] - lines[i - 1]];
        for (const auto& [gap, n] : gaps)
            if (n > count) best = gap, count = n;
    }
    return count >= 4 ? best : 0;
}

// The process id of the parent's child that runs the program of that name
// (not yet ended), or 0.
pid_t ChildNamed(pid_t parent, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "<pid> (<name>) <state> <parent> ..."
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > line.size()) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent && state != 'Z' &&
            line.compare(open + 1, close - open - 1, name) == 0)
            return static_cast<pid_t>(std::stol(pid));
    }
    return 0;
}

// The program folder of the build copied (the editor writes its settings
// beside itself), a folder for the levels, the user's configuration folder
// redirected, and an X server of the test's own.
class ZivSession : public testing::Test {
protected:
    void SetUp() override {
        xdotool_ = ProgramOnPath("xdotool");
        ASSERT_FALSE(xdotool_.empty()) << "xdotool is not installed (scripts/setup installs it)";
        std::string why;
        ASSERT_TRUE(display_.Start(1280, 1024, &why)) << why;

        const fs::path build = fs::path(testing_support::BuildDir()) / "ziv";
        fs::create_directories(program_ / "work");
        for (const char* file : {"ZIV", "ZIVS.DAT", "BYXBase.so"}) {
            std::error_code ec;
            fs::create_hard_link(build / file, program_ / file, ec);
            if (ec) fs::copy_file(build / file, program_ / file);
        }
        // A new level takes the palette "palette.pcx" from the work folder,
        // which no data archive here ships: the sample's palette in a picture.
        const auto palette = testing_support::ReadBytes((SourceRoot() / "samples/sample.raw").string());
        ASSERT_EQ(palette.size(), size_t(kPaletteBytes));
        const unsigned char pixel[16] = {};
        ASSERT_TRUE(pictures_SavePCX((program_ / "work/palette.pcx").c_str(), pixel, 16,
                                     reinterpret_cast<const palentry_t*>(palette.data()), 4, 4, 1));
        fs::create_directories(levels_);
        // Build and Run find their programs in the editor's tool folder: the
        // real compiler, and a runner that records its command line.
        fs::create_directories(program_ / "bin");
        fs::create_symlink(fs::path(testing_support::BuildDir()) / "compiler/shell/lvx2lvc",
                           program_ / "bin/lvx2lvc");
        fs::create_symlink(testing_support::StandInProgram(), program_ / "bin/vexo");
        env_.Set("ZIV_RECORD_ARGS", dir_.file("%n.rec"));

        env_.Set("DISPLAY", display_.name());
        env_.Set("QT_QPA_PLATFORM", "xcb");
        env_.Unset("WAYLAND_DISPLAY");
        env_.Set("XDG_CONFIG_HOME", dir_.file("cfg"));
        env_.Set("SOURCE_DATE_EPOCH", "1767268800");
    }

    // Starts the editor with the arguments.
    void LaunchZiv(const std::vector<std::string>& arguments) {
        std::vector<std::string> args = {"ZIV"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::string why;
        ASSERT_TRUE(ziv_.Start((program_ / "ZIV").string(), args, dir_.path().string(), false, &why)) << why;
    }
    // Waits for the editor's main window with the title (its one top-level
    // window that is no dialog).
    void WaitForMainWindow(const std::string& title) {
        main_ = 0;
        WaitUntil(
            [&] {
                for (unsigned long window : display_.WindowsTitled(title))
                    if (!display_.IsDialog(window)) main_ = window;
                return main_ != 0 || !ziv_.Running();
            },
            kStartLimit);
        ASSERT_NE(main_, 0u) << "no main window \"" << title << "\" within " << kStartLimit.count()
                             << " s; windows: " << Joined(display_.Titles());
    }

    // xdotool with the arguments, to its end.
    void Xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> args = {"xdotool"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        ASSERT_EQ(RunToEnd(xdotool_, args, kStepLimit), 0) << "xdotool " << Joined(arguments);
    }
    // Keys typed into the main window (no window manager gives it the focus).
    void Keys(const std::vector<std::string>& keys) {
        Xdotool({"windowfocus", "--sync", std::to_string(main_)});
        for (const std::string& key : keys) Xdotool({"key", "--clearmodifiers", key});
    }
    // The whole screen into a picture beside the test program, for a failure
    // message to point at.
    std::string Evidence() {
        const fs::path file = fs::path(testing_support::BuildDir()) / "tests" / "ziv_session_failure.png";
        display_.Grab({0, 0, 1280, 1024}).save(QString::fromStdString(file.string()), "PNG");
        return " (the screen: " + file.string() + ")";
    }
    // A click of the mouse button at the point of the main window.
    void Click(int x, int y, int button) {
        Xdotool(
            {"mousemove", "--sync", "--window", std::to_string(main_), std::to_string(x), std::to_string(y)});
        Xdotool({"click", std::to_string(button)});
    }
    // Waits for the main window's title (a file opened or saved, New done).
    // The first start has no recent level: it tries the default level, which
    // is not there, and says so; OK closes the message, then Ctrl+N makes a
    // new level.
    void FirstStartThenNew() {
        LaunchZiv({});
        const unsigned long message = WaitForDialog("ZIV", kStartLimit);
        ASSERT_NE(message, 0u) << "no message about the missing default level; windows: "
                               << Joined(display_.Titles());
        Xdotool({"windowfocus", "--sync", std::to_string(message)});
        Xdotool({"key", "Return"});
        WaitForMainWindow("ZIV");
        Keys({"ctrl+n"});
        ExpectTitle("ZIV - untitled.lvx");
    }
    void ExpectTitle(const std::string& title) {
        EXPECT_TRUE(WaitUntil([&] { return display_.Title(main_) == title; }, kStepLimit))
            << "the main window says \"" << display_.Title(main_) << "\", not \"" << title
            << "\"; windows: " << Joined(display_.Titles()) << Evidence();
    }
    // File > Save As with the path typed into the file dialog.
    void SaveAsTyped(const fs::path& level) {
        Keys({"alt+f", "a"});
        const unsigned long dialog = WaitForDialog("ZIV");
        ASSERT_NE(dialog, 0u) << "File > Save As showed no dialog; windows: " << Joined(display_.Titles())
                              << Evidence();
        ChooseFileTyped(dialog, level);
    }
    // The editor's dialog or message box with the title, once it shows.
    unsigned long WaitForDialog(const std::string& title, std::chrono::milliseconds limit = kStepLimit) {
        unsigned long found = 0;
        WaitUntil(
            [&] {
                for (unsigned long window : display_.WindowsTitled(title))
                    if (display_.IsDialog(window)) found = window;
                return found != 0;
            },
            limit);
        return found;
    }
    // The titles of the dialogs and message boxes that show.
    std::vector<std::string> OpenDialogs() {
        std::vector<std::string> titles;
        for (unsigned long window : display_.WindowsTitled("", true))
            if (display_.IsDialog(window)) titles.push_back(display_.Title(window));
        return titles;
    }
    // The place of the WAD Manager's control in the dialog, as its template
    // gives it in the base units of the dialog's font (worked out from the
    // size the template gives the dialog).
    QRect WadManagerControl(unsigned long dialog, int id) {
        const plat::DialogTemplate layout = CWadManagerDlg::MakeTemplate();
        const ScreenRect place = display_.Place(dialog);
        const plat::DialogBaseUnits base{int(std::lround(place.width * 4.0 / layout.cx)),
                                         int(std::lround(place.height * 8.0 / layout.cy))};
        for (const plat::ControlTemplate& control : layout.controls)
            if (control.id == id)
                return plat::DialogUnitsToPixels(QRect(control.x, control.y, control.cx, control.cy), base);
        ADD_FAILURE() << "the WAD Manager has no control " << id;
        return {};
    }
    void ClickWadManagerButton(unsigned long dialog, int id) {
        const QPoint middle = WadManagerControl(dialog, id).center();
        Xdotool({"mousemove", "--sync", "--window", std::to_string(dialog), std::to_string(middle.x()),
                 std::to_string(middle.y())});
        Xdotool({"click", "1"});
    }
    // Whether the WAD Manager's button shows enabled: a dark caption, where
    // a disabled one is light grey.
    bool WadManagerButtonEnabled(unsigned long dialog, int id) {
        const ScreenRect place = display_.Place(dialog);
        const QRect button = WadManagerControl(dialog, id).adjusted(3, 3, -3, -3);
        const QImage shot =
            display_.Grab({place.x + button.x(), place.y + button.y(), button.width(), button.height()});
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 96) return true;
        return false;
    }
    // The path typed into a file dialog's name field and Return, pressed
    // again while the dialog stays (its path completer may take one).
    void ChooseFileTyped(unsigned long dialog, const fs::path& path) {
        Xdotool({"windowfocus", "--sync", std::to_string(dialog)});
        Xdotool({"key", "--clearmodifiers", "ctrl+a"});
        Xdotool({"type", "--delay", "5", path.string()});
        // The window itself, whatever its title says meanwhile.
        const auto shown = [&] {
            const std::vector<unsigned long> windows = display_.WindowsTitled("", true);
            return std::find(windows.begin(), windows.end(), dialog) != windows.end();
        };
        for (int attempt = 0; attempt < 4 && shown(); ++attempt) {
            // A dialog that closes between the look and the key has taken
            // the Return: the key then finds no window.
            const int focused = RunToEnd(xdotool_, {"xdotool", "windowfocus", "--sync", std::to_string(dialog)},
                                         kStepLimit);
            if (focused != 0 && !shown()) break;
            ASSERT_EQ(focused, 0) << "xdotool could not focus the shown file dialog";
            Xdotool({"key", "Return"});
            WaitUntil([&] { return !shown(); }, 15s);
        }
        ASSERT_FALSE(shown()) << "the file dialog stayed open after Return" << Evidence();
    }
    // The File bar's Build button, and Return in the Build dialog (its
    // settings as they are: "Run after build" is on by default).
    void PressBuildAndOk() {
        Click(kBuildButton.x(), kBuildButton.y(), 1);
        const unsigned long build = WaitForDialog("Build");
        ASSERT_NE(build, 0u) << "the Build button showed no Build dialog; windows: "
                             << Joined(display_.Titles()) << Evidence();
        Xdotool({"windowfocus", "--sync", std::to_string(build)});
        Xdotool({"key", "Return"});
    }
    // The sample level (its source, side file and WAD) in the levels folder.
    void CopySampleLevel() {
        for (const char* file : {"sample.lvx", "sample.ziv", "sample.wad"})
            fs::copy_file(SourceRoot() / "samples" / file, levels_ / file);
    }
    // The names in the folder that begin with the text.
    std::vector<std::string> FilesStartingWith(const fs::path& folder, const std::string& start) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().filename().string().rfind(start, 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }
    // Escape in the compiler's window once the compiler the editor started has
    // written the level's first stages (the level, or its work file, is
    // there): the compiler is held (SIGSTOP) from then until the key waits
    // for it, so that the run cannot end before the key, however slowly the
    // key gets there. Returns once the editor has reaped the compiler.
    void CancelTheCompile(const std::string& level) {
        const unsigned long window = display_.WaitForWindow("Map Compiler", kStartLimit);
        ASSERT_NE(window, 0u) << "the compiler showed no window; windows: " << Joined(display_.Titles())
                              << Evidence();
        ASSERT_TRUE(
            WaitUntil([&] { return !FilesStartingWith(levels_, level + ".lvc").empty(); }, kStartLimit))
            << "the compiler wrote nothing" << Evidence();
        const pid_t compiler = ChildNamed(ziv_.pid(), "lvx2lvc");
        ASSERT_GT(compiler, 0) << "no compiler running";
        ASSERT_EQ(kill(compiler, SIGSTOP), 0);
        const int focused = RunToEnd(xdotool_, {"xdotool", "windowfocus", "--sync", std::to_string(window)},
                                     kStepLimit);
        const int typed = focused == 0 ? RunToEnd(xdotool_, {"xdotool", "key", "Escape"}, kStepLimit) : -1;
        kill(compiler, SIGCONT);
        ASSERT_EQ(focused, 0) << "the compiler's window took no focus";
        ASSERT_EQ(typed, 0);
        // Its entry in /proc stays until the editor has reaped it.
        ASSERT_TRUE(WaitUntil([&] { return !fs::exists("/proc/" + std::to_string(compiler)); }, kStartLimit))
            << "Escape did not end the compiler" << Evidence();
    }
    // File > Exit through the menu; the editor ends by itself.
    void Quit() {
        Keys({"alt+f", "x"});
        const int status = ziv_.WaitExit(kStartLimit);
        ASSERT_NE(status, -2) << "File > Exit did not end the editor; windows: " << Joined(display_.Titles());
        EXPECT_EQ(status, 0);
        main_ = 0;
    }

    VirtualDisplay display_;
    ChildProcess ziv_;
    unsigned long main_ = 0;
    std::string xdotool_;
    testing_support::TempDir dir_;
    testing_support::ScopedEnv env_;
    fs::path program_ = dir_.path() / "prog";
    fs::path levels_ = dir_.path() / "levels";
};

TEST_F(ZivSession, ALevelDesignerMakesALevelSavesItQuitsAndComesBackToIt) {
    // The first start, then New: an untitled level in the four views, its
    // tree only the root.
    FirstStartThenNew();
    if (HasFatalFailure()) return;
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>()) << "New left a message open";

    // Objects from the Object menu: a small cube, a small hollow cube, a
    // light and a position (the player's start).
    Keys({"alt+o", "Right", "Return"});
    Keys({"alt+o", "Down", "Right", "Return"});
    Keys({"alt+o", "Down", "Down", "Return"});
    Keys({"alt+o", "Down", "Down", "Down", "Return"});
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>())
        << "adding objects left a message open" << Evidence();

    // A preference of the frame: View > Toolbars > Edit hides the Edit bar.
    Keys({"alt+v", "Right", "Down", "Down", "Return"});

    // Save As into the level folder, the name typed into the file dialog.
    const fs::path level = levels_ / "session.lvx";
    SaveAsTyped(level);
    if (HasFatalFailure()) return;
    ExpectTitle("ZIV - session.lvx");
    EXPECT_TRUE(
        WaitUntil([&] { return fs::exists(level) && fs::exists(levels_ / "session.ziv"); }, kStepLimit))
        << "Save As wrote no level source and side file";

    Quit();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fs::exists(program_ / "ZIVS.CFG")) << "the settings are written beside the program at exit";
    const BarLayout first = app_test::FrameLayoutIn(program_ / "ZIVS.CFG");
    ASSERT_EQ(first.bars.size(), 4u);
    EXPECT_EQ(first.bars[1].barId, 135);
    EXPECT_EQ(first.bars[1].visible, 0) << "View > Toolbars > Edit hid the Edit bar";
    const std::vector<uint8_t> saved = testing_support::ReadBytes(level.string());

    // The level source is a level the reader takes, with the four objects.
    {
        CLvxReader reader;
        ASSERT_TRUE(reader.Open(level.c_str()));
        CGroupObj* root = reader_test::BuildLevelTree(reader);
        EXPECT_EQ(root->GetChildCount(), 4) << Evidence();
        delete root;
    }
    // The recent files start with the saved level.
    const std::string profile = testing_support::ReadText(dir_.file("cfg/ZIVS/ZIV.ini"));
    EXPECT_NE(profile.find("File1=" + level.string()), std::string::npos) << profile;

    // Back to it: the editor opens the level named on its command line with
    // the preferences of the last session.
    LaunchZiv({level.string()});
    WaitForMainWindow("ZIV - session.lvx");
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>()) << "opening the saved level left a message open";

    // A saved camera setting (the Project bar has its pages once a level is
    // loaded): the Views page, its menu on the "Views List" item, Add Views
    // Setting, the name typed, and the level saved with Ctrl+S. (The tab and
    // the item are where the bar puts them in the frame's default layout.)
    Click(kViewsTab.x(), kViewsTab.y(), 1);
    Click(kViewsListItem.x(), kViewsListItem.y(), 3);
    ASSERT_TRUE(WaitUntil([&] { return display_.PopupShows(); }, kStepLimit))
        << "no menu on the Views page's item" << Evidence();
    Xdotool({"key", "Down", "Return"});
    const unsigned long nameDialog = WaitForDialog("Enter Name");
    ASSERT_NE(nameDialog, 0u) << "the Views page's Add Views Setting showed no Enter Name dialog; windows: "
                              << Joined(display_.Titles()) << Evidence();
    Xdotool({"windowfocus", "--sync", std::to_string(nameDialog)});
    Xdotool({"key", "--clearmodifiers", "ctrl+a"});
    Xdotool({"type", "--delay", "5", "north"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return display_.WindowsTitled("Enter Name").empty(); }, kStepLimit));

    Keys({"ctrl+s"});
    EXPECT_TRUE(WaitUntil(
        [&] {
            return testing_support::ReadText((levels_ / "session.ziv").string()).find("\"north\" {") !=
                   std::string::npos;
        },
        kStepLimit))
        << "Ctrl+S wrote no saved camera setting into the side file" << Evidence();

    // The four views, photographed through the X server.
    const ScreenRect place = display_.Place(main_);
    QImage shot;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shot = display_.Grab(place);
            std::set<QRgb> colours;
            for (int y = 0; y < shot.height(); y += 4)
                for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
            return colours.size() >= 8;
        },
        kStepLimit))
        << "the main window shows no views";
    ASSERT_EQ(shot.size(), QSize(place.width, place.height));
    const fs::path picture = fs::path(testing_support::BuildDir()) / "tests" / "ziv_session_views.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(picture.string()), "PNG")) << picture;

    Quit();
    if (HasFatalFailure()) return;
    EXPECT_EQ(testing_support::ReadBytes(level.string()), saved) << "opening and quitting changed the level";

    // Once more: the saved camera setting comes back with the level (the
    // side file is written anew as the level closes, from what was read).
    LaunchZiv({level.string()});
    WaitForMainWindow("ZIV - session.lvx");
    Quit();
    if (HasFatalFailure()) return;
    EXPECT_NE(testing_support::ReadText((levels_ / "session.ziv").string()).find("\"north\" {"),
              std::string::npos)
        << "the saved camera setting did not come back";
    const BarLayout second = app_test::FrameLayoutIn(program_ / "ZIVS.CFG");
    ASSERT_EQ(second.bars.size(), 4u);
    EXPECT_EQ(second.bars[1].visible, 0) << "the hidden Edit bar came back shown";
    EXPECT_EQ(second.bars[0].visible, 1);
}

// A new level built and run as the level designer does it: New, a cube,
// Save As into the levels folder, then the File bar's Build button; the
// Build dialog and the question about untextured blocks are answered with
// Return. The real compiler, run in the level's folder, compiles the level
// (its palette, the data archive's palette.pcx, copied beside it), and the
// runner then gets the compiled level.
TEST_F(ZivSession, ANewLevelIsBuiltAndRun) {
    FirstStartThenNew();
    if (HasFatalFailure()) return;
    Keys({"alt+o", "Right", "Return"});

    const fs::path level = levels_ / "built.lvx";
    SaveAsTyped(level);
    if (HasFatalFailure()) return;
    ExpectTitle("ZIV - built.lvx");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(level); }, kStepLimit)) << "Save As wrote no level";
    ASSERT_FALSE(fs::exists(levels_ / "palette.pcx"));

    PressBuildAndOk();
    if (HasFatalFailure()) return;
    const unsigned long question = WaitForDialog("ZIV");
    ASSERT_NE(question, 0u) << "no question about the untextured cube" << Evidence();
    Xdotool({"windowfocus", "--sync", std::to_string(question)});
    Xdotool({"key", "Return"});

    // The compiler's window stays open for the user to read; its Ok button,
    // at the window's top right, ends it.
    unsigned long compiler = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto windows = display_.WindowsTitled("Map Compiler");
            compiler = windows.empty() ? 0 : windows.front();
            return compiler != 0 && display_.Place(compiler).width > 100;
        },
        kStartLimit))
        << "the compiler showed no window; windows: " << Joined(display_.Titles()) << Evidence();
    // The compiled level takes its name only once the run is over, when the
    // button reads "Ok".
    const fs::path compiled = levels_ / "built.lvc";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(compiled); }, kStartLimit))
        << "the compiler made no level" << Evidence();
    const auto compilerShown = [&] { return !display_.WindowsTitled("Map Compiler").empty(); };
    for (int attempt = 0; attempt < 4 && compilerShown(); ++attempt) {
        Xdotool({"mousemove", "--sync", "--window", std::to_string(compiler),
                 std::to_string(display_.Place(compiler).width - 44), "18"});
        Xdotool({"click", "1"});
        WaitUntil([&] { return !compilerShown(); }, 15s);
    }
    EXPECT_FALSE(compilerShown()) << "Ok left the compiler's window open" << Evidence();
    const fs::path record = dir_.path() / "vexo.rec";
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(record); }, kStartLimit))
        << "no run after the build; windows: " << Joined(display_.Titles()) << Evidence();
    EXPECT_TRUE(fs::exists(levels_ / "palette.pcx")) << "the compiler's palette beside the level";
    LvcHeader header;
    std::unique_ptr<LevelImage> image = lvc_check::ReadLevel(compiled.string(), &header);
    ASSERT_TRUE(image);
    EXPECT_GT(image->geometry.level.numRegions, 0);
    testing_support::RecordedRun run;
    ASSERT_TRUE(testing_support::ReadRecordedRun(record.string(), &run));
    ASSERT_GE(run.args.size(), 2u);
    EXPECT_EQ(run.args[1], "built.lvc");
    EXPECT_EQ(run.cwd, fs::canonical(levels_).string());
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>()) << "the build left a message open" << Evidence();

    Quit();
}

// The light moved with the mouse in the top view, in the Move mode: a cube
// and a light added (the light is the current object, over the cube), the
// light's marker found in the top view by its colour, the drag made in small
// steps, and the level saved; the light's position in the level source moved
// by the dragged distance in the view's scale (its grid lines and caption).
TEST_F(ZivSession, TheLightIsDraggedInTheTopView) {
    FirstStartThenNew();
    if (HasFatalFailure()) return;
    Keys({"alt+o", "Right", "Return"});
    Keys({"alt+o", "Down", "Down", "Return"});
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>())
        << "adding objects left a message open" << Evidence();

    // The light's marker in the views: the selected object's colour; the
    // top view's is the one nearest the main window's top left. A busy
    // editor may still be laying out its bars and views after New, which
    // moves the views: the marker counts once it stays put for a while.
    const ScreenRect place = display_.Place(main_);
    QPoint marker, seen;
    int spacing = 0, steady = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QImage shot = display_.Grab(place);
            const QPoint found = MarkerNearestTopLeft(shot);
            spacing = GridSpacing(shot, found);
            steady = !found.isNull() && spacing > 0 && found == seen ? steady + 1 : 0;
            seen = found;
            if (steady < 10) return false;
            marker = found;
            return true;
        },
        kStepLimit))
        << "no light marker in the views" << Evidence();

    Click(kObjectMoveButton.x(), kObjectMoveButton.y(), 1);
    const QPoint drag(4 * spacing, -3 * spacing);
    const CVec3 start(0, 0, 0);  // a new level's objects go to its centre
    Xdotool({"mousemove", "--sync", "--window", std::to_string(main_), std::to_string(marker.x()),
             std::to_string(marker.y())});
    Xdotool({"mousedown", "1"});
    // Relative steps, as a mouse moves: the Move mode hides the pointer and
    // warps it back while it drags, so absolute places would race the warps.
    constexpr int kSteps = 8;
    QPoint moved(0, 0);
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint next(drag.x() * step / kSteps, drag.y() * step / kSteps);
        Xdotool({"mousemove_relative", "--sync", "--", std::to_string(next.x() - moved.x()),
                 std::to_string(next.y() - moved.y())});
        moved = next;
        std::this_thread::sleep_for(60ms);
    }
    // A busy editor may take the moves together (the first one only starts
    // the drag): small moves until the light's marker shows where the drag
    // ends, then the release.
    const QPoint target = marker + drag;
    const bool arrived = WaitUntil(
        [&] {
            if (SelectionColourNear(display_.Grab(place), target, std::max(2, spacing / 4))) return true;
            Xdotool({"mousemove_relative", "--sync", "--", "1", "0"});
            Xdotool({"mousemove_relative", "--sync", "--", "-1", "0"});
            return false;
        },
        kStepLimit);
    EXPECT_TRUE(arrived) << "the light's marker did not follow the drag" << Evidence();
    Xdotool({"mouseup", "1"});

    const fs::path level = levels_ / "dragged.lvx";
    SaveAsTyped(level);
    if (HasFatalFailure()) return;
    ExpectTitle("ZIV - dragged.lvx");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(level); }, kStepLimit)) << "Save As wrote no level";
    Quit();
    if (HasFatalFailure()) return;

    CLvxReader reader;
    ASSERT_TRUE(reader.Open(level.c_str()));
    CGroupObj* root = reader_test::BuildLevelTree(reader);
    CLevelObj* light = nullptr;
    for (int i = 0; i < root->GetChildCount(); ++i)
        if (std::string(CLevelObj::TypeName(root->GetChild(i)->type)) == "Light") light = root->GetChild(i);
    ASSERT_NE(light, nullptr) << "the saved level has no light";
    const CVec3 at = *light->GetPosition();
    delete root;
    // The caption's grid is 16 units a line; the top view looks down, +y up
    // the screen. The move snaps to the grid, and the drag is whole lines.
    const float unit = 16.0f / float(spacing);
    EXPECT_NEAR(at.x - start.x, drag.x() * unit, 8.0f) << "the light at x " << at.x << Evidence();
    EXPECT_NEAR(at.y - start.y, -drag.y() * unit, 8.0f) << "the light at y " << at.y;
    EXPECT_FLOAT_EQ(at.z, start.z) << "the top view's drag keeps the height";
}

// The Textures page's panels in the main window's default layout: a column
// through their title buttons, left of the titles' text.
constexpr int kPanelColumn = 24;
// The Project bar's width in the default layout (the views start right of it).
constexpr int kProjectBarWidth = 196;

// The middle of the run of black pixels across the row left of the limit (a
// texture cell with nothing to show); a null point when none is 16 wide.
QPoint BlackRunMiddle(const QImage& shot, int y, int limit) {
    int start = -1;
    limit = std::min(limit, shot.width());
    for (int x = 0; x <= limit && y >= 0 && y < shot.height(); ++x) {
        const bool black = x < limit && shot.pixel(x, y) == qRgb(0, 0, 0);
        if (black && start < 0) start = x;
        if (!black && start >= 0) {
            if (x - start >= 16) return QPoint((start + x) / 2, y);
            start = -1;
        }
    }
    return {};
}

// The middles of the Textures page's panel titles, top to bottom: buttons
// across the Project bar, found in the column by a light top edge (a line
// wider than any tool bar button) over the button's face down to its darker
// bottom edge.
std::vector<int> PanelTitleRows(const QImage& shot) {
    std::vector<int> rows;
    const int x = kPanelColumn;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 1; x + 100 < shot.width() && y + 2 < shot.height(); ++y) {
        if (shot.pixel(x, y) != white || shot.pixel(x, y - 1) == white) continue;
        bool line = true;
        for (int across = x; line && across < x + 100; ++across) line = shot.pixel(across, y) == white;
        if (!line) continue;
        const QRgb face = shot.pixel(x, y + 1);
        int bottom = y + 1;
        while (bottom < shot.height() && shot.pixel(x, bottom) == face) ++bottom;
        if (bottom >= shot.height() || bottom - y < 8 || bottom - y > 30) continue;
        if (qGray(shot.pixel(x, bottom)) >= qGray(face)) continue;
        rows.push_back((y + bottom) / 2);
        y = bottom;
    }
    return rows;
}

// Whether the pixel shows the colour, allowing for the browser's 5-bit
// channels.
bool ShowsColour(QRgb pixel, QRgb colour) {
    return std::abs(qRed(pixel) - qRed(colour)) <= 12 && std::abs(qGreen(pixel) - qGreen(colour)) <= 12 &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= 12;
}

// The middle of the lowest patch of the colour at least 16 x 16 pixels big
// inside the rectangle of the picture (a thumbnail; the Texture cell above
// the archive panels shows the chosen texture too); a null point when none.
QPoint PatchOfColour(const QImage& shot, const QRect& area, QRgb colour) {
    const QRect inside = area.intersected(shot.rect());
    std::vector<char> seen(size_t(shot.width()) * size_t(shot.height()), 0);
    QPoint best;
    int bestBottom = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (seen[size_t(y) * size_t(shot.width()) + size_t(x)] || !ShowsColour(shot.pixel(x, y), colour))
                continue;
            // The patch by a flood fill, its bounding box kept.
            QRect box(x, y, 1, 1);
            std::vector<QPoint> stack = {QPoint(x, y)};
            seen[size_t(y) * size_t(shot.width()) + size_t(x)] = 1;
            while (!stack.empty()) {
                const QPoint at = stack.back();
                stack.pop_back();
                box = box.united(QRect(at, QSize(1, 1)));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = at + step;
                    if (!inside.contains(next)) continue;
                    char& mark = seen[size_t(next.y()) * size_t(shot.width()) + size_t(next.x())];
                    if (mark || !ShowsColour(shot.pixel(next), colour)) continue;
                    mark = 1;
                    stack.push_back(next);
                }
            }
            if (box.width() >= 16 && box.height() >= 16 && box.bottom() > bestBottom) {
                best = box.center();
                bestBottom = box.bottom();
            }
        }
    return best;
}

// A texture of one colour for the session's archive.
struct SolidTexture {
    std::string name;
    uint8_t index = 0;  // in the level palette
    QRgb colour = 0;
};

// Three 64 x 64 textures, each of the palette's colour nearest to a strong
// hue, written by our own archive writer as a WAD2 with the palette.
std::vector<SolidTexture> WriteSolidWad(const fs::path& path, const std::vector<uint8_t>& palette) {
    std::vector<SolidTexture> solids;
    const std::vector<std::pair<std::string, QRgb>> wanted = {
        {"ses_violet", qRgb(200, 0, 255)}, {"ses_teal", qRgb(0, 220, 200)}, {"ses_amber", qRgb(255, 150, 0)}};
    std::vector<levelgen::TextureImage> images;
    for (const auto& [name, hue] : wanted) {
        SolidTexture solid;
        solid.name = name;
        solid.index = levelgen::NearestPaletteColor(palette.data(), qRed(hue), qGreen(hue), qBlue(hue));
        const uint8_t* rgb = palette.data() + 3 * solid.index;
        solid.colour = qRgb(rgb[0], rgb[1], rgb[2]);
        solids.push_back(solid);
        images.push_back(
            levelgen::MakeTextureImage(name, 64, 64, 8, std::vector<uint8_t>(64 * 64, solid.index)));
        EXPECT_TRUE(levelgen::BuildMipLevels(images.back(), palette.data()));
    }
    levelgen::WadContents contents;
    contents.palette = palette.data();
    for (const levelgen::TextureImage& image : images) contents.textures.push_back(&image);
    EXPECT_TRUE(levelgen::SaveWad(path.string(), contents)) << path;
    return solids;
}

// Texturing from the browser's Textures page, as the level designer does it:
// a cube added and the level saved into its folder; a WAD of three textures
// in solid colours written beside it; the WAD given to the level through the
// WAD Manager (opened from the Texture cell's menu, its Add WAD button, the
// path typed into the file dialog); the archive's panel opened, a thumbnail
// found on the screen by its colour and double-clicked, which applies it to
// the cube (the current object); Ctrl+S, Exit, and every face of the cube
// names the texture in the level source.
TEST_F(ZivSession, TexturesFromTheBrowser) {
    FirstStartThenNew();
    if (HasFatalFailure()) return;
    Keys({"alt+o", "Right", "Return"});
    const fs::path level = levels_ / "textured.lvx";
    SaveAsTyped(level);
    if (HasFatalFailure()) return;
    ExpectTitle("ZIV - textured.lvx");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(level); }, kStepLimit)) << "Save As wrote no level";

    // The archive in the level's palette (the work folder's, the sample's).
    const std::vector<uint8_t> palette =
        testing_support::ReadBytes((SourceRoot() / "samples/sample.raw").string());
    ASSERT_EQ(palette.size(), size_t(kPaletteBytes));
    const fs::path wad = levels_ / "colours.wad";
    const std::vector<SolidTexture> solids = WriteSolidWad(wad, palette);
    ASSERT_EQ(solids.size(), 3u);
    for (size_t i = 0; i < solids.size(); ++i) {
        const QColor c(solids[i].colour);
        ASSERT_GE(std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}), 80)
            << solids[i].name << " is too grey to find on the screen";
        for (size_t j = 0; j < i; ++j) ASSERT_FALSE(ShowsColour(solids[i].colour, solids[j].colour));
    }
    const SolidTexture& chosen = solids[1];

    // The Textures page: the Object and Texture panels.
    Click(kTexturesTab.x(), kTexturesTab.y(), 1);
    std::vector<int> titles;
    ASSERT_TRUE(WaitUntil(
        [&] {
            titles = PanelTitleRows(display_.Grab(display_.Place(main_)));
            return titles.size() == 2;
        },
        kStepLimit))
        << "the Textures tab showed no Object and Texture panels" << Evidence();

    // The Texture panel opened (a click on its title) shows its cell, black
    // while no texture is chosen. Its menu's Texture Manager... is the sixth
    // item from the end.
    Click(kPanelColumn, titles[1], 1);
    QPoint cell;
    ASSERT_TRUE(WaitUntil(
        [&] {
            cell = BlackRunMiddle(display_.Grab(display_.Place(main_)), titles[1] + 40, kProjectBarWidth);
            return !cell.isNull();
        },
        kStepLimit))
        << "the Texture panel did not open" << Evidence();
    Click(cell.x(), cell.y(), 3);
    ASSERT_TRUE(WaitUntil([&] { return display_.PopupShows(); }, kStepLimit))
        << "no menu on the Texture cell" << Evidence();
    Xdotool({"key", "Up", "Up", "Up", "Up", "Up", "Up", "Return"});
    const unsigned long manager = WaitForDialog("WAD Manager");
    ASSERT_NE(manager, 0u) << "Texture Manager... showed no WAD Manager; windows: "
                           << Joined(display_.Titles()) << Evidence();

    // Add WAD, the path typed into the file dialog (which covers the
    // manager's lower buttons while it shows). The added archive gets a panel
    // on the Textures page below the two, and the manager lists it (its
    // Build WAD button, for a listed archive, turns enabled); then OK closes
    // it. (The buttons are where the dialog's template puts them.)
    ASSERT_TRUE(WaitUntil([&] { return !WadManagerButtonEnabled(manager, kWadManagerBuild); }, kStepLimit))
        << "the WAD Manager shows no disabled Build WAD with no WAD listed" << Evidence();
    ClickWadManagerButton(manager, kWadManagerAdd);
    const unsigned long open = WaitForDialog("ZIV");
    ASSERT_NE(open, 0u) << "Add WAD showed no file dialog; windows: " << Joined(display_.Titles())
                        << Evidence();
    ChooseFileTyped(open, wad);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil(
        [&] {
            titles = PanelTitleRows(display_.Grab(display_.Place(main_)));
            return titles.size() == 3 && WadManagerButtonEnabled(manager, kWadManagerBuild);
        },
        kStepLimit))
        << "the added WAD has no panel on the Textures page or is not listed; windows: "
        << Joined(display_.Titles()) << Evidence();
    ClickWadManagerButton(manager, plat::IDOK);
    ASSERT_TRUE(WaitUntil([&] { return display_.WindowsTitled("WAD Manager").empty(); }, kStepLimit))
        << "OK did not close the WAD Manager; a menu shows: " << display_.PopupShows() << Evidence();

    // The archive's panel opened shows the thumbnails.
    Click(kPanelColumn, titles[2], 1);
    // (In the same place on two looks: the panel has finished opening.)
    QPoint thumbnail;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QImage shot = display_.Grab(display_.Place(main_));
            const QPoint found =
                PatchOfColour(shot, QRect(0, titles[2], kProjectBarWidth, shot.height()), chosen.colour);
            const bool settled = !found.isNull() && found == thumbnail;
            thumbnail = found;
            return settled;
        },
        kStepLimit))
        << "no thumbnail of " << chosen.name << " in the WAD's panel" << Evidence();

    // A double click on the thumbnail applies the texture to the cube.
    Xdotool({"mousemove", "--sync", "--window", std::to_string(main_), std::to_string(thumbnail.x()),
             std::to_string(thumbnail.y())});
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    Keys({"ctrl+s"});
    EXPECT_TRUE(WaitUntil(
        [&] { return testing_support::ReadText(level.string()).find(chosen.name) != std::string::npos; },
        kStepLimit))
        << "the saved level names no " << chosen.name << Evidence();
    Quit();
    if (HasFatalFailure()) return;

    // The level keeps the archive, and the cube's faces name the texture.
    EXPECT_NE(testing_support::ReadText(level.string()).find("colours.wad"), std::string::npos)
        << "the level does not list the added WAD";
    CLvxReader reader;
    ASSERT_TRUE(reader.Open(level.c_str()));
    CGroupObj* root = reader_test::BuildLevelTree(reader);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 1);
    CLevelObj* cube = root->GetChild(0);
    ASSERT_EQ(cube->GetFaceCount(), 6);
    for (int face = 0; face < cube->GetFaceCount(); ++face) {
        const CSurface* surface = cube->GetFaceSurface(face);
        ASSERT_NE(surface, nullptr);
        EXPECT_STREQ(surface->textureName, chosen.name.c_str()) << "face " << face;
    }
    delete root;
}

// ZIV -build with a display, the compile cancelled in the compiler's window
// while it runs: no compiled level was written, so the editor ends with the
// status of a failed build, and nothing of the compile stays beside the
// level.
TEST_F(ZivSession, ABuildCancelledInTheCompilersWindowEndsTheEditorAsFailed) {
    CopySampleLevel();
    LaunchZiv({(levels_ / "sample.lvx").string(), "-build"});
    CancelTheCompile("sample");
    if (HasFatalFailure()) return;
    const int status = ziv_.WaitExit(kStartLimit);
    ASSERT_NE(status, -2) << "the editor stayed after the build" << Evidence();
    EXPECT_EQ(status, 4) << "a cancelled build reported as built";
    EXPECT_EQ(FilesStartingWith(levels_, "sample.lvc"), std::vector<std::string>());
}

// The Build button with "Run after build" (the Build dialog's default), the
// compile cancelled in the compiler's window: there is no compiled level, and
// the engine runner is never started.
TEST_F(ZivSession, ABuildCancelledInTheCompilersWindowRunsNothing) {
    CopySampleLevel();
    LaunchZiv({(levels_ / "sample.lvx").string()});
    WaitForMainWindow("ZIV - sample.lvx");
    if (HasFatalFailure()) return;
    PressBuildAndOk();
    if (HasFatalFailure()) return;
    CancelTheCompile("sample");
    if (HasFatalFailure()) return;
    // The editor's task decides as soon as it has reaped the compiler: a
    // runner started then would have recorded its command line long before.
    EXPECT_FALSE(WaitUntil([&] { return fs::exists(dir_.path() / "vexo.rec"); }, 10s))
        << "the engine runner was started on a cancelled build";
    EXPECT_EQ(FilesStartingWith(levels_, "sample.lvc"), std::vector<std::string>());
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>()) << "the build left a message open" << Evidence();
    Quit();
}

}  // namespace
