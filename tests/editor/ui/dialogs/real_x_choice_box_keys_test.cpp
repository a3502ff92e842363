// Keys typed through a real X server into the three-button box: File > Open
// of a level with one object the reader cannot give shows the "Load error"
// box ("Yes", "Yes to all", "Cancel"); the focus starts on "Yes", so Return
// goes on loading and the level opens with its other object, the focused
// button takes Return after a Tab, and Escape answers 0 (go on as well).
// Runs under a virtual X server (its own CTest entry); elsewhere skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/document/string_ids.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "level/objects/group_object.h"
#include "platform/ui/file_dialog.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

using app_test::kRealXWaitMs;
using app_test::Pump;
using app_test::PumpUntil;

// Object 2 is named by the root but not in the file.
constexpr char kLevelWithAMissingObject[] =
    "// LVX2\n\nblocks 0\nentities 1\nobjects 3\n\n"
    "light 0 {   // lamp\n\t100 50 0 250 101\n}\n\n"
    "object 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n\tobject 1, 2\n}\n\n"
    "object 1 {  // lit\n\t(8 4 2) (0 0 0) (1 1 1)\n\tlight 0\n}\n";

struct BoxRun {
    std::vector<std::string> texts;
    std::vector<int> answers;
    bool answeredByKeys = true;
};

BoxRun& Boxes() {
    static BoxRun run;
    return run;
}

// The editor's box, its text and answer noted.
int RunNotedChoiceBox(const char* text, int button1, int button2, int button3) {
    Boxes().texts.push_back(text ? text : "");
    Boxes().answers.push_back(RunChoiceBox(text, button1, button2, button3));
    return Boxes().answers.back();
}

// Once the box is on the screen and active, xdotool types the keys; a box
// that is still up long after (the keys reach it in seconds even on a loaded
// machine) ignored them and is closed, so that the test goes on.
void TypeIntoBoxWhenShown(const std::string& keys, QDeadlineTimer deadline = QDeadlineTimer(kRealXWaitMs)) {
    auto* box = dynamic_cast<CChoiceBoxDlg*>(QApplication::activeModalWidget());
    if (!box || !box->windowHandle() || !box->windowHandle()->isExposed() || !box->isActiveWindow()) {
        if (box) box->activateWindow();
        if (!deadline.hasExpired()) QTimer::singleShot(50, [=] { TypeIntoBoxWhenShown(keys, deadline); });
        return;
    }
    std::system(("xdotool key " + keys).c_str());
    QPointer<CChoiceBoxDlg> open(box);
    QTimer::singleShot(kRealXWaitMs / 2, [open] {
        if (!open || !open->isVisible()) return;
        Boxes().answeredByKeys = false;
        open->EndDialog(-1);
    });
}

class RealXChoiceBoxTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ZIV_SKIP_UNLESS_REAL_X();
        WriteSettings(0);
        ASSERT_TRUE(MakeApp().InitInstance());
        Pump(50);
        SetButtonBoxRunner(&RunNotedChoiceBox);
    }
    void TearDown() override {
        if (app_) app_->ExitInstance();
        SetButtonBoxRunner(nullptr);
        AppTest::TearDown();
    }
};

TEST_F(RealXChoiceBoxTest, TheLoadErrorBoxAnswersReturnWithYesAndEscapeWithZero) {
    const struct Case {
        const char* keys;
        int answer;
    } cases[] = {
        {"Return", kStrYes},
        {"Tab Return", kStrYesToAll},
        {"Escape", 0},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Boxes() = BoxRun();
        const std::string path = level("broken" + std::to_string(round++) + ".lvx");
        testing_support::WriteText(path, kLevelWithAMissingObject);
        plat::ScopedFileDialogAnswerer open(
            [&](const plat::FileDialogRequest&) { return std::vector<std::string>{path}; });
        QTimer::singleShot(0, [&] { TypeIntoBoxWhenShown(c.keys); });
        FramePostMessage(plat::WM_COMMAND, kCmdFileOpen, 0);
        ASSERT_TRUE(PumpUntil([&] { return !Boxes().answers.empty() && OpenLevel() == path; }, kRealXWaitMs))
            << Boxes().answers.size() << " boxes; the level open is \"" << OpenLevel() << "\"";
        ASSERT_EQ(Boxes().answers.size(), 1u);
        EXPECT_TRUE(Boxes().answeredByKeys) << "the box ignored the keys";
        EXPECT_EQ(Boxes().texts[0].rfind("Load error  object #2\n", 0), 0u) << Boxes().texts[0];
        EXPECT_EQ(Boxes().answers[0], c.answer);
        // The object that could be read is there.
        ASSERT_NE(gLevelState.root, nullptr);
        EXPECT_EQ(gLevelState.root->GetChildCount(), 1);
        if (gLevelState.root->GetChildCount() == 1) {
            EXPECT_STREQ(gLevelState.root->GetChild(0)->name, "lit");
        }
    }
}

}  // namespace
