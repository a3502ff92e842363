/*
 * Builds the block's property page and keeps its boxes, name and vector labels in step with the
 * selected block. Refresh writes under filling_ so the resulting notifications reach only the base
 * class; with no block selected it blanks every text and clears every box. Flag, texture lock and
 * name changes go back to the block through PropertyEdit or RenameFromControl. Position and bounds
 * are only shown, never written back.
 */
#include "editor/ui/pages/block_page.h"

#include <cmath>
#include <cstdio>

#include "editor/document/properties/block_page_rules.h"
#include "editor/ui/pages/page_edits.h"
#include "level/blocks/block_object.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Template 198: three boxes, the texture lock, then rows Position, Max and Min with three labels
// each numbered from first[row]. Max's Z label is id 1385 at x 46 + 112 = 158, y 54 + 14 = 68.
plat::DialogTemplate BlockPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CBlockPage::kTemplateId, 227, 120, true);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    t.controls.push_back({kButtonClass, CBlockPage::kPassableBox, "passable", 4, 22, 60, 10, box, 0});
    t.controls.push_back({kButtonClass, CBlockPage::kInvisibleBox, "invisible", 70, 22, 60, 10, box, 0});
    t.controls.push_back({kButtonClass, CBlockPage::kDetailBox, "detail", 136, 22, 60, 10, box, 0});
    t.controls.push_back({kButtonClass, kPageTextureLock, "Texture Lock", 4, 36, 80, 10, box, 0});
    const char* rows[] = {"Position", "Max", "Min:"};
    const int first[] = {CBlockPage::kPositionX, CBlockPage::kMaxX, CBlockPage::kMinX};
    for (int row = 0; row < 3; ++row) {
        const int y = 54 + row * 14;
        t.controls.push_back({kStaticClass, -1, rows[row], 4, y, 40, 8, label, 0});
        for (int column = 0; column < 3; ++column)
            t.controls.push_back(
                {kStaticClass, first[row] + column, "0.000", 46 + column * 56, y, 52, 8, label, 0});
    }
    return t;
}

// Rounds to thousandths before printing into ids first to first + 2: 1.23449 becomes 1234.49,
// rounds to 1234 and prints "1.234".
void SetVectorLabels(QWidget* page, int first, const CVec3& v) {
    const float values[] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", std::round(double(values[i]) * 1000.0) / 1000.0);
        plat::SetDlgItemText(page, first + i, text);
    }
}

}  // namespace

CBlockPage::CBlockPage() : CObjPropPage(BlockPageTemplate(), "properties") {}

// Needs the exact type OBJ_BLOCK, with no class mask.
CBlockObj* CBlockPage::Block() const {
    CLevelObj* object = Object();
    return object && object->type == OBJ_BLOCK ? static_cast<CBlockObj*>(object) : nullptr;
}

void CBlockPage::InitControls() {
    // Holds the name edit to kNameLimit, 15 characters.
    LimitEditText(this, kPageNameControl, kNameLimit);
}

void CBlockPage::Refresh() {
    filling_ = true;
    CBlockObj* block = Block();
    if (!block) {
        // Texts are blanked to a single space.
        for (int id : {kPageKindLabel, kPageNameControl}) plat::SetDlgItemText(this, id, " ");
        for (int first : {kPositionX, kMaxX, kMinX})
            for (int i = 0; i < 3; ++i) plat::SetDlgItemText(this, first + i, " ");
        for (int id : {kPassableBox, kInvisibleBox, kDetailBox, kPageTextureLock})
            plat::CheckDlgButton(this, id, 0);
        filling_ = false;
        return;
    }
    ShowObjectKind(block);
    plat::SetDlgItemText(this, kPageNameControl, block->name);
    // Checked only when the lock is exactly 1.
    plat::CheckDlgButton(this, kPageTextureLock, block->GetTextureLock() == 1 ? 1 : 0);
    plat::CheckDlgButton(this, kPassableBox, (block->blockFlags & kBlockPassable) ? 1 : 0);
    plat::CheckDlgButton(this, kInvisibleBox, (block->blockFlags & kBlockInvisible) ? 1 : 0);
    plat::CheckDlgButton(this, kDetailBox, (block->blockFlags & kBlockDetail) ? 1 : 0);
    SetVectorLabels(this, kPositionX, block->position);
    SetVectorLabels(this, kMaxX, block->boxMax);
    SetVectorLabels(this, kMinX, block->boxMin);
    filling_ = false;
}

bool CBlockPage::OnCommand(int id, int code) {
    if (filling_) return CObjPropPage::OnCommand(id, code);
    CBlockObj* block = Block();
    if (code == plat::BN_CLICKED && (id == kPassableBox || id == kInvisibleBox || id == kDetailBox)) {
        if (!block) return true;
        // All three boxes are read at once, whichever was clicked, and merged into the current
        // word by BlockFlagsFromBoxes.
        const uint32_t word =
            BlockFlagsFromBoxes(block->blockFlags, plat::IsDlgButtonChecked(this, kPassableBox) == 1,
                                plat::IsDlgButtonChecked(this, kInvisibleBox) == 1,
                                plat::IsDlgButtonChecked(this, kDetailBox) == 1);
        // The views are redrawn only when Apply reports that the word changed.
        if (PropertyEdit::Apply(block, PropertyEdit::kContent, [&] {
                if (word == block->blockFlags) return false;
                block->blockFlags = word;
                return true;
            }))
            RedrawAllViews();
        return true;
    }
    if (code == plat::BN_CLICKED && id == kPageTextureLock) {
        if (!block) return true;
        // Stored as 0 or 1, so a lock value other than those always counts as a change.
        const int on = plat::IsDlgButtonChecked(this, kPageTextureLock) == 1 ? 1 : 0;
        PropertyEdit::Apply(block, PropertyEdit::kContent, [&] {
            if (block->GetTextureLock() == on) return false;
            block->SetTextureLock(on);
            return true;
        });
        return true;
    }
    // block may be null here; RenameFromControl receives it as it is.
    if (id == kPageNameControl && code == plat::EN_CHANGE) {
        RenameFromControl(*this, block, kPageNameControl);
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}
