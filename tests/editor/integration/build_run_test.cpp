// Build and Run in the editor as the user reaches them: File > Build LVC...
// and File > Run Level... posted to the main frame, their dialogs answered
// OK, the compiler and the engine runner started from the program's tool
// folder: the project's own lvx2lvc, or the stand-in that records its
// command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

#include "editor/document/build/background_task.h"
#include "editor/document/build/build_level.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/textures/level_palette.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/dialogs/build_dlg.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "editor/ui/dialogs/run_level_dlg.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "platform/os/command_line.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/posted_message.h"
#include "tests/compiler/core/lvc_consistency.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

namespace fs = std::filesystem;
using app_test::Pump;
using app_test::PumpUntil;
using testing_support::RecordedRun;

constexpr unsigned kCmdBuild = 32796;
constexpr unsigned kCmdRunLevel = 32797;
constexpr unsigned kCmdAddCubeSmall = 32872;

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
    static int32_t Held(void* data) {
        auto* gate = static_cast<Gate*>(data);
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->opened.wait(lock, [&] { return gate->open; });
        return 0;
    }
};

class BuildRunTest : public app_test::AppTest {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        ASSERT_TRUE(WaitForBackgroundTasks(10000));
        fs::create_directories(tools());
        env.Set("ZIV_RECORD_ARGS", "%n.rec");
        for (const char* name : {"ZIV_RECORD_NOISE", "ZIV_RECORD_WAIT", "ZIV_RECORD_TOUCH", "ZIV_RECORD_EXIT",
                                 "ZIV_RECORD_FILES"})
            env.Unset(name);
        // The real compiler ends by itself without a display.
        env.Set("QT_QPA_PLATFORM", "offscreen");
        WriteSettings(0);
    }
    void TearDown() override {
        Release();
        EXPECT_TRUE(WaitForBackgroundTasks(60000));
        Pump();
        app_test::AppTest::TearDown();
    }

    fs::path tools() const { return program() / "bin"; }
    fs::path levels() const { return dir.path() / "levels"; }
    std::string StandIn(const std::string& name) const {
        const fs::path path = tools() / name;
        fs::create_symlink(testing_support::StandInProgram(), path);
        return path.string();
    }
    bool Recorded(const std::string& name, RecordedRun* run) const {
        return testing_support::ReadRecordedRun((levels() / (name + ".rec")).string(), run);
    }
    bool Exists(const std::string& name) const { return fs::exists(levels() / name); }

    // File > New, Add Cube, then Save As into the folder, which becomes the
    // level's.
    void NewCubeSavedAs(const fs::path& file) {
        CZIVApp& app = MakeApp();
        ASSERT_TRUE(app.InitInstance());
        FramePostMessage(plat::WM_COMMAND, kCmdFileNew, 0);
        ASSERT_TRUE(PumpUntil([] { return ZivDocument() && gLevelState.root; }));
        newFolder = searchpath::GetWorkFolder();
        FramePostMessage(plat::WM_COMMAND, kCmdAddCubeSmall, 0);
        ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.size() == 1; }));
        plat::ScopedFileDialogAnswerer saveAs(
            [&](const plat::FileDialogRequest&) { return std::vector<std::string>{file.string()}; });
        ASSERT_TRUE(ZivDocument()->DoSave(nullptr));
        ASSERT_TRUE(fs::exists(file));
    }
    fs::path newFolder;  // the work folder a new level starts in
    std::set<std::string> LevelFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(levels())) names.insert(entry.path().filename());
        return names;
    }

    void Open(const std::string& levelFile) {
        CZIVApp& app = MakeApp({level(levelFile)});
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(ZivDocument(), nullptr);
        Pump();
    }
    // Posts the menu command and answers its dialog (and any question of
    // the build) with OK and Yes; true when the dialog was shown.
    bool Command(unsigned id) {
        bool shown = false;
        plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
            if (dialog.TemplateId() == kChoiceBoxDialogId) {
                questions.push_back(plat::GetDlgItemText(&dialog, kChoiceBoxText));
                plat::ClickDialogButton(&dialog, choiceButton);
                return plat::IDCANCEL;
            }
            shown = shown || dialog.TemplateId() == CBuildDlg::kDialogId ||
                    dialog.TemplateId() == CRunLevelDlg::kDialogId;
            return plat::IDOK;
        });
        FramePostMessage(plat::WM_COMMAND, id, 0);
        return PumpUntil([&] { return shown; });
    }
    // Lets the tasks end and shows what they posted.
    void Finish() {
        ASSERT_TRUE(WaitForBackgroundTasks(120000));
        Pump(100);
    }

    // Holds the stand-ins started from now on until Release.
    void HoldPrograms() { env.Set("ZIV_RECORD_WAIT", dir.file("release")); }
    void Release() { testing_support::WriteText(dir.file("release"), ""); }
    bool WaitForRecord(const std::string& name) {
        return PumpUntil([&] { return Exists(name + ".rec"); }, 10000);
    }

    // The button the build's questions are answered with.
    int choiceButton = kChoiceBoxButton1;
    std::vector<std::string> questions;
    std::vector<std::string> boxes;
    plat::ScopedMessageBoxAnswerer answerer{[this](const plat::MessageBoxRequest& r) {
        boxes.push_back(plat::ToAnsi(r.text));
        return plat::IDOK;
    }};
};

