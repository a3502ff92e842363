// The editor with a level whose blocks wear textures of an archive beside
// it: the Textures page's Object cell follows the surface of the selected
// object through selection, face selection, Apply Texture, Undo and the
// texture's removal, and a left press on it picks up the face's material.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "editor/document/frame_hooks.h"
#include "editor/document/textures/texture.h"
#include "editor/document/textures/texture_menu.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_set.h"
#include "editor/document/textures/texture_set_edits.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/pages/browser_page.h"
#include "editor/ui/pages/preview_cell.h"
#include "level/editing/selection.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "level/services/material_entry.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/window_messages.h"
#include "tests/editor/document/textures/doc_texture_support.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/widget_input.h"

namespace {

// Posted below as a frame command right after Apply Texture; the test then expects block 0's face
// texture to be back to "wall", so this command must revert that apply.
constexpr unsigned kCmdUndo = 57643;

// Six faces of a cube around the origin, each with its own texture part.
std::string Block(int index, const std::string (&faces)[6]) {
    // Each entry lists four indices into the eight vertices written below, one ring per face; for
    // example "1 0 2 3" picks (-8 -8 8), (-8 -8 -8), (-8 8 -8) and (-8 8 8), the face at x = -8.
    // The order of the six rings fixes the face indices that the tests select.
    static const char* const kRings[6] = {"1 0 2 3", "4 5 7 6", "0 1 5 4", "3 2 6 7", "2 0 4 6", "1 3 7 5"};
    // The index serves both as the block's id and as the number in the block's closing section.
    std::string text = "block " + std::to_string(index) +
                       " {\n\tvertices 8\n\tfaces 6\n"
                       "\t-8 -8 -8   -8 -8 8   -8 8 -8\n\t-8 8 8   8 -8 -8   8 -8 8\n\t8 8 -8   8 8 8\n";
    // Each face line gives its vertex count (4), its ring and, after the colon, the caller's
    // texture part for that face.
    for (int i = 0; i < 6; ++i) text += "\t4  " + std::string(kRings[i]) + " : " + faces[i] + "\n";
    return text + "\t{\n\t\t0000\n\t\tndef\n\t\t" + std::to_string(index) + "\n\t}\n}\n\n";
}

// Block 0 wears "wall" on every face with its own mapping and shading;
// block 1 mixes "wall" and "floor"; the start entity has no faces.
std::string Level() {
    // The numbers after "wall" are what the pick-up test expects in the material: x offset 8, y
    // offset -4, angle 15, x scale 2, y scale 0.5, and after the colon ambient 7 and albedo 40.
    const std::string wall = "wall 8 -4 15 2 0.5 : 0000 7 40 ndef";
    const std::string floor = "floor 0 0 0 1 1 : 0000 0 50 ndef";
    const std::string plain[6] = {wall, wall, wall, wall, wall, wall};
    // Face 1 is the only "floor" face, so block 1 carries two textures and face 1 is the one that
    // shows "floor".
    const std::string mixed[6] = {wall, floor, wall, wall, wall, wall};
    // Four objects: the root plus the three listed as its children in the order 1, 2, 3. SetUp
    // depends on that order to pick the plain block, the mixed block and the start entity. The wad
    // entry names the archive that SetUp writes beside the level.
    return "// LVX2\n\nblocks 2\nentities 1\nobjects 4\n\n"
           "ziv {\n\twad {\n\t\t0 0 0 0 0\n\t\t<objcell.wad> 1\n\t}\n}\n\n" +
           Block(0, plain) + Block(1, mixed) +
           "start 0 {\n\tstart\n}\n\n"
           "object 0 {  // Root\n\t(0 0 0) (0 0 0) (1 1 1)\n\tobject 1, 2, 3\n}\n\n"
           "object 1 {\n\t(0 0 0) (0 0 0) (1 1 1)\n\tblock 0\n}\n\n"
           "object 2 {\n\t(64 0 0) (0 0 0) (1 1 1)\n\tblock 1\n}\n\n"
           "object 3 {\n\t(0 64 0) (0 0 0) (1 1 1)\n\tstart 0\n}\n";
}

class ObjectCellAppTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // "roof" is in the archive but on no face, so applying it is a visible change.
        doc_texture_test::WriteWad(level("objcell.wad"), {"wall", "floor", "roof"});
        testing_support::WriteText(level("objcell.lvx"), Level());
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("objcell.lvx")});
        ASSERT_TRUE(app.InitInstance());
        // Gives the level opened from the command line time to load before the document is read.
        app_test::Pump(50);
        doc_ = ZivDocument();
        ASSERT_NE(doc_, nullptr);
        ASSERT_NE(GetBrowserPage(), nullptr);
        cell_ = GetBrowserPage()->ObjectCell();
        ASSERT_NE(cell_, nullptr);
        set_ = doc_->FindWad("objcell.wad");
        ASSERT_NE(set_, nullptr);
        // These checks pin the child order and the texture counts (wall alone; wall and floor)
        // that every test relies on.
        ASSERT_EQ(gLevelState.root->GetChildCount(), 3);
        plain_ = gLevelState.root->GetChild(0);
        mixed_ = gLevelState.root->GetChild(1);
        start_ = gLevelState.root->GetChild(2);
        ASSERT_EQ(plain_->GetTextureCount(), 1);
        ASSERT_EQ(mixed_->GetTextureCount(), 2);
    }
    void TearDown() override {
        if (app_) {
            // Clears the level's modified flag before the frame is closed, and the pump lets the
            // close run before ExitInstance.
            doc_->SetModifiedFlag(0);
            app_->MainFrame()->close();
            app_test::Pump(20);
            app_->ExitInstance();
        }
        AppTest::TearDown();
    }

    CTexture* Texture(const char* name) const { return set_->FindByName(name); }
    // What the Object cell shows: its texture and its caption.
    std::pair<const CTexture*, std::string> Shown() const {
        // Both halves must match: the texture the cell holds and the caption text of its control.
        return {cell_->Texture(), plat::GetDlgItemText(cell_, kPreviewCellCaption)};
    }
    // The expected value for a named texture: the set's texture of that name, captioned with that
    // name.
    std::pair<const CTexture*, std::string> ShowsTexture(const char* name) const {
        return {Texture(name), name};
    }
    static std::pair<const CTexture*, std::string> ShowsNothing() { return {nullptr, ""}; }

    CZIVDoc* doc_ = nullptr;
    CObjectCell* cell_ = nullptr;
    CBrowserTextureSet* set_ = nullptr;
    CLevelObj* plain_ = nullptr;
    CLevelObj* mixed_ = nullptr;
    CLevelObj* start_ = nullptr;
};

