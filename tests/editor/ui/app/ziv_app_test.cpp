// The application: start-up in its order, what it opens, shut-down and the
// settings, New and Open over an open level, and the main window's messages.

#include "editor/ui/app/ziv_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "editor/document/commands/editor_command.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/game_names.h"
#include "editor/document/resources/action_chooser.h"
#include "editor/document/resources/project_scripts.h"
#include "editor/document/resources/resource_list.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/string_ids.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_messages.h"
#include "editor/ui/app/about_dialog.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/app_menus.h"
#include "editor/ui/app/settings_location.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "editor/ui/dialogs/choose_action_dlg.h"
#include "editor/ui/views/renderer_plugins.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/posted_message.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

using app_test::kEmptyLevel;
using app_test::Pump;
using app_test::PumpUntil;
using testing_support::ReadBytes;
using testing_support::WriteText;
namespace fs = std::filesystem;

// Answers every message box, keeping the texts.
struct Boxes {
    // Every box gets the same answer, OK unless another is given. Each text is kept in the order
    // shown, after ToAnsi. The texts member is declared before scope, so it is built before the
    // answerer that writes into it.
    explicit Boxes(int answer = plat::IDOK)
        : scope([this, answer](const plat::MessageBoxRequest& r) {
              texts.push_back(plat::ToAnsi(r.text));
              return answer;
          }) {}
    std::vector<std::string> texts;
    plat::ScopedMessageBoxAnswerer scope;
};

// "Startup Recent" of a settings file written at exit: the first word of
// section 3's record.
int StartupRecentIn(const std::string& path) {
    // Returns the first 32-bit value of the first record with id 3. When the file has no such
    // record it returns -1, which no expected value in the table uses.
    for (const auto& record : core_test::SplitRecords(ReadBytes(path)))
        if (record.id == 3) return core_test::ReadI32(record.body, 0);
    return -1;
}

class ZivAppTest : public app_test::AppTest {};

// Which level is open after start: no file named, "Startup Recent" on or
// off, the most recent file missing, present or gone; or a file named.
TEST_F(ZivAppTest, TheStartupTable) {
    // One start-up scenario. At start only the named file or the default level is open. A recent
    // file opens only after events are pumped. Empty paths mean no level.
    struct Case {
        const char* name;
        const char* argument;  // a level of levels/, or null
        int startupRecent;
        const char* recent;  // null: no recent file; a level of levels/
        bool rizodo;         // the default level lies in the program folder
        const char* openAtStart;
        const char* openAfter;
        int startupRecentAtExit;
        bool recentKept;
    } cases[] = {
        {"no file, reopen on, no recent file", nullptr, 1, nullptr, true, "prog/rizodo.lvx",
         "prog/rizodo.lvx", 1, true},
        {"no file, reopen on, no recent file, no default level", nullptr, 1, nullptr, false, "", "", 1, true},
        {"no file, reopen off", nullptr, 0, "other.lvx", true, "", "", 0, true},
        {"no file, reopen on, valid recent file", nullptr, 1, "other.lvx", true, "", "levels/other.lvx", 1,
         true},
        {"no file, reopen on, missing recent file", nullptr, 1, "gone.lvx", true, "", "", 0, false},
        {"a file named", "first.lvx", 1, "other.lvx", true, "levels/first.lvx", "levels/first.lvx", 1, true},
    };
    // Each case rewrites the levels, the default level and the settings, and clears the cfg
    // folder. A profile or recent list left by the previous case cannot leak in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(level("other.lvx"), kEmptyLevel);
        WriteText(level("first.lvx"), kEmptyLevel);
        if (c.rizodo)
            WriteText((program() / "rizodo.lvx").string(), kEmptyLevel);
        else
            fs::remove(program() / "rizodo.lvx");
        // Settings are written before the cfg folder is cleared and before the recent file is set,
        // so the case controls both.
        WriteSettings(c.startupRecent);
        fs::remove_all(dir.path() / "cfg");
        if (c.recent) WriteRecentFile(level(c.recent));
        Boxes boxes;

        CZIVApp& app =
            MakeApp(c.argument ? std::vector<std::string>{level(c.argument)} : std::vector<std::string>{});
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.Started());
        EXPECT_TRUE(app.MainFrame()->isVisible());
        // Turns a table path into its full path under the test folder; an empty path stays empty.
        const auto expected = [this](const char* path) { return *path ? dir.file(path) : std::string(); };
        EXPECT_EQ(app_test::AppTest::OpenLevel(), expected(c.openAtStart));
        Pump(100);
        EXPECT_EQ(app_test::AppTest::OpenLevel(), expected(c.openAfter));
        EXPECT_EQ(gSettings.editor.startupRecent, c.startupRecentAtExit);
        // The first recent entry is filled when a recent file was given and kept, or when a level
        // is open after start. For the missing gone.lvx neither holds, so the entry is empty. That
        // case also ends with Startup Recent turned off.
        EXPECT_EQ(!app.RecentFiles()[0].empty(), (c.recent && c.recentKept) || *c.openAfter);
        EXPECT_EQ(app.ExitInstance(), 0);
        // The settings file written at exit must carry the same Startup Recent value as memory.
        EXPECT_EQ(StartupRecentIn(settingsFile()), c.startupRecentAtExit);
        // The app is dropped and the settings are reset, so the next case starts from scratch.
        app_.reset();
        ResetSettingsForTests();
    }
}

