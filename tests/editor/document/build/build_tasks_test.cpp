// The compiler and engine runner tasks on a snapshot of the level, with
// stand-in programs and with the real compiler on the sample level.

#include "editor/document/build/build_tasks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "editor/document/build/background_task.h"
#include "editor/document/build/build_command_line.h"
#include "level/services/level_document.h"
#include "library/file_name.h"
#include "platform/os/command_line.h"
#include "platform/ui/message_box.h"
#include "platform/ui/posted_message.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/editor/document/build/build_test_support.h"

namespace {

using build_test::BuildFolders;
namespace fs = std::filesystem;
using testing_support::RecordedRun;

// The snapshot carries this id as notifyMessage; the tests expect exactly this id in posted once
// the engine runner has ended.
constexpr unsigned kRunnerEnded = 0x8007;

// A level with the values a build reads.
class TestLevel : public CLevelDocument {
public:
    // The level is untitled while this holds no full path, because GetLevelPath then returns null;
    // tests use path.Set(nullptr) for this.
    fname_t path;
    // This is a full path, but the snapshot keeps only its file name, "palette.pcx".
    std::string palette = "/levels/pal/palette.pcx";
    std::string script;
    int nexus = 0;
    float azimuth = 0.0f, elevation = 0.0f;
    uint32_t sun = 0, ambient = 0, fogs[4] = {};

    const fname_t* GetLevelPath() const override { return path.GetFullPath() ? &path : nullptr; }
    const char* GetPaletteFileName() const override { return palette.c_str(); }
    // An empty script reads as having no main script at all, which is the "no script" case of the
    // runner test.
    const char* GetMainScriptName() const override { return script.empty() ? nullptr : script.c_str(); }
    int GetNexus() const override { return nexus; }
    float GetSunAzimuth() const override { return azimuth; }
    float GetSunElevation() const override { return elevation; }
    // An index outside 0 to 3 reads as colour 0, which means no fog.
    uint32_t GetFogColor(int index) const override { return index >= 0 && index < 4 ? fogs[index] : 0; }
    uint32_t GetSunColor() const override { return sun; }
    uint32_t GetAmbientColor() const override { return ambient; }
};

// Runs the Qt event loop a few times so that messages the tasks posted reach notify's callback and
// land in posted before any check.
void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class BuildTasksTest : public testing::Test {
protected:
    void SetUp() override {
        // Waits for tasks left over from an earlier test, so their records and posts cannot land
        // in this test.
        ASSERT_TRUE(WaitForBackgroundTasks(10000));
        compiler = folders.StandIn(folders.tools(), "lvx2lvc");
        runner = folders.StandIn(folders.tools(), "vexo");
        level = std::make_unique<TestLevel>();
        level->path.Set("/levels/mylevel.lvx");
        prefs.SetDefaults();
        before = fs::current_path();
        // The snapshot takes the current folder as its workFolder, so every task runs in the work
        // folder; TearDown restores the old folder.
        fs::current_path(folders.work());
        notify =
            std::make_unique<plat::MessageWindow>([this](const plat::Message& m) { posted.push_back(m.id); });
    }
    void TearDown() override {
        folders.Release();
        EXPECT_TRUE(WaitForBackgroundTasks(30000));
        Pump();
        fs::current_path(before);
    }

    // A fresh snapshot on each call reflects the level and settings as they are now, and points
    // the runner's end message at this test's window.
    BuildSnapshot Snapshot() {
        BuildSnapshot snapshot =
            TakeBuildSnapshot(*level, prefs, folders.tools().c_str(), folders.program().c_str());
        snapshot.notifyPort = notify->port();
        snapshot.notifyMessage = kRunnerEnded;
        return snapshot;
    }
    // Lets the tasks end and shows what they posted; the message boxes shown
    // are answered and kept.
    void Finish() {
        // The answerer is installed only while Finish waits; each box's text is kept in boxes and
        // the box is answered with IDOK.
        plat::ScopedMessageBoxAnswerer answer([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r.text.toStdString());
            return plat::IDOK;
        });
        ASSERT_TRUE(WaitForBackgroundTasks(30000));
        Pump();
    }
    // An empty file is enough for the tasks to find a target, as the runner tests show.
    void Touch(const std::string& name) const { testing_support::WriteText(folders.work() + "/" + name, ""); }
    // Collects the names in the work folder so a test can show that no stray file was created.
    std::set<std::string> WorkFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folders.work()))
            names.insert(entry.path().filename());
        return names;
    }

    BuildFolders folders;
    std::string compiler, runner;
    std::unique_ptr<TestLevel> level;
    CBuildPrefs prefs;
    fs::path before;
    std::unique_ptr<plat::MessageWindow> notify;
    std::vector<unsigned> posted;
    std::vector<std::string> boxes;
};

