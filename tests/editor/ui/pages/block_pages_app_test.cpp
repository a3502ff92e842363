// The block pages with the sample level open: face stepping that wraps,
// the shown face being the block's selected face, sub-pages applying what
// was typed when left, the flags words, and the "<blocks>" page's tri-state
// boxes over a group's blocks. Every edit is one undo step.

#include <gtest/gtest.h>

#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/pages/block_page.h"
#include "editor/ui/pages/multi_block_page.h"
#include "editor/ui/pages/surface_flags_page.h"
#include "editor/ui/pages/surface_texture_page.h"
#include "editor/ui/pages/surfaces_page.h"
#include "level/blocks/block_object.h"
#include "level/editing/undo_stack.h"
#include "level/objects/object_types.h"
#include "platform/ui/dialog_controls.h"
#include "tests/editor/ui/pages/page_app_fixture.h"

namespace {

using page_test::Pump;
using Texts = std::vector<std::string>;

// Picks the first block from the sample level that has six faces, all of them textured, and shows
// its pages; the tab order checked here is what ClickTab indexes refer to.
class BlockPagesAppTest : public page_test::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        block_ = static_cast<CBlockObj*>(Find([](CLevelObj* o) {
            return o->type == OBJ_BLOCK && static_cast<CBlockObj*>(o)->GetFaceCount() == 6 &&
                   static_cast<CBlockObj*>(o)->AllFacesTextured();
        }));
        ASSERT_NE(block_, nullptr);
        ShowPagesOf(block_);
        ASSERT_EQ(Window()->TabTexts(), (Texts{"properties", "surface", "position", "object"}));
    }
    CSurfacesPage* Surfaces() { return PageOf<CSurfacesPage>(CSurfacesPage::kTemplateId); }
    std::string FaceLabel() { return plat::GetDlgItemText(Surfaces(), CSurfacesPage::kFaceLabel); }

    CBlockObj* block_ = nullptr;
};

// Opening the surface tab selects face 0. Previous from face 0 wraps to face 5 ("#6 of 6"), and
// Next from 5 wraps back to 0.
TEST_F(BlockPagesAppTest, FaceSteppingWrapsAndTheShownFaceIsTheSelectedFace) {
    EXPECT_EQ(block_->selectedFace, -1);
    ClickTab(1);
    CSurfacesPage* page = Surfaces();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(FaceLabel(), "Surface #1 of 6");
    EXPECT_EQ(block_->selectedFace, 0);

    ASSERT_TRUE(plat::ClickDialogButton(page, CSurfacesPage::kPreviousButton));
    EXPECT_EQ(FaceLabel(), "Surface #6 of 6");
    EXPECT_EQ(block_->selectedFace, 5);
    ASSERT_TRUE(plat::ClickDialogButton(page, CSurfacesPage::kNextButton));
    EXPECT_EQ(FaceLabel(), "Surface #1 of 6");
    ASSERT_TRUE(plat::ClickDialogButton(page, CSurfacesPage::kNextButton));
    EXPECT_EQ(block_->selectedFace, 1);

    // Another tab: no face selected any more.
    ClickTab(0);
    // Leaving the surface tab resets the selection to -1, and the whole test leaves neither an
    // undo step nor a modified document.
    EXPECT_EQ(block_->selectedFace, -1);
    EXPECT_EQ(GetUndoStepCount(), 0) << "looking at faces edits nothing";
    EXPECT_EQ(doc->IsModified(), 0);
}

