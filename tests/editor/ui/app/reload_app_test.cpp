// A level file changed on disk while it is open (another editor, a script, a
// version-control update): when the designer comes back to the editor,
// "Reload of externally modified files" decides whether it is read again
// (Auto), offered (Prompt) or left (Disable); Save never replaces it
// without asking.

#include <QApplication>
#include <QWidget>
#include <chrono>

#include "editor/document/frame_hooks.h"
#include "editor/ui/app/app_commands.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"
#include "platform/ui/posted_message.h"
#include "platform/ui/window_messages.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

namespace fs = std::filesystem;
using app_test::Pump;
using app_test::PumpUntil;
using doc_test::BoxRecorder;
using testing_support::ReadText;
using testing_support::WriteText;

// What the other writer leaves: a level of one light.
const char kLampLevel[] =
    "// LVX2\n\nblocks 0\nentities 2\nobjects 2\n\nlight 1 {\n\t100 87 69 384\n}\n\n"
    "object 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n\tobject 1\n}\n\n"
    "object 1 {\n\t(8 4 2) (0 0 0) (1 1 1)\n\tlight 1\n}\n";

class ReloadAppTest : public app_test::AppTest {
protected:
    // The editor on room.lvx, an empty level.
    CZIVApp& Start() {
        WriteText(level("room.lvx"), app_test::kEmptyLevel);
        CZIVApp& app = MakeApp({level("room.lvx")});
        EXPECT_TRUE(app.InitInstance());
        EXPECT_TRUE(PumpUntil([] { return ZivDocument() && ZivDocument()->levelReady; }));
        return app;
    }
    // Another program writes its level into the file, later and longer.
    void ChangeOnDisk() {
        WriteText(level("room.lvx"), kLampLevel);
        fs::last_write_time(level("room.lvx"),
                            fs::last_write_time(level("room.lvx")) + std::chrono::seconds(2));
    }
    // The designer goes to another window and comes back to the editor.
    static void ComeBack(CZIVApp& app) {
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        Pump();
        QApplication::setActiveWindow(app.MainFrame());
        Pump();
    }
    static int LevelObjects() { return gLevelState.root ? gLevelState.root->GetChildCount() : -1; }
};

TEST_F(ReloadAppTest, TheReloadSettingDecidesOnReturnToTheEditor) {
    constexpr int kDisable = 0, kPrompt = 1, kAuto = 2;
    struct Case {
        const char* name;
        int mode;
        bool modified;
        bool storedView;  // a saved view not yet in the side file: unsaved too
        int answer;
        const char* question;  // the end of the text asked, or null
        bool reloaded;
    } cases[] = {
        {"Disable", kDisable, true, false, plat::IDYES, nullptr, false},
        {"Prompt, No", kPrompt, false, false, plat::IDNO, "was changed on disk.\nReload it?", false},
        {"Prompt, Yes", kPrompt, false, false, plat::IDYES, "was changed on disk.\nReload it?", true},
        {"Auto, unmodified", kAuto, false, false, plat::IDNO, nullptr, true},
        {"Auto, modified", kAuto, true, false, plat::IDYES,
         "was changed on disk.\nReload it and lose the changes made here?", true},
        {"Auto, a stored view, No", kAuto, false, true, plat::IDNO,
         "was changed on disk.\nReload it and lose the changes made here?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZIVApp& app = Start();
        gSettings.editor.reloadMode = c.mode;
        ComeBack(app);
        ChangeOnDisk();
        if (c.modified) ZivDocument()->SetModifiedFlag(1);
        if (c.storedView) ZivDocument()->savedViews.push_back(SavedViewSetting());
        {
            BoxRecorder boxes({c.answer});
            ComeBack(app);
            if (c.reloaded) {
                EXPECT_TRUE(PumpUntil([] { return LevelObjects() == 1; })) << "the lamp was read";
                EXPECT_EQ(ZivDocument()->IsModified(), 0);
            } else {
                Pump(100);
                EXPECT_EQ(LevelObjects(), 0);
                EXPECT_EQ(ZivDocument()->IsModified(), c.modified ? 1 : 0);
                EXPECT_EQ(ZivDocument()->savedViews.size(), c.storedView ? 1u : 0u);
            }
            ASSERT_EQ(boxes.texts.size(), c.question ? 1u : 0u);
            if (c.question) {
                EXPECT_EQ(boxes.texts[0], level("room.lvx") + "\n" + c.question);
            }
        }
        if (!c.reloaded) {
            // Asked once: the change the designer kept is not offered again,
            // but Save still asks before it replaces the file.
            BoxRecorder boxes({plat::IDNO});
            ComeBack(app);
            EXPECT_TRUE(boxes.texts.empty());
            FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
            ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }));
            EXPECT_NE(boxes.texts[0].find("was changed on disk since it was opened or saved"),
                      std::string::npos);
            Pump();
            EXPECT_EQ(ReadText(level("room.lvx")), kLampLevel);
        }
        ZivDocument()->SetModifiedFlag(0);
        app.ExitInstance();
        app_.reset();
    }
}

}  // namespace