// A start-up that fails at any step leaves the settings file as it was.
TEST_F(ZivAppTest, AFailedStartWritesNoSettings) {
    // One failing start-up: how the program folder is spoiled, the arguments, and the text the
    // first message box must contain.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"no data archive", [this] { fs::remove(program() / "ZIVS.DAT"); }, {}, "File not found 'ZIVS.DAT'"},
        {"an empty data archive",
         [this] { WriteText((program() / "ZIVS.DAT").string(), ""); },
         {},
         "File not found 'ZIVS.DAT'"},
        {"a renderer plug-in that does not load, and the chooser closed",
         [this] { WriteText((program() / "BYXBase.so").string(), "not a library"); },
         {},
         "Can't load BYX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(0);
        // The settings bytes are taken before start-up, and the program files are then restored
        // from the build folder before each case spoils them.
        const std::vector<uint8_t> before = ReadBytes(settingsFile());
        for (const char* file : {"ZIVS.DAT", "BYXBase.so"})
            fs::copy_file(fs::path(testing_support::BuildDir()) / "ziv" / file, program() / file,
                          fs::copy_options::overwrite_existing);
        c.spoil();
        Boxes boxes;
        int choosers = 0;
        plat::ScopedDialogAnswerer chooser([&](plat::DialogBase&) {
            ++choosers;
            return plat::IDCANCEL;
        });
        CZIVApp& app = MakeApp(c.arguments);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_FALSE(app.Started());
        // Changed after the failed start. If exit wrote settings anyway, the bytes would differ
        // from the snapshot.
        gSettings.editor.startupRecent = 1;  // changed while it ran
        app.ExitInstance();
        EXPECT_EQ(ReadBytes(settingsFile()), before);
        EXPECT_FALSE(fs::exists(dir.path() / "cfg/ZIVS/ZIV.ini")) << "nor the profile";
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_NE(boxes.texts[0].find(c.message), std::string::npos) << boxes.texts[0];
        // Only the plug-in case is expected to show the chooser, which is answered Cancel. The
        // archive cases show no chooser at all.
        EXPECT_EQ(choosers, c.message == std::string("Can't load BYX") ? 1 : 0);
        EXPECT_FALSE(app_test::IsProgramPluginLoaded(program())) << "nothing of the plug-in is left";
        app_.reset();
        ResetSettingsForTests();
    }
}