TEST_F(BuildTasksTest, TheSnapshotHoldsTheLevelsValues) {
    level->script = "/game/main.skr";
    level->nexus = 12;
    level->sun = 0x0000FF;
    level->fogs[3] = 0x010203;
    level->azimuth = 90.5f;
    const BuildSnapshot snapshot = Snapshot();
    // The level name is the path's file name without its folder and without ".lvx".
    EXPECT_EQ(snapshot.level.levelName, "mylevel");
    EXPECT_EQ(snapshot.level.paletteFile, "palette.pcx");
    EXPECT_EQ(snapshot.level.mainScript, "main.skr");
    EXPECT_EQ(snapshot.level.nexus, 12);
    EXPECT_EQ(snapshot.level.sunColor, 0x0000FFu);
    EXPECT_EQ(snapshot.level.fogColors[3], 0x010203u);
    EXPECT_EQ(snapshot.level.sunAzimuth, 90.5f);
    // The work folder is the current folder at the time of the snapshot, which SetUp made the work
    // folder.
    EXPECT_EQ(snapshot.workFolder, fs::current_path().string());
    EXPECT_EQ(snapshot.toolFolder, folders.tools());
    // These default engine options reappear as "-wnd", "-d" and "hires" at the end of every runner
    // argument list below.
    EXPECT_STREQ(snapshot.prefs.engineOptions, "-wnd -d hires");

    level->path.Set(nullptr);
    // With the path cleared, GetLevelPath returns null and the name is empty.
    EXPECT_EQ(Snapshot().level.levelName, "") << "an untitled level has no name";
}

// The stand-in compiler gets the worked example's line, split into its
// words, in the work folder.
TEST_F(BuildTasksTest, TheCompilerGetsTheWorkedExample) {
    // A return of 0 means the task was started; Finish then waits for it and collects boxes and
    // posts.
    ASSERT_EQ(StartCompilerTask(Snapshot()), 0);
    Finish();
    RecordedRun run;
    ASSERT_TRUE(folders.Recorded("lvx2lvc", &run));
    EXPECT_EQ(run.cwd, fs::canonical(folders.work()).string());
    const std::string line =
        "\"" + compiler + "\" -preview mylevel.$$M  -solidsky -b -v -l -g -pal palette.pcx -quiet ";
    // The line built from the same settings must match the expected text, and the recorded
    // arguments must be its split, so the task passes exactly this line.
    EXPECT_EQ(CompilerCommandLine(compiler, prefs, Snapshot().level), line);
    EXPECT_EQ(run.args, plat::SplitCommandLine(line));
    EXPECT_EQ(run.args, (std::vector<std::string>{compiler, "-preview", "mylevel.$$M", "-solidsky", "-b",
                                                  "-v", "-l", "-g", "-pal", "palette.pcx", "-quiet"}));
    EXPECT_FALSE(folders.RecordExists("vexo")) << "no compiled level, nothing to run";
    EXPECT_TRUE(boxes.empty());
    // Nothing is posted, because the end message belongs only to the runner.
    EXPECT_TRUE(posted.empty());
}

