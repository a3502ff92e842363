// Save As through the real file dialog, typed through a real X server: a
// name that differs from another level's only in the case of its extension
// gets a side file and a backup of its own, and the name the dialog
// proposes for a level whose name is not UTF-8 is the level's own file.
// Runs under a virtual X server (its own CTest entry); elsewhere skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/frame_hooks.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

namespace fs = std::filesystem;
using app_test::kRealXWaitMs;
using app_test::PumpUntil;
using app_test::Xdotool;
using testing_support::ReadText;
using testing_support::WriteText;

class RealXSaveAsTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ZIV_SKIP_UNLESS_REAL_X();
    }

    void Start(const std::string& path) {
        CZIVApp& app = MakeApp({path});
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(PumpUntil([] { return ZivDocument() && ZivDocument()->levelReady; }, kRealXWaitMs));
    }

    // File > Save As; once the file dialog is on the screen, active, with
    // its name field holding the focus, the keys go to it through the server.
    // True when the dialog came, took them and closed (the save has run by
    // then: it runs when the dialog returns).
    static bool SaveAsTyping(const std::vector<std::string>& keys) {
        bool typed = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (typed || !dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed() ||
                !dialog->isActiveWindow() || !qobject_cast<QLineEdit*>(QApplication::focusWidget()) ||
                !dialog->isAncestorOf(QApplication::focusWidget()))
                return;
            typed = true;
            for (const std::string& key : keys) Xdotool(key);
        });
        timer.start(50);
        FramePostMessage(plat::WM_COMMAND, kCmdFileSaveAs, 0);
        const bool closed =
            PumpUntil([&] { return typed && !qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                      kRealXWaitMs);
        timer.stop();
        return typed && closed;
    }

    static void AddCube() {
        ZivDocument()->AddCube(CVec3(128.0f * float(gLevelState.root->GetChildCount()), 0, 0), CVec3(), 0);
    }
};

// castle.lvx has its side file castle.ziv; work.lvx saved as castle.LVX
// writes castle.ZIV and, at its next save, castle.BAK: castle.lvx's files
// stay as they were, and nothing asks about them.
TEST_F(RealXSaveAsTest, ANameDifferingOnlyInTheCaseOfItsExtensionKeepsItsOwnSideFileAndBackup) {
    WriteText(level("castle.lvx"), app_test::kEmptyLevel);
    const std::string castleSide = "views {\r\n}\r\n";
    WriteText(level("castle.ziv"), castleSide);
    WriteText(level("castle.bak"), app_test::kEmptyLevel);
    WriteText(level("work.lvx"), app_test::kEmptyLevel);
    Start(level("work.lvx"));
    std::vector<std::string> boxes;
    plat::ScopedMessageBoxAnswerer record([&](const plat::MessageBoxRequest& box) {
        boxes.push_back(box.text.toStdString());
        return plat::IDNO;
    });
    AddCube();
    ASSERT_TRUE(SaveAsTyping({"key ctrl+a", "type castle.LVX", "key Return"}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(OpenLevel(), level("castle.LVX"));
    EXPECT_NE(ReadText(level("castle.LVX")).find("objects 2"), std::string::npos);
    EXPECT_TRUE(fs::exists(level("castle.ZIV")));
    EXPECT_EQ(ReadText(level("castle.ziv")), castleSide);

    AddCube();
    FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
    ASSERT_TRUE(PumpUntil([] { return !ZivDocument()->IsModified(); }, kRealXWaitMs));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_NE(ReadText(level("castle.BAK")).find("objects 2"), std::string::npos);
    EXPECT_EQ(ReadText(level("castle.bak")), app_test::kEmptyLevel);
    EXPECT_EQ(ReadText(level("castle.ziv")), castleSide);
    EXPECT_EQ(ReadText(level("castle.lvx")), app_test::kEmptyLevel);
}

// The dialog shows the name "latin_\xe9.lvx" with a replacement character;
// Return on the name it proposes asks to replace the level's own file and
// writes it; no file of the shown name is made.
TEST_F(RealXSaveAsTest, TheProposedNameOfALevelWhoseNameIsNotUtf8IsItsOwnFile) {
    const std::string latin = level("latin_\xe9.lvx");
    WriteText(latin, app_test::kEmptyLevel);
    Start(latin);
    ASSERT_EQ(OpenLevel(), latin);
    std::vector<std::string> boxes;
    plat::ScopedMessageBoxAnswerer yes([&](const plat::MessageBoxRequest& box) {
        boxes.push_back(box.text.toStdString());
        return plat::IDYES;
    });
    AddCube();
    ASSERT_TRUE(SaveAsTyping({"key Return"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("already exists"), std::string::npos) << boxes[0];
    EXPECT_EQ(OpenLevel(), latin);
    EXPECT_NE(ReadText(latin).find("objects 2"), std::string::npos);
    EXPECT_FALSE(fs::exists(level("latin_\xEF\xBF\xBD.lvx")));
    EXPECT_FALSE(ZivDocument()->IsModified());
}

}  // namespace