// A file named on the command line that does not open (missing, or of no
// level kind: a name without extension) is told, and the editor starts
// without a level.
TEST_F(ZivAppTest, ANamedFileThatDoesNotOpenIsToldAndTheEditorStarts) {
    // mylevel exists on disk but has no extension. The second case therefore fails on kind, not on
    // absence.
    WriteText(level("mylevel"), kEmptyLevel);
    for (const std::string& named : {level("gone.lvx"), level("mylevel")}) {
        SCOPED_TRACE(named);
        WriteSettings(0);
        Boxes boxes;
        CZIVApp& app = MakeApp({named});
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.Started());
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_EQ(ZivDocument(), nullptr);
        ASSERT_EQ(boxes.texts.size(), 1u);
        // Exactly one box is shown: the named path, a newline, then "Failed to open document.".
        EXPECT_EQ(boxes.texts[0], named + "\nFailed to open document.");
        EXPECT_EQ(app.ExitInstance(), 0);
        app_.reset();
        ResetSettingsForTests();
    }
}

// A level whose name has letters beyond ASCII shows them as the file system
// spells them (UTF-8) in the title and in the recent-files menu.
TEST_F(ZivAppTest, TheTitleAndTheRecentFilesShowNamesDecodedAsUtf8) {
    // The name is split into two literals because a hex escape takes every hex digit after it.
    // Without the split, the "e" would be read as part of the last escape.
    const std::string name =
        "Gr\xC3\xB6\xC3\x9F"
        "e Halle \xC3\xB1.lvx";
    WriteText(level(name), kEmptyLevel);
    WriteSettings(0);
    CZIVApp& app = MakeApp({level(name)});
    ASSERT_TRUE(app.InitInstance());
    Pump();
    EXPECT_EQ(app.MainFrame()->windowTitle(), QString::fromUtf8(("ZIV - " + name).c_str()));
    QMenu* file = nullptr;
    for (QAction* action : app.MainFrame()->menuBar()->actions())
        if (action->menu() && action->text() == QStringLiteral("&File")) file = action->menu();
    ASSERT_NE(file, nullptr);
    // aboutToShow is emitted by hand, as happens when the user opens the menu, and the item texts
    // are read afterwards.
    Q_EMIT file->aboutToShow();
    QStringList texts;
    for (QAction* action : file->actions()) texts << action->text();
    EXPECT_TRUE(texts.join('|').contains(QString::fromUtf8(name.c_str()))) << texts.join('|').toStdString();
}

// Start-up reads the options file of the real data archive into the
// resource path and the settings, and draws with BYXBase of the program
// folder; exit releases the plug-in and the resource path.
TEST_F(ZivAppTest, StartUpTakesTheOptionsFileAndThePlugInOfTheProgramFolder) {
    WriteSettings(0);
    // Set to 3 first. The 8 checked after start-up can then only come from the options file.
    gSettings.session.undoDepth = 3;  // not kept in ZIVS.CFG: options.scr sets it
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(ResourceSourceCount(), 14);
    EXPECT_STREQ(GetResourceFolder(kSourcePrefabs), (program() / "prefabs").c_str());
    EXPECT_EQ(gSettings.session.undoDepth, 8) << "options.scr of ZIVS.DAT";
    EXPECT_STREQ(gRenderer2DSlot.fileName, "BYXBase.DLL");
    // Both renderer slots hold the same module, the one library loaded from the program folder.
    EXPECT_EQ(gRenderer3DSlot.module, gRenderer2DSlot.module) << "one library for both kinds";
    EXPECT_NE(gViews.defaultRenderer2D, nullptr);
    EXPECT_NE(gViews.defaultRenderer3D, nullptr);
    EXPECT_TRUE(app_test::IsProgramPluginLoaded(program()));
    // After exit the plug-in is unloaded, both default renderers are cleared, the resource sources
    // are gone and the data archive is released.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(gRenderer2DSlot.module, nullptr);
    EXPECT_EQ(gViews.defaultRenderer2D, nullptr);
    EXPECT_FALSE(app_test::IsProgramPluginLoaded(program()));
    EXPECT_EQ(ResourceSourceCount(), 0);
    EXPECT_EQ(DataArchive(), nullptr);
}