TEST_F(ObjectCellAppTest, TheObjectCellShowsTheSelectedObjectsSurfaceTexture) {
    EXPECT_EQ(Shown(), ShowsNothing());
    doc_->Select(plain_);
    EXPECT_EQ(Shown(), ShowsTexture("wall"));
    doc_->Select(mixed_);
    // Two textures on one object give no single surface, so the cell stays empty until one face is
    // selected.
    EXPECT_EQ(Shown(), ShowsNothing()) << "mixed textures";
    SelectObjectFace(mixed_, 1);
    EXPECT_EQ(Shown(), ShowsTexture("floor")) << "the selected face's texture";
    // A face index of -1 drops the face selection, and the cell goes back to the whole object's
    // mixed surface.
    SelectObjectFace(mixed_, -1);
    EXPECT_EQ(Shown(), ShowsNothing());
    doc_->Select(start_);
    EXPECT_EQ(Shown(), ShowsNothing()) << "an entity has no surface";

    doc_->Select(plain_);
    SelectTexture(Texture("roof"));
    FramePostMessage(plat::WM_COMMAND, kCmdApplyTexture, 0);
    app_test::Pump(50);
    ASSERT_EQ(plain_->GetTextureName(0), std::string("roof"));
    EXPECT_EQ(Shown(), ShowsTexture("roof")) << "applied to the selected block";
    FramePostMessage(plat::WM_COMMAND, kCmdUndo, 0);
    app_test::Pump(50);
    ASSERT_EQ(plain_->GetTextureName(0), std::string("wall"));
    // Undo must leave the block selected, so the cell follows the restored faces rather than
    // emptying.
    EXPECT_EQ(gLevelState.currentObject, plain_);
    EXPECT_EQ(Shown(), ShowsTexture("wall")) << "the undone faces' texture";

    doc_->Select(nullptr);
    EXPECT_EQ(Shown(), ShowsNothing()) << "deselected";
}