TEST_F(BlockPagesAppTest, ATypedOffsetIsAppliedToTheShownFaceWhenTheFlagsTabIsChosen) {
    ClickTab(1);
    // One Next makes face 1 the shown face, the only one the typed offset may reach.
    ASSERT_TRUE(plat::ClickDialogButton(Surfaces(), CSurfacesPage::kNextButton));
    auto* texture = PageOf<CSurfaceTexturePage>(CSurfaceTexturePage::kTemplateId);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->isVisible());
    const int before[6] = {block_->surfaces[0].xOffset, block_->surfaces[1].xOffset,
                           block_->surfaces[2].xOffset, block_->surfaces[3].xOffset,
                           block_->surfaces[4].xOffset, block_->surfaces[5].xOffset};
    // Spin(1) feeds xOffset, as the check below shows; the typed text is not applied until the
    // page is left.
    TypeIntoSpin(texture->Spin(1), "12");
    // Switching to the second sub-tab leaves the texture sub-page, and that applies the typed
    // value as one undo step.
    ClickTab(1, Surfaces()->SubTabs());
    EXPECT_EQ(block_->surfaces[1].xOffset, 12);
    for (int f : {0, 2, 3, 4, 5}) EXPECT_EQ(block_->surfaces[f].xOffset, before[f]) << f;
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(doc->IsModified(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(block_->surfaces[1].xOffset, before[1]);
}

TEST_F(BlockPagesAppTest, AZeroScaleIsStoredAsOne) {
    block_->surfaces[0].xScale = 2.0f;
    ClickTab(1);
    auto* texture = PageOf<CSurfaceTexturePage>(CSurfaceTexturePage::kTemplateId);
    // Spin(3) feeds xScale. Typing 0 and pressing Return stores 1.0, not 0 and not the previous
    // 2.0, and the field then shows 1 too.
    TypeIntoSpin(texture->Spin(3), "0");
    testing_support::KeyClick(texture->Spin(3)->Field(), Qt::Key_Return);
    Pump(30);
    EXPECT_EQ(block_->surfaces[0].xScale, 1.0f);
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(dynamic_cast<CFloatSpinEdit*>(texture->Spin(3))->Value(), 1.0);
}

TEST_F(BlockPagesAppTest, TheFlagsSubPageShowsAndWritesTheFlagsWord) {
    // 0x00021007 gives a low byte of 7, which checks no shading radio, and only the bits above it
    // survive when a radio is chosen.
    block_->surfaces[0].faceFlags = 0x00021007;  // low byte 7: no shading kind; Flag 2; bit 12
    ClickTab(1);
    ClickTab(1, Surfaces()->SubTabs());
    auto* flags = PageOf<CSurfaceFlagsPage>(CSurfaceFlagsPage::kTemplateId);
    ASSERT_NE(flags, nullptr);
    ASSERT_TRUE(flags->isVisible());
    for (int id : {1280, 1282, 1283, 1284, 1285}) EXPECT_EQ(plat::IsDlgButtonChecked(flags, id), 0) << id;
    EXPECT_EQ(plat::IsDlgButtonChecked(flags, 1287), 1);
    // Choosing "Shaded" clears the low byte to 0 and keeps 0x00021000; each click is its own undo
    // step, so two Undo calls restore 0x00021007.
    ASSERT_TRUE(plat::ClickDialogButton(flags, 1280));  // "Shaded"
    EXPECT_EQ(block_->surfaces[0].faceFlags, 0x00021000);
    ASSERT_TRUE(plat::ClickDialogButton(flags, 1414));  // "Mirror"
    EXPECT_EQ(block_->surfaces[0].faceFlags, 0x00021000 | kFaceMirror);
    EXPECT_EQ(block_->surfaces[1].faceFlags & kFaceMirror, 0) << "only the shown face";
    EXPECT_EQ(GetUndoStepCount(), 2);
    ASSERT_EQ(Undo(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(block_->surfaces[0].faceFlags, 0x00021007);
}

TEST_F(BlockPagesAppTest, ThePropertiesPageSetsTheBlockFlagsAndTheName) {
    auto* page = PageOf<CBlockPage>(CBlockPage::kTemplateId);
    ASSERT_NE(page, nullptr);
    const uint32_t before = block_->blockFlags;
    ASSERT_TRUE(plat::ClickDialogButton(page, CBlockPage::kPassableBox));
    // XOR with the old flags shows that the box toggled only the passable bit.
    EXPECT_EQ(block_->blockFlags, before ^ kBlockPassable) << "only the passable bit turns";
    EXPECT_EQ(doc->IsModified(), 1);
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(block_->blockFlags, before);

    // The name control has focus while its text is set, as when the user types; an empty text
    // leaves the stored name as it was.
    testing_support::FocusWidget(page->GetDlgItem(kPageNameControl));
    plat::SetDlgItemText(page, kPageNameControl, "wall");
    EXPECT_STREQ(block_->name, "wall");
    plat::SetDlgItemText(page, kPageNameControl, "");
    EXPECT_STREQ(block_->name, "wall") << "an empty name keeps the old one";
}

// Only blocks[0] is passable, so the mixed state shows as 2. Clicking goes to 0 and clears the bit
// on every block, then to 1 and sets it on all; each click is one undo step, and Undo returns to
// none.
TEST_F(BlockPagesAppTest, TheBlocksPageOfAGroupClicksBetweenNoneAndAll) {
    CGroupObj* group = ParentGroup(block_);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group, gLevelState.root);
    ShowPagesOf(group);
    const Texts tabs = Window()->TabTexts();
    ASSERT_EQ(tabs.back(), "<blocks>");
    auto* page = PageOf<CMultiBlockPage>(CMultiBlockPage::kTemplateId);
    ASSERT_NE(page, nullptr);
    const std::vector<CBlockObj*> blocks = page->Blocks();
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(plat::GetDlgItemText(page, CMultiBlockPage::kCountLabel), std::to_string(blocks.size()));
    ClickTab(int(tabs.size()) - 1);

    for (CBlockObj* b : blocks) b->blockFlags &= ~kBlockPassable;
    blocks[0]->blockFlags |= kBlockPassable;
    page->Refresh();
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 1238), 2);
    ASSERT_TRUE(plat::ClickDialogButton(page, 1238));
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 1238), 0);
    for (CBlockObj* b : blocks) EXPECT_EQ(b->blockFlags & kBlockPassable, 0u);
    ASSERT_TRUE(plat::ClickDialogButton(page, 1238));
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 1238), 1);
    for (CBlockObj* b : blocks) EXPECT_EQ(b->blockFlags & kBlockPassable, kBlockPassable);
    EXPECT_EQ(GetUndoStepCount(), 2);
    EXPECT_EQ(doc->IsModified(), 1);
    ASSERT_EQ(Undo(), 1);
    for (CBlockObj* b : blocks) EXPECT_EQ(b->blockFlags & kBlockPassable, 0u);

    // "Flat" sets the low byte of every textured face; the flag bits stay.
    blocks[0]->surfaces[0].faceFlags |= 1 << 20;
    // Clicking 1282 writes kFaceFlat into the low byte of each textured face while bit 20 stays
    // set, and it checks 1282 and unchecks 1280.
    ASSERT_TRUE(plat::ClickDialogButton(page, 1282));
    EXPECT_EQ(blocks[0]->surfaces[0].faceFlags, (1 << 20) | kFaceFlat);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 1282), 1);
    EXPECT_EQ(plat::IsDlgButtonChecked(page, 1280), 0);

    // Deleting the group takes the tab away with its blocks.
    doc->DeleteObject(group);
    // Gives the window time to handle the deletion before the tab texts are read.
    Pump(20);
    const Texts after = Window()->TabTexts();
    EXPECT_EQ(std::find(after.begin(), after.end(), "<blocks>"), after.end());
}

