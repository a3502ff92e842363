#pragma once
// The application in a program folder of its own: ZIVS.DAT and the renderer
// plug-in BYXBase copied from the build, the user's configuration folder
// redirected, and every global of the editor put back afterwards.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/document/app_hooks.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/ziv_app.h"
#include "level/services/level_file_services.h"
#include "tests/editor/document/core_test_support.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/real_x.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

namespace app_test {

namespace fs = std::filesystem;

// The smallest level: a root and nothing in it.
inline const char kEmptyLevel[] =
    "// LVX2\n\nblocks 0\nentities 0\nobjects 1\n\nobject 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n}\n";

inline std::filesystem::path SourceRoot() {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return data ? std::filesystem::path(data).parent_path().parent_path() : std::filesystem::path(".");
}

// Runs the event loop until the condition holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    return testing_support::PumpUntil(done, milliseconds);
}

inline void Pump(int milliseconds = 50) {
    PumpUntil([] { return false; }, milliseconds);
}

// Input through a real X server: the xcb platform and xdotool, as the
// real-X CTest entries run a suite.
using testing_support::HaveRealX;
using testing_support::kRealXWaitMs;
using testing_support::Xdotool;

// In a real-X test's SetUp: skipped in the suite's offscreen run, failed
// where its CTest entry said an X server is there (ZIV_REQUIRE_X).
#define ZIV_SKIP_UNLESS_REAL_X()                                                \
    if (!app_test::HaveRealX()) {                                               \
        if (std::getenv("ZIV_REQUIRE_X")) FAIL() << "no X server with xdotool"; \
        GTEST_SKIP() << "needs an X server and xdotool";                        \
    }

// True while the program folder's BYXBase is loaded in the process (asked
// without loading it).
inline bool IsProgramPluginLoaded(const std::filesystem::path& program) {
    void* handle = dlopen((program / "BYXBase.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    dlclose(handle);
    return true;
}

class AppTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        core_test::CoreTest::SetUp();
        char cwd[4096];
        savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
        savedFileServices_ = LevelFileServices;
        fs::create_directories(program());
        fs::create_directories(dir.path() / "levels");
        for (const char* file : {"ZIVS.DAT", "BYXBase.so"})
            fs::copy_file(fs::path(testing_support::BuildDir()) / "ziv" / file, program() / file);
        env.Set("XDG_CONFIG_HOME", dir.file("cfg"));
        env.Unset("SOURCE_DATE_EPOCH");
    }
    void TearDown() override {
        app_.reset();
        AppHooks = AppHookSet();
        LevelFileServices = savedFileServices_;
        if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedCwd_;
        core_test::CoreTest::TearDown();
    }

    fs::path program() const { return dir.path() / "prog"; }
    std::string level(const std::string& name) const { return dir.file("levels/" + name); }
    // The sample level with its textures and palette copied into the levels
    // folder; the copy's path.
    std::string CopySampleLevel() const {
        for (const char* file : {"sample.lvx", "sample.wad", "sample.raw"})
            fs::copy_file(SourceRoot() / "samples" / file, fs::path(level(file)));
        return level("sample.lvx");
    }
    std::string settingsFile() const { return (program() / "ZIVS.CFG").string(); }

    // A settings file with "Startup Recent" set as given, written as the
    // editor writes it.
    void WriteSettings(int startupRecent) {
        gSettings.editor.startupRecent = startupRecent;
        CopySettingsText(theSettings.fileName, settingsFile().c_str());
        theSettings.Save();
        ResetSettingsForTests();
    }
    void WriteRecentFile(const std::string& path) {
        fs::create_directories(dir.path() / "cfg/ZIVS");
        testing_support::WriteText(dir.file("cfg/ZIVS/ZIV.ini"),
                                   "[Recent File List]\r\nFile1=" + path + "\r\n");
    }
    CZIVApp& MakeApp(std::vector<std::string> arguments = {}) {
        app_ = std::make_unique<CZIVApp>(AppStartOptions{(program() / "ZIV").string(), std::move(arguments)});
        return *app_;
    }
    // The path of the open level, or "" without one.
    static std::string OpenLevel() {
        const CZIVDoc* doc = ZivDocument();
        return doc && doc->GetLevelPath() ? doc->GetLevelPath()->GetFullPath() : "";
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv env;
    std::unique_ptr<CZIVApp> app_;

private:
    std::string savedCwd_;
    LevelFileServiceSet savedFileServices_;
};

}  // namespace app_test
