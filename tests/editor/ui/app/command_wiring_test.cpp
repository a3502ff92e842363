// The tool dialogs the document's commands open in the editor: the command
// posted to the frame as its menu item sends it, the dialog that comes up
// answered.

#include "editor/ui/app/command_wiring.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/document/frame_hooks.h"
#include "editor/ui/dialogs/map_properties_dlg.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/posted_message.h"
#include "tests/editor/ui/app/app_test_support.h"

namespace {

using app_test::Pump;

class CommandWiringTest : public app_test::AppTest {};

TEST_F(CommandWiringTest, LevelPropertiesOpensMapPropertiesWithALevelOpen) {
    testing_support::WriteText(level("room.lvx"), app_test::kEmptyLevel);
    WriteSettings(0);
    CZIVApp& app = MakeApp({level("room.lvx")});
    ASSERT_TRUE(app.InitInstance());
    Pump(50);
    std::vector<int> shown;
    plat::ScopedDialogAnswerer answer([&](plat::DialogBase& dialog) {
        shown.push_back(dialog.TemplateId());
        return plat::IDCANCEL;
    });
    FramePostMessage(plat::WM_COMMAND, 32795, 0);
    Pump(50);
    EXPECT_EQ(shown, std::vector<int>{CMapPropertiesDlg::kDialogId});
    app.ExitInstance();
}

}  // namespace