// After the compiler the engine runner runs on the compiled level when the
// settings ask for it and the level is there, even after a failed compile;
// its end is posted.
TEST_F(BuildTasksTest, RunAfterBuild) {
    struct Case {
        const char* what;
        bool runAfterBuild;
        const char* compilerWrites;  // the compiled level the compiler leaves
        const char* compilerExit;
        bool olderLevel;
        bool runs;
    } cases[] = {
        {"compiled and run", true, "mylevel.lvc", "0", false, true},
        {"not asked to run", false, "mylevel.lvc", "0", false, false},
        {"failed, older level there", true, "", "1", true, true},
        {"failed, no level", true, "", "1", false, false},
    };
    // The nexus of 7 shows up as "-nx 7" between the target and the engine options.
    level->nexus = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the compiled level and the runner's record, and clearing posted, keeps each
        // case from seeing what the previous case left behind.
        fs::remove(folders.work() + "/mylevel.lvc");
        fs::remove(folders.work() + "/vexo.rec");
        posted.clear();
        // The older compiled level is what lets the runner start even though the compiler exits
        // with 1.
        if (c.olderLevel) Touch("mylevel.lvc");
        folders.env().Set("ZIV_RECORD_TOUCH", c.compilerWrites);
        folders.env().Set("ZIV_RECORD_EXIT", c.compilerExit);
        prefs.runAfterBuild = c.runAfterBuild;
        ASSERT_EQ(StartCompilerTask(Snapshot()), 0);
        Finish();
        EXPECT_TRUE(folders.RecordExists("lvx2lvc"));
        RecordedRun run;
        EXPECT_EQ(folders.Recorded("vexo", &run), c.runs);
        if (!c.runs) continue;
        EXPECT_EQ(run.args,
                  (std::vector<std::string>{runner, "mylevel.lvc", "-nx", "7", "-wnd", "-d", "hires"}));
        EXPECT_EQ(run.cwd, fs::canonical(folders.work()).string());
        // Exactly one message is posted for each runner that has ended.
        EXPECT_EQ(posted, std::vector<unsigned>{kRunnerEnded});
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BuildTasksTest, AMissingCompilerIsToldAndNothingRuns) {
    fs::remove(compiler);
    // An older compiled level is present, yet the runner still does not start once the compiler is
    // missing.
    Touch("mylevel.lvc");
    // The start still returns 0; the missing program comes to light inside the task, as a message
    // box.
    ASSERT_EQ(StartCompilerTask(Snapshot()), 0);
    Finish();
    EXPECT_EQ(boxes, std::vector<std::string>{"File not found 'lvx2lvc'"});
    EXPECT_FALSE(folders.RecordExists("vexo"));
}

// The compiler in the program folder when the tool folder has none.
TEST_F(BuildTasksTest, TheProgramFolderIsTheSecondPlace) {
    fs::remove(compiler);
    const std::string second = folders.StandIn(folders.program(), "lvx2lvc");
    ASSERT_EQ(StartCompilerTask(Snapshot()), 0);
    Finish();
    RecordedRun run;
    ASSERT_TRUE(folders.Recorded("lvx2lvc", &run));
    // The first argument is the path of the program as found, here the one in the program folder.
    EXPECT_EQ(run.args.front(), second);
}