TEST_F(ObjectCellAppTest, ARemovedTextureLeavesBothCells) {
    // The page on top: its cells animate.
    CPageTabCtrl* tabs = FrameReady()->Tabs();
    // Brings the browser page's tab to the front; the next assertion needs its animation to be
    // allowed.
    for (int i = 0; i < tabs->PageCount(); ++i)
        if (tabs->Page(i) == GetBrowserPage()) tabs->SetCurPage(i);
    app_test::Pump(50);
    ASSERT_TRUE(IsBrowserAnimationAllowed());
    doc_->Select(plain_);
    ShowHoverTexture(Texture("wall"));
    CTextureCell* textureCell = GetBrowserPage()->TextureCell();
    ASSERT_EQ(textureCell->Texture(), Texture("wall"));
    // The call is expected to return 1 when "wall" is removed from the set while both cells show
    // it.
    ASSERT_EQ(RemoveTextureFromSet(Texture("wall"), set_, nullptr), 1);
    EXPECT_EQ(Shown(), ShowsNothing());
    EXPECT_EQ(textureCell->Texture(), nullptr) << "the cell must not keep the destroyed texture";
    EXPECT_EQ(plat::GetDlgItemText(textureCell, kPreviewCellCaption), "");
    EXPECT_EQ(gSelection.currentTexture, nullptr);
    // The animation steps the cells again without touching the texture.
    const int tick = BrowserTickCount();
    // More than two further ticks show the animation keeps running after the removal with neither
    // cell holding the texture.
    EXPECT_TRUE(app_test::PumpUntil([&] { return BrowserTickCount() > tick + 2; }));
}

TEST_F(ObjectCellAppTest, ALeftPressOnTheObjectCellPicksUpTheFacesMaterial) {
    doc_->Select(plain_);
    // No material for "wall" exists before the press, so the entry checked below can only come
    // from the press.
    ASSERT_EQ(doc_->FindMaterial("wall"), nullptr);
    CCellViewer* viewer = cell_->Viewer();
    // A press in the middle of the viewer, where the face's texture is drawn.
    testing_support::MouseClick(viewer, QPoint(viewer->width() / 2, viewer->height() / 2));
    app_test::Pump(50);
    EXPECT_EQ(gTextureSelection.current, Texture("wall"));
    const CMaterialEntry* entry = doc_->FindMaterial("wall");
    ASSERT_NE(entry, nullptr);
    // Every mapping and shading value is read from block 0's face line, not from defaults.
    const CTextureApply& a = entry->apply;
    EXPECT_STREQ(a.name, "wall");
    EXPECT_EQ(a.xOffset, 8.0f);
    EXPECT_EQ(a.yOffset, -4.0f);
    EXPECT_EQ(a.angle, 15.0f);
    EXPECT_EQ(a.xScale, 2.0f);
    EXPECT_EQ(a.yScale, 0.5f);
    EXPECT_EQ(a.ambient, 7.0f);
    EXPECT_EQ(a.albedo, 40.0f);
}

}  // namespace