// The pages that hold pages (the surface page's sub-pages, the behaviour
// page's skills) go with the window when the document closes and come
// back whole with the next one.
TEST_F(BlockPagesAppTest, PagesHoldingPagesSurviveTheDocumentClosingAndAnotherOpening) {
    ClickTab(1);
    ASSERT_NE(PageOf<CSurfaceTexturePage>(CSurfaceTexturePage::kTemplateId), nullptr);
    CLevelObj* model = CLevelObj::Create(OBJ_MODEL);
    ASSERT_TRUE(doc->InsertObject(model, gLevelState.root));
    ShowPagesOf(model);
    ClickTab(1);
    // Showing a model makes the behaviour page with its skills page exist, so both kinds of page
    // that hold pages are alive when the document closes.
    ASSERT_NE(FindObjPropPage(213), nullptr) << "the skills page";
    // Clearing the modified flag lets CloseActiveDocument go ahead; the next check needs every
    // page kind in the table to be gone.
    doc->SetModifiedFlag(0);
    ASSERT_TRUE(app_->CloseActiveDocument());
    Pump(20);
    for (const PageKindEntry& entry : PageKindTable()) EXPECT_EQ(FindObjPropPage(entry.templateId), nullptr);

    ASSERT_NE(app_->OpenDocumentFile(level("sample.lvx").c_str()), nullptr);
    Pump(20);
    // doc and block_ still point into the closed document, so both are looked up again in the one
    // just opened.
    doc = ZivDocument();
    // Unlike SetUp, this search does not require six faces, so the last face index is taken from
    // the block's own face count.
    block_ = static_cast<CBlockObj*>(Find(
        [](CLevelObj* o) { return o->type == OBJ_BLOCK && static_cast<CBlockObj*>(o)->AllFacesTextured(); }));
    ASSERT_NE(block_, nullptr);
    ShowPagesOf(block_);
    ClickTab(1);
    ASSERT_TRUE(plat::ClickDialogButton(Surfaces(), CSurfacesPage::kPreviousButton));
    const int last = block_->GetFaceCount() - 1;
    EXPECT_EQ(block_->selectedFace, last);
    auto* texture = PageOf<CSurfaceTexturePage>(CSurfaceTexturePage::kTemplateId);
    ASSERT_TRUE(texture->isVisible());
    // Spin(2) feeds yOffset; Return applies it to the last face, which Previous wrapped to, as one
    // undo step.
    TypeIntoSpin(texture->Spin(2), "-7");
    testing_support::KeyClick(texture->Spin(2)->Field(), Qt::Key_Return);
    Pump(20);
    EXPECT_EQ(block_->surfaces[size_t(last)].yOffset, -7);
    EXPECT_EQ(GetUndoStepCount(), 1);
}

}  // namespace