TEST_F(BuildTasksTest, RunTheMainScriptOrTheCompiledLevel) {
    struct Case {
        const char* what;
        bool useMainScript;
        const char* script;  // the level's main script
        bool scriptThere, levelThere, runnerThere;
        const char* target;  // what the runner gets; empty: it does not run
        const char* box;
    } cases[] = {
        {"the script", true, "/game/main.skr", true, true, true, "main.skr", nullptr},
        {"script not in the folder", true, "/game/main.skr", false, true, true, "mylevel.lvc", nullptr},
        {"script not asked for", false, "/game/main.skr", true, true, true, "mylevel.lvc", nullptr},
        {"no script", true, "", true, true, true, "mylevel.lvc", nullptr},
        {"no compiled level", true, "", false, false, true, "", "File not found 'mylevel.lvc'"},
        {"no runner", true, "/game/main.skr", true, true, false, "", "File not found 'vexo'"},
        // The program is looked for before the target.
        {"neither", false, "", false, false, false, "", "File not found 'vexo'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"main.skr", "mylevel.lvc", "vexo.rec"})
            fs::remove(folders.work() + "/" + name);
        fs::remove(runner);
        if (c.runnerThere) folders.StandIn(folders.tools(), "vexo");
        // The script is looked for by its file name in the work folder: "/game/main.skr" counts as
        // present when "main.skr" is there.
        if (c.scriptThere) Touch("main.skr");
        if (c.levelThere) Touch("mylevel.lvc");
        level->script = c.script;
        boxes.clear();
        // Unlike StartCompilerTask, this start returns -1 when the runner or its target is
        // missing, and the message box comes as well.
        const int started = StartEngineRunner(Snapshot(), c.useMainScript);
        Finish();
        RecordedRun run;
        const bool ran = folders.Recorded("vexo", &run);
        EXPECT_EQ(ran, *c.target != '\0');
        EXPECT_EQ(started, ran ? 0 : -1);
        if (ran) {
            // No -nx part appears, because the level's nexus is 0.
            EXPECT_EQ(run.args, (std::vector<std::string>{runner, c.target, "-wnd", "-d", "hires"}));
        }
        EXPECT_EQ(boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

TEST_F(BuildTasksTest, AnUntitledLevelRunsNothing) {
    level->path.Set(nullptr);
    // A ".lvc" file, the name an empty level name would give, is made on purpose; nothing runs
    // anyway and no box appears, so an untitled level is refused before any lookup.
    Touch(".lvc");
    EXPECT_EQ(StartEngineRunner(Snapshot(), true), -1);
    Finish();
    EXPECT_FALSE(folders.RecordExists("vexo"));
    EXPECT_TRUE(boxes.empty());
}

// A level name with a blank and a ';' reaches each program as one argument;
// no shell ever reads it, so nothing else is started and no other file
// appears.
TEST_F(BuildTasksTest, AHostileLevelNameStartsNothingElse) {
    // The level name holds a blank, ';' and "$(...)", all of which a shell would read specially.
    level->path.Set("/levels/my level;touch pwned;$(touch pwned2).lvx");
    const std::string name = "my level;touch pwned;$(touch pwned2)";
    folders.env().Set("ZIV_RECORD_TOUCH", name + ".lvc");
    ASSERT_EQ(StartCompilerTask(Snapshot()), 0);
    Finish();
    RecordedRun run;
    ASSERT_TRUE(folders.Recorded("lvx2lvc", &run));
    EXPECT_EQ(run.args, (std::vector<std::string>{compiler, "-preview", name + ".$$M", "-solidsky", "-b",
                                                  "-v", "-l", "-g", "-pal", "palette.pcx", "-quiet"}));
    ASSERT_TRUE(folders.Recorded("vexo", &run));
    EXPECT_EQ(run.args, (std::vector<std::string>{runner, name + ".lvc", "-wnd", "-d", "hires"}));
    // Only the two records and the compiled level are in the work folder: no "pwned" file was ever
    // created.
    EXPECT_EQ(WorkFiles(), (std::set<std::string>{"lvx2lvc.rec", "vexo.rec", name + ".lvc"}));
}

// The task works on its snapshot: the level closed and the settings changed
// while the compiler runs change nothing for it.
TEST_F(BuildTasksTest, ClosingTheLevelWhileTheCompilerRuns) {
    folders.HoldPrograms();
    folders.env().Set("ZIV_RECORD_TOUCH", "mylevel.lvc");
    level->nexus = 3;
    ASSERT_EQ(StartCompilerTask(Snapshot()), 0);
    ASSERT_TRUE(folders.WaitForRecord("lvx2lvc"));
    level.reset();
    // Destroying the level leaves theDocument null, so whatever the task still uses can only come
    // from its snapshot.
    EXPECT_EQ(theDocument, nullptr);
    prefs.runAfterBuild = 0;
    // Both changes come after the start, and the runner below still gets "-nx 3" and the old
    // options.
    CopySettingsText(prefs.engineOptions, "-changed");
    folders.Release();
    Finish();
    RecordedRun run;
    ASSERT_TRUE(folders.Recorded("vexo", &run));
    EXPECT_EQ(run.args, (std::vector<std::string>{runner, "mylevel.lvc", "-nx", "3", "-wnd", "-d", "hires"}));
    EXPECT_EQ(posted, std::vector<unsigned>{kRunnerEnded});
}

// Holds background tasks until opened.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        opened.notify_all();
    }
};

// Blocks its background slot until the gate opens; waiting with a predicate copes with spurious
// wakeups and with Open coming before the wait.
int32_t HeldTask(void* data) {
    auto* gate = static_cast<Gate*>(data);
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->opened.wait(lock, [&] { return gate->open; });
    return 0;
}

TEST_F(BuildTasksTest, WithFourTasksRunningABuildOrRunIsRefused) {
    Gate gate;
    // Fills every slot, so there is no free slot for a build or a run.
    for (int i = 0; i < kBackgroundTaskSlots; ++i)
        ASSERT_EQ(StartBackgroundTask(&HeldTask, nullptr, &gate), 0);
    Touch("mylevel.lvc");
    EXPECT_EQ(StartCompilerTask(Snapshot()), -1);
    EXPECT_EQ(StartEngineRunner(Snapshot(), false), -1);
    gate.Open();
    Finish();
    EXPECT_FALSE(folders.RecordExists("lvx2lvc"));
    EXPECT_FALSE(folders.RecordExists("vexo"));
    // The refusal shows only in the -1 return values.
    EXPECT_TRUE(boxes.empty()) << "a refused task is not told";
}

// Two builds at once: the second compiler starts only after the first has
// ended, each in its own folder.
TEST_F(BuildTasksTest, OverlappingBuildsFollowEachOther) {
    folders.HoldPrograms();
    prefs.runAfterBuild = 0;
    BuildSnapshot first = Snapshot();
    BuildSnapshot second = Snapshot();
    // A folder of its own lets the second compiler's record be told apart from the first's.
    second.workFolder = folders.work() + "/second";
    fs::create_directory(second.workFolder);
    ASSERT_EQ(StartCompilerTask(first), 0);
    ASSERT_TRUE(folders.WaitForRecord("lvx2lvc"));
    // The second start returns 0 at once, though the first compiler is still held.
    ASSERT_EQ(StartCompilerTask(second), 0);
    // A fixed pause; the check after it shows only that the second compiler did not start within
    // this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(second.workFolder + "/lvx2lvc.rec")) << "waits for the first compiler";
    folders.Release();
    Finish();
    EXPECT_TRUE(fs::exists(second.workFolder + "/lvx2lvc.rec"));
}

// The real compiler on the sample level: the compiled level is written and
// reads back; the stand-in runner then gets it.
TEST_F(BuildTasksTest, TheRealCompilerBuildsTheSample) {
    const char* data = std::getenv("ZIV_TEST_DATA");
    // The samples folder sits two levels above the test data folder; ZIV_TEST_DATA overrides the
    // default "tests/data".
    const std::string samples = std::string(data ? data : "tests/data") + "/../../samples";
    // The map, its ".$$w" companion and the palette are copied into the work folder, where the
    // compiler runs.
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"})
        fs::copy_file(samples + "/" + file, folders.work() + "/" + file);
    fs::remove(compiler);
    fs::create_symlink(testing_support::BuildDir() + "/compiler/shell/lvx2lvc", compiler);
    level->path.Set("/levels/sample.lvx");
    // The palette part becomes "-pal sample.raw", matching the copied file.
    level->palette = "/levels/sample.raw";
    // Compiler runs end by themselves without a display.
    folders.env().Set("QT_QPA_PLATFORM", "offscreen");
    ASSERT_EQ(StartCompilerTask(Snapshot()), 0);
    Finish();
    ASSERT_TRUE(fs::exists(folders.work() + "/sample.lvc"));
    // Reading the compiled level back and finding regions shows the file is a usable compiled
    // level, not just one that exists.
    std::unique_ptr<LevelImage> compiled = lvc_check::ReadLevel(folders.work() + "/sample.lvc");
    EXPECT_GT(compiled->geometry.level.numRegions, 0);
    RecordedRun run;
    ASSERT_TRUE(folders.Recorded("vexo", &run));
    EXPECT_EQ(run.args, (std::vector<std::string>{runner, "sample.lvc", "-wnd", "-d", "hires"}));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