// The whole road without a display: the level named on the command line
// opens, File > Save (posted) finds the file holding the level already and
// leaves it (and makes no backup), File > Exit (posted) ends the program
// with status 0.
TEST_F(ZivAppTest, OpensSavesAndExitsThroughPostedMessages) {
    env.Set("SOURCE_DATE_EPOCH", "1767268800");
    CopySampleLevel();
    const std::vector<uint8_t> original = ReadBytes(level("sample.lvx"));
    CZIVApp& app = MakeApp({level("sample.lvx")});
    // A zero-delay timer posts both commands once Run's event loop is turning. Save is handled
    // before Exit, in posting order.
    QTimer::singleShot(0, [] {
        FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
        FramePostMessage(plat::WM_COMMAND, kCmdAppExit, 0);
    });
    // If the loop never ends, the watchdog quits it with status 99 after 20 seconds. The status
    // check then fails instead of hanging.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(20000);
    EXPECT_EQ(app.Run(), 0);
    // The file keeps its bytes, no .bak is made, and the .ziv side file exists. The recent list
    // and the profile both name the level.
    EXPECT_EQ(ReadBytes(level("sample.lvx")), original);
    EXPECT_FALSE(fs::exists(level("sample.bak"))) << "the save replaced the unchanged file";
    EXPECT_TRUE(fs::exists(level("sample.ziv")));
    EXPECT_EQ(theDocument, nullptr);
    EXPECT_TRUE(fs::exists(settingsFile()));
    EXPECT_EQ(app.RecentFiles()[0], level("sample.lvx"));
    const std::string profile = testing_support::ReadText(dir.file("cfg/ZIVS/ZIV.ini"));
    EXPECT_NE(profile.find("File1=" + level("sample.lvx")), std::string::npos) << profile;
}

TEST_F(ZivAppTest, NewOverAModifiedLevelAnsweredCancelKeepsIt) {
    WriteText(level("room.lvx"), kEmptyLevel);
    CZIVApp& app = MakeApp({level("room.lvx")});
    ASSERT_TRUE(app.InitInstance());
    CZIVDoc* doc = ZivDocument();
    ASSERT_NE(doc, nullptr);
    CGroupObj* root = gLevelState.root;
    // The level is marked modified, so New has to ask before closing it.
    doc->SetModifiedFlag(1);
    {
        Boxes boxes(plat::IDCANCEL);
        FramePostMessage(plat::WM_COMMAND, kCmdFileNew, 0);
        // The test waits until the box has been answered, then pumps once more so the refused New
        // finishes before the state is checked.
        ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }));
        Pump();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Save changes to room.lvx?"});
    }
    EXPECT_EQ(ZivDocument(), doc);
    EXPECT_EQ(gLevelState.root, root);
    EXPECT_EQ(doc->IsModified(), 1);
    EXPECT_FALSE(fs::exists(level("room.ziv"))) << "a refused close writes nothing";
    {
        // Answered No, New replaces the level by an untitled one.
        Boxes boxes(plat::IDNO);
        FramePostMessage(plat::WM_COMMAND, kCmdFileNew, 0);
        // Answered No, nothing is saved. The new document is untitled and has no path, and closing
        // the named level left room.ziv.
        ASSERT_TRUE(PumpUntil([&] { return ZivDocument() && gLevelState.root != root; }));
    }
    EXPECT_EQ(ZivDocument()->GetTitle(), "untitled.lvx");
    EXPECT_EQ(ZivDocument()->GetLevelPath(), nullptr);
    EXPECT_TRUE(fs::exists(level("room.ziv"))) << "the named level left its side file";
    Pump();
    EXPECT_EQ(app.MainFrame()->windowTitle().toStdString(), "ZIV - untitled.lvx");
}