// The sample level: Build writes the export, the build archive and the
// palette, the project's compiler compiles them into a level that reads
// back whole, and the engine runner then gets it.
TEST_F(BuildRunTest, TheSampleBuildsWithTheProjectsCompiler) {
    const fs::path samples = app_test::SourceRoot() / "samples";
    for (const char* file : {"sample.lvx", "sample.wad", "sample.raw"})
        fs::copy_file(samples / file, levels() / file);
    fs::create_symlink(fs::path(testing_support::BuildDir()) / "compiler/shell/lvx2lvc", tools() / "lvx2lvc");
    const std::string runner = StandIn("vexo");
    Open("sample.lvx");
    // The level's palette as Map Properties names it.
    SetLevelPalette("sample.raw");
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<uint8_t> palette = testing_support::ReadBytes(level("sample.raw"));

    ASSERT_TRUE(Command(kCmdBuild));
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw"}) EXPECT_TRUE(Exists(file)) << file;
    EXPECT_EQ(testing_support::ReadBytes(level("sample.raw")), palette);
    Finish();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(Exists("sample.lvc"));
    LvcHeader header;
    std::unique_ptr<LevelImage> compiled = lvc_check::ReadLevel(level("sample.lvc"), &header);
    EXPECT_GT(compiled->geometry.level.numRegions, 0);
    for (int lump : lvc_check::StageOneLumps()) EXPECT_GT(header.length[lump], 0u) << "lump " << lump;
    RecordedRun run;
    ASSERT_TRUE(Recorded("vexo", &run));
    EXPECT_EQ(run.args, (std::vector<std::string>{runner, "sample.lvc", "-wnd", "-d", "hires"}));
    EXPECT_EQ(run.cwd, fs::canonical(levels()).string());
}

// A new level takes the data archive's palette.pcx, copied into the work
// folder. Saved into a folder of its own and built, the compiler, which runs
// there and opens the palette by that name, gets a copy beside the level; a
// file of that name the user keeps there is never replaced.
TEST_F(BuildRunTest, ANewLevelSavedElsewhereBuildsWithItsPalette) {
    const fs::path own = dir.path() / "own";
    fs::create_directories(own);
    fs::create_symlink(fs::path(testing_support::BuildDir()) / "compiler/shell/lvx2lvc", tools() / "lvx2lvc");
    StandIn("vexo");
    NewCubeSavedAs(own / "box.lvx");
    ASSERT_FALSE(fs::exists(own / "palette.pcx"));
    boxes.clear();

    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    EXPECT_EQ(questions, std::vector<std::string>{FindStringText(kStrUntexturedBlocksQuery)});
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(fs::exists(own / "palette.pcx"));
    EXPECT_EQ(testing_support::ReadBytes((own / "palette.pcx").string()),
              testing_support::ReadBytes((newFolder / "palette.pcx").string()));
    ASSERT_TRUE(fs::exists(own / "box.lvc")) << "the compiler failed";
    LvcHeader header;
    std::unique_ptr<LevelImage> compiled = lvc_check::ReadLevel((own / "box.lvc").string(), &header);
    ASSERT_TRUE(compiled);
    EXPECT_GT(compiled->geometry.level.numRegions, 0);
}

