/*
 * Runs the "<blocks>" page with its own template, not the shared one: a count label, three
 * property boxes, five shading boxes and ten face-flag boxes, all three-state. The block list
 * lives in CBlockObj::multiBlockPage and is shared. AddObject and SetObject fill it, Release and a
 * null binding clear it, and KeepForDeletedObject drops blocks under a deleted object. Refresh
 * checks each box from CountMultiBlockState. OnCommand applies a click to every listed block as
 * one property edit, then redraws and refreshes.
 */
#include "editor/ui/pages/multi_block_page.h"

#include <algorithm>
#include <cstdio>

#include "editor/document/properties/block_page_rules.h"
#include "editor/ui/pages/page_edits.h"
#include "level/blocks/block_object.h"
#include "level/blocks/block_pages.h"
#include "level/editing/level_tree_state.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "platform/ui/dialog_controls.h"

namespace {

constexpr int kSmoothBox = 1413;
constexpr int kMirrorBox = 1414;

plat::DialogTemplate MultiBlockPageTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = CMultiBlockPage::kTemplateId;
    t.cx = 227;
    t.cy = 130;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE;
    t.controls = {
        {kStaticClass, kPageHeaderStrip, "", 0, 0, 227, 15, WS_CHILD | SS_LEFT, 0},
        {kStaticClass, kPageKindLabel, "Blocks:", 4, 4, 40, 8, label, 0},
        {kStaticClass, CMultiBlockPage::kCountLabel, "0", 46, 4, 40, 8, label, 0},
        {kButtonClass, 1238, "passable", 4, 20, 60, 10, box, 0},
        {kButtonClass, 1239, "invisible", 70, 20, 60, 10, box, 0},
        {kButtonClass, 1241, "detail", 136, 20, 60, 10, box, 0},
        {kStaticClass, -1, "Surfaces:", 4, 36, 60, 8, label, 0},
    };
    // The captions are taken by index, so their order follows kShadingChoices.
    const char* shading[] = {"Shaded", "Flat", "Sky", "Turbulence", "None"};
    for (size_t i = 0; i < std::size(kShadingChoices); ++i)
        t.controls.push_back(
            {kButtonClass, kShadingChoices[i].controlId, shading[i], 4, 48 + int(i) * 14, 60, 10, box, 0});
    const char* flags[] = {"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5",
                           "Flag 6", "Flag 7", "Flag 8", "Smooth", "Mirror"};
    for (size_t i = 0; i < std::size(kFaceFlagBoxes); ++i) {
        uint32_t style = box;
        // Enabled by every refresh.
        if (kFaceFlagBoxes[i].controlId == kSmoothBox || kFaceFlagBoxes[i].controlId == kMirrorBox)
            style |= WS_DISABLED;
        // Ten boxes fill two columns of five, at x 70 and 130; for example box 7 sits at x 130, y
        // 76.
        t.controls.push_back({kButtonClass, kFaceFlagBoxes[i].controlId, flags[i], 70 + int(i / 5) * 60,
                              48 + int(i % 5) * 14, 56, 10, style, 0});
    }
    return t;
}

// Maps a tri-state to a button check value: checked is 1, indeterminate is 2, anything else is 0.
int CheckOf(TriState state) {
    switch (state) {
        case TriState::kChecked:
            return 1;
        case TriState::kIndeterminate:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

CMultiBlockPage::CMultiBlockPage() : CObjPropPage(MultiBlockPageTemplate(), "<blocks>") {}

MultiBlockPageRef& CMultiBlockPage::List() const {
    // The blocks' one record of this page, whoever handed the page out.
    return CBlockObj::multiBlockPage;
}

const std::vector<CBlockObj*>& CMultiBlockPage::Blocks() const {
    return List().blocks;
}

void CMultiBlockPage::AddObject(CLevelObj* object) {
    if (!object || object->type != OBJ_BLOCK) return;
    auto* block = static_cast<CBlockObj*>(object);
    std::vector<CBlockObj*>& blocks = List().blocks;
    // Objects that are not blocks, and blocks already listed, are ignored.
    if (std::find(blocks.begin(), blocks.end(), block) == blocks.end()) List().AddBlock(block);
}

void CMultiBlockPage::SetObject(CLevelObj** binding, int value) {
    CObjPropPage::SetObject(binding, value);
    // A null binding empties the shared list instead of adding to it.
    if (!binding) {
        List().ClearBlocks();
        return;
    }
    AddObject(*binding);
}

void CMultiBlockPage::InitControls() {
    Refresh();
}

void CMultiBlockPage::Release() {
    // With an empty list there is nothing to clear and no refresh.
    if (List().blocks.empty()) return;
    List().ClearBlocks();
    Refresh();
}

void CMultiBlockPage::OnShow(bool show) {
    if (show) Refresh();
}

bool CMultiBlockPage::KeepForDeletedObject(CLevelObj* object) {
    std::vector<CBlockObj*>& blocks = List().blocks;
    const size_t before = blocks.size();
    // Every block inside the deleted object's subtree is removed. The page refreshes only if the
    // count changed, and it stays only while blocks remain.
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [&](CBlockObj* block) { return IsInSubtree(block, object) != 0; }),
                 blocks.end());
    if (blocks.size() != before) Refresh();
    return !blocks.empty();
}

void CMultiBlockPage::Refresh() {
    // Before the page is created there are no controls to fill.
    if (!IsCreated()) return;
    filling_ = true;
    plat::EnableDlgItem(this, kSmoothBox, true);
    plat::EnableDlgItem(this, kMirrorBox, true);
    const std::vector<CBlockObj*>& blocks = Blocks();
    plat::SetDlgItemText(this, kCountLabel, std::to_string(blocks.size()));
    const MultiBlockState state = CountMultiBlockState(blocks);
    // Only the boxes that the state lists are checked, each from its own tri-state.
    for (const auto& [id, boxState] : state.boxes) plat::CheckDlgButton(this, id, CheckOf(boxState));
    filling_ = false;
}

bool CMultiBlockPage::OnCommand(int id, int code) {
    if (filling_ || code != plat::BN_CLICKED) return CObjPropPage::OnCommand(id, code);
    const MultiBlockState before = CountMultiBlockState(Blocks());
    // Clicks on boxes that the state does not list go to the base page.
    const bool mine = std::any_of(before.boxes.begin(), before.boxes.end(),
                                  [id](const auto& box) { return box.first == id; });
    if (!mine) return CObjPropPage::OnCommand(id, code);
    const int check = plat::IsDlgButtonChecked(this, id);
    // A click that cycles a box to indeterminate counts as unchecked, so it clears the flag
    // everywhere.
    const TriState clicked = check == 1 ? TriState::kChecked : TriState::kUnchecked;
    const std::vector<CBlockObj*> blocks = Blocks();
    // The blocks are passed as CLevelObj pointers so the whole click forms one property edit over
    // all of them.
    const std::vector<CLevelObj*> objects(blocks.begin(), blocks.end());
    if (PropertyEdit::Apply(objects, PropertyEdit::kContent, [&] {
            bool changed = false;
            ApplyMultiBlockClick(blocks, id, clicked, &changed);
            return changed;
        }))
        RedrawAllViews();
    // Refresh runs even when nothing changed, so the box shows the counted state rather than the
    // state the click cycled to.
    Refresh();
    return true;
}