TEST_F(ZivAppTest, ClosingTheWindowAsksAndCanBeRefused) {
    WriteText(level("room.lvx"), kEmptyLevel);
    CZIVApp& app = MakeApp({level("room.lvx")});
    ASSERT_TRUE(app.InitInstance());
    ZivDocument()->SetModifiedFlag(1);
    {
        Boxes boxes(plat::IDCANCEL);
        // close() returns false when the question is refused, after exactly one box. The window
        // stays and the document survives.
        EXPECT_FALSE(app.MainFrame()->close());
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    EXPECT_TRUE(app.MainFrame()->isVisible());
    ASSERT_NE(ZivDocument(), nullptr);
    Boxes boxes(plat::IDNO);
    EXPECT_TRUE(app.MainFrame()->close());
    EXPECT_EQ(ZivDocument(), nullptr);
    // The comparison uses kEmptyLevel without its terminating null, the same bytes WriteText put
    // on disk.
    EXPECT_EQ(ReadBytes(level("room.lvx")),
              std::vector<uint8_t>(kEmptyLevel, kEmptyLevel + sizeof kEmptyLevel - 1))
        << "answered No, the level file is left as it was";
}

TEST_F(ZivAppTest, TheMenuAndTitleFollowTheDocument) {
    WriteText(level("room.lvx"), kEmptyLevel);
    CZIVApp& app = MakeApp({level("room.lvx")});
    ASSERT_TRUE(app.InitInstance());
    Pump();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_NE(ZivDocument(), nullptr);
    EXPECT_EQ(GetActiveDocument(), ZivDocument());
    EXPECT_EQ(frame.windowTitle().toStdString(), "ZIV - room.lvx");
    // While a document is open, the frame shows the app's active menu. In it, Edit is submenu 1
    // and Object Mode is found by the start of its text.
    ASSERT_EQ(frame.ShownMenu(), app.ActiveMenu());
    const plat::MenuPtr edit = frame.ShownMenu()->GetSubMenu(1);
    ASSERT_NE(edit, nullptr);
    const plat::MenuPtr objectMode = edit->GetSubMenu(edit->FindByTextPrefix("Object &Mode"));
    ASSERT_NE(objectMode, nullptr);
    EXPECT_EQ(objectMode->Count(), 10) << "Object Mode: All Objects, a separator and eight types";
    EXPECT_TRUE(frame.ShownMenu()->FindCommand(kCmdFileSave)) << "the document's menu";

    // After the close the title drops the level name, and the frame shows its own menu: Open is
    // there, Save is not.
    FramePostMessage(plat::WM_COMMAND, kCmdFileClose, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() == nullptr; }));
    Pump();
    EXPECT_EQ(frame.windowTitle().toStdString(), "ZIV");
    EXPECT_EQ(GetActiveDocument(), nullptr);
    EXPECT_FALSE(frame.ShownMenu()->FindCommand(kCmdFileSave)) << "the frame's own menu";
    EXPECT_TRUE(frame.ShownMenu()->FindCommand(kCmdFileOpen));
}

TEST_F(ZivAppTest, OpenAndTheRecentFiles) {
    WriteText(level("a.lvx"), kEmptyLevel);
    WriteText(level("b.lvx"), kEmptyLevel);
    WriteSettings(0);
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    // The file dialog answer returns whatever the answers vector holds at that moment. Changing it
    // between the two posts opens a and then b.
    std::vector<std::string> answers = {level("a.lvx")};
    plat::ScopedFileDialogAnswerer dialog([&](const plat::FileDialogRequest& r) {
        EXPECT_FALSE(r.save);
        // The filter must match exactly, including the closing double bar.
        EXPECT_EQ(r.filter, "K5 Files (*.lvx)|*.lvx|Level Files (*.map *.qle *.$$m)|*.qle;*.$$m;*.map||");
        return answers;
    });
    FramePostMessage(plat::WM_COMMAND, kCmdFileOpen, 0);
    ASSERT_TRUE(PumpUntil([this] { return OpenLevel() == level("a.lvx"); }));
    answers = {level("b.lvx")};
    FramePostMessage(plat::WM_COMMAND, kCmdFileOpen, 0);
    ASSERT_TRUE(PumpUntil([this] { return OpenLevel() == level("b.lvx"); }));
    // The most recent file comes first, so b leads and a follows.
    EXPECT_EQ(app.RecentFiles()[0], level("b.lvx"));
    EXPECT_EQ(app.RecentFiles()[1], level("a.lvx"));

    // The second recent entry reopens a; one that no longer opens is dropped.
    FramePostMessage(plat::WM_COMMAND, kCmdFileMru1 + 1, 0);
    ASSERT_TRUE(PumpUntil([this] { return OpenLevel() == level("a.lvx"); }));
    // After reopening a the list is [a, b]. With b deleted, the second entry now fails. Its
    // message is absorbed by boxes, the document closes, and the entry is dropped, leaving [a,
    // empty].
    fs::remove(level("b.lvx"));
    Boxes boxes;
    FramePostMessage(plat::WM_COMMAND, kCmdFileMru1 + 1, 0);
    ASSERT_TRUE(PumpUntil([] { return ZivDocument() == nullptr; }));
    Pump();
    EXPECT_EQ(app.RecentFiles()[0], level("a.lvx"));
    EXPECT_EQ(app.RecentFiles()[1], "");

    // The File menu lists them.
    plat::MenuModel& file = *app.MainFrame()->ShownMenu()->GetSubMenu(0);
    // After the list is refilled, only the first recent command exists, and its text begins with
    // "&1 ".
    FillRecentFileItems(file, app.RecentFileMenuTexts());
    ASSERT_TRUE(file.FindCommand(kCmdFileMru1));
    EXPECT_EQ(file.FindCommand(kCmdFileMru1).item().text.rfind("&1 ", 0), 0u);
    EXPECT_FALSE(file.FindCommand(kCmdFileMru1 + 1));
}

