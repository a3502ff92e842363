// The editor with the sample level open: the Textures page lists the level's
// archive, a texture chosen there with the mouse goes onto the selected
// block through the Apply Texture command in one undo step, and the saved
// level source carries it.

#include <gtest/gtest.h>

#include <QTimer>
#include <set>

#include "editor/document/frame_hooks.h"
#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_set.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/pull_down_panel.h"
#include "editor/ui/pages/browser_page.h"
#include "editor/ui/pages/preview_wnd.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/undo_stack.h"
#include "level/objects/group_object.h"
#include "level/objects/level_object.h"
#include "level/services/level_state.h"
#include "platform/ui/window_messages.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;

// The first object of the level with textured faces.
CLevelObj* FirstTexturedObject(CGroupObj* group) {
    // Walks the tree depth-first in child order, going into each group or root before the next
    // sibling, so the result is the first non-group object with at least one texture. A null
    // group, or a tree with no textured object, gives null.
    for (int i = 0; group && i < group->GetChildCount(); ++i) {
        CLevelObj* child = group->GetChild(i);
        if (IsGroupOrRoot(child)) {
            if (CLevelObj* found = FirstTexturedObject(static_cast<CGroupObj*>(child))) return found;
        } else if (child->GetTextureCount() > 0) {
            return child;
        }
    }
    return nullptr;
}

// Each search starts one past the previous hit, so matches may overlap: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class TextureBrowserAppTest : public app_test::AppTest {};

TEST_F(TextureBrowserAppTest, ATextureChosenInTheBrowserIsAppliedToTheSelectedBlock) {
    // The argument is the Startup Recent setting, as the start-up table shows. With it off, the
    // level named on the command line is the one that opens.
    WriteSettings(0);
    CopySampleLevel();
    CZIVApp& app = MakeApp({level("sample.lvx")});
    ASSERT_TRUE(app.InitInstance());
    app_test::Pump(50);
    CZIVDoc* doc = ZivDocument();
    ASSERT_NE(doc, nullptr);
    // The text before any change is kept. The count of the chosen name's face text must grow by
    // exactly the block's face count.
    const std::string original = ReadText(level("sample.lvx"));

    CBrowserPage* page = GetBrowserPage();
    ASSERT_NE(page, nullptr) << "the level's project pages include Textures";
    CPageTabCtrl* tabs = FrameReady()->Tabs();
    // The Textures page is found among the tabs by pointer, not by position. If it is absent, the
    // index stays -1 and the next assert stops the test.
    int pageIndex = -1;
    for (int i = 0; i < tabs->PageCount(); ++i)
        if (tabs->Page(i) == page) pageIndex = i;
    ASSERT_GE(pageIndex, 0);
    EXPECT_EQ(tabs->TabText(pageIndex), "Textures");
    tabs->SetCurPage(pageIndex);
    // One listed panel is expected, titled after the level's single archive. Its index is reused
    // below to reach the panel's preview.
    const int listed = page->FirstListedPanel();
    ASSERT_EQ(page->ListedPanelCount(), 1);
    CPullDownPanel* panel = page->GetPanel(listed);
    EXPECT_EQ(panel->GetTitle(), "sample.wad");
    // The panel is expanded and events are pumped before the click, which aims at the chosen
    // texture's rect inside the panel's preview.
    panel->Expand(true);
    app_test::Pump(50);

    CLevelObj* block = FirstTexturedObject(gLevelState.root);
    ASSERT_NE(block, nullptr);
    // Its group is the scope: its blocks are those a click selects.
    doc->SetScope(const_cast<CGroupObj*>(ParentGroup(block)), 0, 0);
    doc->Select(block);
    // Selecting must make the block the level state's current object, the block the Apply Texture
    // command is expected to change.
    ASSERT_EQ(gLevelState.currentObject, block);
    // A shown texture the block does not wear.
    CBrowserTextureSet* set = doc->FindWad("sample.wad");
    ASSERT_NE(set, nullptr);
    std::set<std::string> worn;
    for (int i = 0; i < block->GetTextureCount(); ++i) worn.insert(block->GetTextureName(i));
    // The loop keeps the last visible texture that none of the block's faces already names. This
    // way the change shows up as new text in the saved source.
    CTexture* chosen = nullptr;
    for (CTexture* texture : set->textures)
        if (texture->visible && !worn.count(texture->GetName())) chosen = texture;
    ASSERT_NE(chosen, nullptr) << set->textures.size() << " textures";

    CPreviewWnd* preview = page->PanelPreview(listed);
    // The point lies two pixels in from the corner given by rect[0] and rect[1], read as x and y
    // in the preview's coordinates.
    const QPoint at(chosen->rect[0] + 2, chosen->rect[1] + 2);
    // The pointer moves over the texture before the click, as a real mouse would. The click is
    // then expected to make it the current texture selection.
    testing_support::MouseMove(preview, at);
    testing_support::MouseClick(preview, at);
    EXPECT_EQ(gTextureSelection.current, chosen);
    // The undo depth is taken just before the command, so exactly one new step can be asserted
    // however many the setup made.
    const int steps = GetUndoStepCount();
    // The command is posted to the frame, not called directly, so it goes through the frame's
    // command handling. The pump that follows runs it.
    FramePostMessage(plat::WM_COMMAND, kCmdApplyTexture, 0);
    app_test::Pump(50);
    EXPECT_EQ(GetUndoStepCount(), steps + 1) << "one undo step";
    FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
    // Save is posted the same way. The test waits until the document reports itself unmodified
    // before reading the file.
    ASSERT_TRUE(app_test::PumpUntil([&] { return !doc->IsModified(); }));
    const std::string saved = ReadText(level("sample.lvx"));
    // A face naming the chosen texture appears in the saved source as ": " then the name then a
    // space. The spaces on both sides keep longer names from matching.
    const std::string faceText = std::string(": ") + chosen->GetName() + " ";
    EXPECT_EQ(Count(saved, faceText), Count(original, faceText) + block->GetFaceCount())
        << "every face of the block names the texture";

    // The frame is closed, events are pumped, the app exits and is then dropped, so nothing of it
    // reaches the next test.
    app.MainFrame()->close();
    app_test::Pump(20);
    app.ExitInstance();
    app_.reset();
}

}  // namespace
