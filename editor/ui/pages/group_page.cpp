/*
 * Runs the properties page of groups and of the level root. Its template adds a tri-state
 * texture-lock box, three rows of coordinate labels and three count labels to the shared page
 * template. Refresh fills them from the group and sets refreshing_ for the duration, so the name
 * edit's change notification is not taken as a rename. OnCommand applies a lock click to the group
 * and marks the document modified. It also applies typed names through ApplyName, using name_ as
 * the buffer that persists between calls.
 */
#include "editor/ui/pages/group_page.h"

#include <cmath>
#include <cstdio>

#include "level/objects/level_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_document.h"
#include "platform/ui/dialog_controls.h"

namespace {

plat::DialogTemplate GroupPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CGroupPage::kTemplateId, 287, 196, true);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    t.controls.push_back({kButtonClass, kPageTextureLock, "Texture Lock", 4, 20, 70, 10,
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE, 0});
    struct Row {
        const char* caption;
        const int* ids;
    };
    const Row rows[] = {{"Position:", CGroupPage::kPositionLabels},
                        {"Max:", CGroupPage::kMaxLabels},
                        {"Min:", CGroupPage::kMinLabels}};
    // Rows start at y 38 and step by 12, giving 38, 50 and 62; the counts then start 6 lower at
    // 80, 92 and 104.
    int y = 38;
    for (const Row& row : rows) {
        t.controls.push_back({kStaticClass, -1, row.caption, 4, y, 40, 8, label, 0});
        for (int i = 0; i < 3; ++i)
            t.controls.push_back({kStaticClass, row.ids[i], "0.000", 46 + i * 54, y, 50, 8, label, 0});
        y += 12;
    }
    const std::pair<const char*, int> counts[] = {{"Groups:", CGroupPage::kGroupsLabel},
                                                  {"Blocks:", CGroupPage::kBlocksLabel},
                                                  {"Entities:", CGroupPage::kEntitiesLabel}};
    y += 6;
    for (const auto& [caption, id] : counts) {
        t.controls.push_back({kStaticClass, -1, caption, 4, y, 40, 8, label, 0});
        // The placeholder "0.000" is replaced by a whole number on each refresh.
        t.controls.push_back({kStaticClass, id, "0.000", 46, y, 50, 8, label, 0});
        y += 12;
    }
    return t;
}

// Rounded to three decimals and printed with "%.3f".
std::string Rounded(float value) {
    char text[64];
    // The value is rounded in double before printing; for example 1.23456 becomes 1234.56, rounds
    // to 1235, and prints as "1.235".
    std::snprintf(text, sizeof text, "%.3f", std::round(double(value) * 1000.0) / 1000.0);
    return text;
}

void ShowRow(QWidget* page, const int* ids, const CVec3& v) {
    plat::SetDlgItemText(page, ids[0], Rounded(v.x));
    plat::SetDlgItemText(page, ids[1], Rounded(v.y));
    plat::SetDlgItemText(page, ids[2], Rounded(v.z));
}

}  // namespace

CGroupPage::CGroupPage() : CObjPropPage(GroupPageTemplate(), "properties") {}

CLevelObj* CGroupPage::Group() const {
    CLevelObj* object = Object();
    // Exact type equality: only OBJ_GROUP and OBJ_ROOT objects qualify, other objects give null.
    return object && (object->type == OBJ_GROUP || object->type == OBJ_ROOT) ? object : nullptr;
}

void CGroupPage::Refresh() {
    CLevelObj* group = Group();
    // With no group bound the controls keep whatever they showed before.
    if (!group) return;
    // Writing the name edit tells of a change: that is not the user renaming.
    refreshing_ = true;
    ShowObjectKind(group);
    plat::SetDlgItemText(this, kPageNameControl, group->name);
    const int lock = group->GetTextureLock();
    // A lock of 1 checks the box and 0 clears it; any other value shows as indeterminate (2).
    plat::CheckDlgButton(this, kPageTextureLock, lock == 1 ? 1 : lock == 0 ? 0 : 2);
    ShowRow(this, kPositionLabels, *group->GetPosition());
    ShowRow(this, kMaxLabels, group->boxMax);
    ShowRow(this, kMinLabels, group->boxMin);
    plat::SetDlgItemInt(this, kBlocksLabel, group->CountKind(OBJ_BLOCK, 0xFFFF0000));
    plat::SetDlgItemInt(this, kGroupsLabel, group->CountKind(OBJ_GROUP, 0xFFFF0000));
    plat::SetDlgItemInt(this, kEntitiesLabel, group->CountKind(OBJ_ENTITY, 0xFFFF0000));
    refreshing_ = false;
}

bool CGroupPage::OnCommand(int id, int code) {
    CLevelObj* group = Group();
    if (id == kPageTextureLock && code == plat::BN_CLICKED) {
        if (group) {
            // Checked locks; unchecked or indeterminate unlocks.
            const int state = group->SetTextureLock(plat::IsDlgButtonChecked(this, kPageTextureLock) == 1);
            // The lock is saved with the level's blocks: a change must not be
            // lost unasked when the level closes.
            if (theDocument) theDocument->SetModifiedFlag(1);
            // The box shows the state SetTextureLock returned, not the clicked one. For example, a
            // click that cycles the three-state box to indeterminate unlocks and then shows the
            // result.
            plat::CheckDlgButton(this, kPageTextureLock, state == 1 ? 1 : state == 0 ? 0 : 2);
        }
        return true;
    }
    if (id == kPageNameControl && code == plat::EN_CHANGE) {
        // Edits made while Refresh writes the name are skipped by refreshing_.
        if (group && !refreshing_) ApplyName(group, name_, kPageNameControl);
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}