TEST_F(BuildRunTest, APaletteFileKeptInTheLevelsFolderIsNotReplaced) {
    const fs::path own = dir.path() / "own";
    fs::create_directories(own);
    testing_support::WriteText((own / "palette.pcx").string(), "the user's own file");
    StandIn("lvx2lvc");
    NewCubeSavedAs(own / "box.lvx");

    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    EXPECT_EQ(testing_support::ReadText((own / "palette.pcx").string()), "the user's own file");
    RecordedRun run;
    ASSERT_TRUE(testing_support::ReadRecordedRun((own / "lvx2lvc.rec").string(), &run));
    EXPECT_EQ(run.cwd, fs::canonical(own).string());
    const auto pal = std::find(run.args.begin(), run.args.end(), "-pal");
    ASSERT_LT(pal + 1, run.args.end());
    EXPECT_EQ(pal[1], "palette.pcx");
}

// A level never saved has no name for the build files: Build says so and
// writes and starts nothing; a build nobody watches says it on standard
// error.
TEST_F(BuildRunTest, ALevelNeverSavedIsToldToBeSavedFirst) {
    StandIn("lvx2lvc");
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    FramePostMessage(plat::WM_COMMAND, kCmdFileNew, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() && gLevelState.root; }));
    FramePostMessage(plat::WM_COMMAND, kCmdAddCubeSmall, 0);
    ASSERT_TRUE(PumpUntil([] { return gLevelState.root->children.size() == 1; }));
    boxes.clear();

    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    EXPECT_EQ(boxes, std::vector<std::string>{FindStringText(kStrBuildNeedsSavedLevel)});
    EXPECT_TRUE(questions.empty());
    for (const auto& entry : fs::directory_iterator(searchpath::GetWorkFolder()))
        EXPECT_NE(entry.path().extension(), ".$$M") << entry.path();
    EXPECT_FALSE(fs::exists(fs::path(searchpath::GetWorkFolder()) / "lvx2lvc.rec"));

    boxes.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(BuildLevel(BuildQuestions::AnswerYes), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(said.find(FindStringText(kStrBuildNeedsSavedLevel)), std::string::npos) << said;
}