TEST_F(ZivAppTest, CommandTableEntriesArePostedToTheFrame) {
    // These are static because the lambdas in the table capture nothing and can only reach
    // statics. They are reset here so an earlier run of this test does not carry over.
    static int runs = 0;
    static int allowed = 0;
    runs = 0;
    allowed = 1;
    // Entry 5 adds 1 only for press 1 with count 0, and 100 for any other call, so a wrong call
    // shows in the total. Its enable function stores allowed and returns it. The table ends with
    // kCommandEndIndex.
    static EditorCommand set[] = {
        {5, 0, [](EditorCommand*, int press, int count) { runs += press == 1 && count == 0 ? 1 : 100; }, 0, 0,
         0, 0, nullptr, 0, [](EditorCommand* c) { return c->enabled = allowed; }},
        {kCommandEndIndex}};
    WriteSettings(0);
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    InstallCommands(0, set, nullptr);
    // Entries 5, 0, 131 and 5 are posted. Only the two 5s run, so runs reaches 2.
    for (uintptr_t entry : {uintptr_t(5), uintptr_t(0), uintptr_t(131), uintptr_t(5)})
        FramePostMessage(kMsgRunCommand, entry, 0);
    Pump(100);
    EXPECT_EQ(runs, 2) << "entry 5 runs twice; 0 and 131 run nothing";
    // The state may change between the post and its turn: a command that is
    // disabled by then does not run.
    FramePostMessage(kMsgRunCommand, 5, 0);
    // allowed is cleared after the post but before the pump. The enable check is therefore made
    // when the message is handled, not when it is posted.
    allowed = 0;
    Pump(100);
    EXPECT_EQ(runs, 2);
}

TEST_F(ZivAppTest, TheDefaultLayoutQuartersTheClientArea) {
    // An 801 by 601 client area splits at integer halves 400 and 300. The far slots reach 801 and
    // 601. The expected order is top-left, bottom-left, bottom-right, top-right.
    theSettings.mainWindow.clientRect = RectRecord{0, 0, 801, 601};
    CZIVApp::ComputeDefaultLayout();
    const RectRecord expected[] = {
        {0, 0, 400, 300}, {0, 300, 400, 601}, {400, 300, 801, 601}, {400, 0, 801, 300}};
    for (int i = 0; i < 4; ++i) {
        const LayoutSlot& slot = gSettings.viewState.slots[size_t(i)];
        EXPECT_EQ(slot.left, expected[i].left) << i;
        EXPECT_EQ(slot.top, expected[i].top) << i;
        EXPECT_EQ(slot.right, expected[i].right) << i;
        EXPECT_EQ(slot.bottom, expected[i].bottom) << i;
    }
    // Only the bounds are recomputed; slot 0 keeps its kind of 1.
    EXPECT_EQ(gSettings.viewState.slots[0].kind, 1) << "the kinds stay";
}