// The sample without its archive: every texture is missing. Asked, "Cancel"
// builds nothing; "Yes" writes the default texture in their place, for this
// build only.
TEST_F(BuildRunTest, MissingTexturesAreAskedAbout) {
    fs::copy_file(app_test::SourceRoot() / "samples/sample.lvx", levels() / "sample.lvx");
    StandIn("lvx2lvc");
    Open("sample.lvx");
    boxes.clear();
    const std::string question = FindStringText(kStrMissingTexturesQuery);

    choiceButton = kChoiceBoxButton2;
    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    EXPECT_EQ(questions, std::vector<std::string>{question});
    for (const char* file : {"sample.$$M", "sample.$$w", "sample.raw", "lvx2lvc.rec"})
        EXPECT_FALSE(Exists(file)) << file;

    questions.clear();
    choiceButton = kChoiceBoxButton1;
    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    EXPECT_EQ(questions, std::vector<std::string>{question});
    const std::string exported = testing_support::ReadText(level("sample.$$M"));
    EXPECT_NE(exported.find("#default"), std::string::npos);
    EXPECT_EQ(exported.find("floor_tiles"), std::string::npos);
    EXPECT_TRUE(Exists("lvx2lvc.rec"));
    EXPECT_EQ(gLevelState.replaceMissingTextures, 0);
    EXPECT_EQ(gLevelState.replaceUntexturedFaces, 0);
    // Saved as a level source, the textures stay as they were.
    FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
    Pump(200);
    EXPECT_NE(testing_support::ReadText(level("sample.lvx")).find("floor_tiles"), std::string::npos);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// A build file that cannot be written is named, and nothing is compiled.
TEST_F(BuildRunTest, AFileThatCannotBeWrittenEndsTheBuild) {
    testing_support::WriteText(level("mylevel.lvx"), app_test::kEmptyLevel);
    StandIn("lvx2lvc");
    Open("mylevel.lvx");
    for (const char* file : {"mylevel.$$M", "mylevel.$$w", "mylevel.raw"}) {
        SCOPED_TRACE(file);
        boxes.clear();
        // A folder of the name stands where the file would go.
        fs::create_directory(levels() / file);
        ASSERT_TRUE(Command(kCmdBuild));
        Finish();
        EXPECT_EQ(boxes, std::vector<std::string>{std::string("Can't write: '") + file + "'"});
        EXPECT_FALSE(Exists("lvx2lvc.rec"));
        fs::remove(levels() / file);
    }
}

// A stand-in compiler records the worked example's line (the program, the
// export after -preview, two blanks, the compiler options, the palette,
// -quiet, a closing blank), split into its words. Without an engine runner,
// the run after the build and Run itself say so.
TEST_F(BuildRunTest, TheCompilersLineAndNoEngineRunner) {
    testing_support::WriteText(level("mylevel.lvx"), app_test::kEmptyLevel);
    const std::string compiler = StandIn("lvx2lvc");
    env.Set("ZIV_RECORD_TOUCH", "mylevel.lvc");
    Open("mylevel.lvx");

    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    RecordedRun run;
    ASSERT_TRUE(Recorded("lvx2lvc", &run));
    const std::string line =
        "\"" + compiler + "\" -preview mylevel.$$M  -solidsky -b -v -l -g -pal palette.pcx -quiet ";
    EXPECT_EQ(run.args, plat::SplitCommandLine(line));
    EXPECT_EQ(run.args, (std::vector<std::string>{compiler, "-preview", "mylevel.$$M", "-solidsky", "-b",
                                                  "-v", "-l", "-g", "-pal", "palette.pcx", "-quiet"}));
    EXPECT_EQ(run.cwd, fs::canonical(levels()).string());
    for (const char* file : {"mylevel.$$M", "mylevel.$$w", "mylevel.raw"}) EXPECT_TRUE(Exists(file)) << file;
    EXPECT_EQ(boxes, std::vector<std::string>{"File not found 'vexo'"});

    boxes.clear();
    ASSERT_TRUE(Command(kCmdRunLevel));
    Finish();
    EXPECT_EQ(boxes, std::vector<std::string>{"File not found 'vexo'"});
    EXPECT_FALSE(Exists("vexo.rec"));

    // Installed, the runner gets the compiled level from Run.
    const std::string runner = StandIn("vexo");
    boxes.clear();
    ASSERT_TRUE(Command(kCmdRunLevel));
    Finish();
    ASSERT_TRUE(Recorded("vexo", &run));
    EXPECT_EQ(run.args,
              (std::vector<std::string>{runner, "mylevel.lvc", "-nx", "30", "-wnd", "-d", "hires"}));
    EXPECT_TRUE(boxes.empty());
}

// A level whose name holds a blank and a ';' (and a shell's command
// substitution) is built and run under that name, each name one argument;
// nothing else starts and no other file appears.
TEST_F(BuildRunTest, AHostileLevelNameStartsNothingElse) {
    const std::string name = "my level;touch pwned;$(touch pwned2)";
    testing_support::WriteText(level(name + ".lvx"), app_test::kEmptyLevel);
    const std::string compiler = StandIn("lvx2lvc");
    const std::string runner = StandIn("vexo");
    env.Set("ZIV_RECORD_TOUCH", name + ".lvc");
    Open(name + ".lvx");
    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    RecordedRun run;
    ASSERT_TRUE(Recorded("lvx2lvc", &run));
    EXPECT_EQ(run.args, (std::vector<std::string>{compiler, "-preview", name + ".$$M", "-solidsky", "-b",
                                                  "-v", "-l", "-g", "-pal", "palette.pcx", "-quiet"}));
    ASSERT_TRUE(Recorded("vexo", &run));
    EXPECT_EQ(run.args,
              (std::vector<std::string>{runner, name + ".lvc", "-nx", "30", "-wnd", "-d", "hires"}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Beside the build files, the level's palette that the compiler opens.
    std::set<std::string> expected = {"lvx2lvc.rec", "vexo.rec", "palette.pcx"};
    for (const char* ext : {".lvx", ".$$M", ".$$w", ".raw", ".lvc"}) expected.insert(name + ext);
    std::set<std::string> files = LevelFiles();
    files.erase(name + ".ziv");  // the side file, should the level have closed meanwhile
    EXPECT_EQ(files, expected);
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    EXPECT_FALSE(fs::exists(program() / "pwned"));
}

// The level closed while a slow compiler runs: a second build meanwhile is
// refused and writes nothing; the compiler's task goes on with its
// snapshot, and the engine runner still gets the compiled level.
TEST_F(BuildRunTest, ClosingTheLevelWhileTheCompilerRuns) {
    testing_support::WriteText(level("mylevel.lvx"), app_test::kEmptyLevel);
    StandIn("lvx2lvc");
    const std::string runner = StandIn("vexo");
    HoldPrograms();
    env.Set("ZIV_RECORD_TOUCH", "mylevel.lvc");
    Open("mylevel.lvx");
    ASSERT_TRUE(Command(kCmdBuild));
    ASSERT_TRUE(WaitForRecord("lvx2lvc"));

    fs::remove(level("mylevel.$$M"));
    ASSERT_TRUE(Command(kCmdBuild));
    EXPECT_EQ(boxes, std::vector<std::string>{FindStringText(kStrBuildStillRunning)});
    EXPECT_FALSE(Exists("mylevel.$$M")) << "the compiler's input stays as it was";

    FramePostMessage(plat::WM_COMMAND, kCmdFileClose, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() == nullptr; }));
    Release();
    Finish();
    RecordedRun run;
    ASSERT_TRUE(Recorded("vexo", &run));
    EXPECT_EQ(run.args,
              (std::vector<std::string>{runner, "mylevel.lvc", "-nx", "30", "-wnd", "-d", "hires"}));
    EXPECT_EQ(boxes.size(), 1u);
}

// With four tasks running, a build writes its files but its compiler task
// is refused: nothing runs, nothing is told.
TEST_F(BuildRunTest, WithFourTasksRunningTheCompilerIsRefused) {
    testing_support::WriteText(level("mylevel.lvx"), app_test::kEmptyLevel);
    StandIn("lvx2lvc");
    Open("mylevel.lvx");
    Gate gate;
    for (int i = 0; i < kBackgroundTaskSlots; ++i)
        ASSERT_EQ(StartBackgroundTask(&Gate::Held, nullptr, &gate), 0);
    ASSERT_TRUE(Command(kCmdBuild));
    EXPECT_TRUE(Exists("mylevel.$$M"));
    gate.Open();
    Finish();
    EXPECT_FALSE(Exists("lvx2lvc.rec"));
    EXPECT_TRUE(boxes.empty());

    // A slot free again, the next build runs.
    ASSERT_TRUE(Command(kCmdBuild));
    Finish();
    EXPECT_TRUE(Exists("lvx2lvc.rec"));
}

}  // namespace