TEST_F(ZivAppTest, SettingsGoToTheUserWhenTheProgramFolderIsReadOnly) {
    // With a usable program folder, settings load from it and save to it.
    const SettingsLocation beside = FindSettingsLocation(program().string());
    EXPECT_EQ(beside.loadPath, settingsFile());
    EXPECT_EQ(beside.savePath, settingsFile());
    const std::string locked = dir.file("no/such/folder");
    const std::string own = dir.file("cfg/ZIVS/ZIVS.CFG");
    // With an unreachable folder, the shipped file there is loaded but saving goes to the user's
    // cfg folder. Once that user file exists, it is loaded instead.
    const SettingsLocation user = FindSettingsLocation(locked);
    EXPECT_EQ(user.loadPath, locked + "/ZIVS.CFG") << "the shipped settings, while the user has none";
    EXPECT_EQ(user.savePath, own);
    fs::create_directories(dir.path() / "cfg/ZIVS");
    WriteText(own, "");
    EXPECT_EQ(FindSettingsLocation(locked).loadPath, own);
}

TEST(CommandLine, TheFileIsTheFirstArgumentThatIsNoOption) {
    EXPECT_EQ(CommandLineFile({}), "");
    EXPECT_EQ(CommandLineFile({"-x", "/a/b.lvx", "c.lvx"}), "/a/b.lvx");
    // Both "--style" and a lone "-" count as options, so no file is found.
    EXPECT_EQ(CommandLineFile({"--style", "-"}), "");
    EXPECT_EQ(DefaultLevelName(), "rizodo.lvx");
    EXPECT_STREQ(GetDefaultArchiveName(), "rizodo.kva");
}

TEST_F(ZivAppTest, AboutShowsTheVersion) {
    WriteSettings(0);
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    std::string caption, version;
    int shown = 0;
    // The answerer records the About dialog's caption and the text of its version item, then
    // closes it with OK.
    plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
        ++shown;
        caption = dialog.windowTitle().toStdString();
        version = plat::GetDlgItemText(&dialog, kAboutVersionText);
        return plat::IDOK;
    });
    FramePostMessage(plat::WM_COMMAND, kCmdAppAbout, 0);
    ASSERT_TRUE(PumpUntil([&] { return shown == 1; }));
    EXPECT_EQ(caption, "About ZIV");
    EXPECT_EQ(version, " V5.33");
}

// Between start-up and exit the document's questions reach real dialogs: the
// three-button box and the action chooser; afterwards nothing is shown.
TEST_F(ZivAppTest, TheDocumentsDialogsAreInstalledUntilExit) {
    WriteSettings(0);
    CZIVApp& app = MakeApp();
    ASSERT_TRUE(app.InitInstance());
    CResourceList resources;
    CProjectScripts scripts(resources);
    scripts.AddAction("walk");
    std::vector<int> shown;
    {
        plat::ScopedDialogAnswerer answerer([&](plat::DialogBase& dialog) {
            shown.push_back(dialog.TemplateId());
            const bool box = dialog.TemplateId() == kChoiceBoxDialogId;
            // The answerer clicks the second button of the choice box and OK in the chooser.
            // IDCANCEL is returned only if the click did not end the dialog. The box is then
            // expected to return kStrCancel, and the chooser returns the typed "wa" even though
            // only "walk" exists.
            plat::ClickDialogButton(&dialog, box ? kChoiceBoxButton2 : plat::IDOK);
            return plat::IDCANCEL;  // when the click did not end it
        });
        EXPECT_EQ(ButtonMessageBox("q", kStrYes, kStrCancel, 0), kStrCancel);
        EXPECT_EQ(ChooseAction(scripts, "wa"), "wa") << "the name in the edit";
        EXPECT_EQ(shown, (std::vector<int>{kChoiceBoxDialogId, kChooseActionDialogId}));
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    // After exit the same calls show no dialog and return 0 and an empty string. The count of two
    // proves nothing new was shown.
    plat::ScopedDialogAnswerer none([&](plat::DialogBase& dialog) {
        shown.push_back(dialog.TemplateId());
        return plat::IDOK;
    });
    EXPECT_EQ(ButtonMessageBox("q", kStrYes, kStrCancel, 0), 0);
    EXPECT_EQ(ChooseAction(scripts, "wa"), "");
    EXPECT_EQ(shown.size(), 2u) << "no dialog after exit";
}

}  // namespace
