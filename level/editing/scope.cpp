// The document's scope: the group whose direct children the user selects
// and edits.

#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/object_transforms.h"
#include "level/services/settings_records.h"

namespace {

// The image the Objects tree shows for the scope's item.
constexpr int kScopeTreeImage = 11;

}  // namespace

// Selections are cleared before the group changes. The group left gets byte 2 of the scope
// recompute word only when marked changed. The group entered has its mark reset and always gets
// byte 0.
int CLevelDocument::SetScope(CLevelObj* group, int centerViews, int redraw) {
    ClearSelection();
    ClearMultiSelection();
    const uint32_t word = uint32_t(gSettings.session.scopeRecompute);
    if (CGroupObj* left = gLevelState.currentGroup) {
        RestoreTreeItemImage(left->treeItem);
        if (left->changed) RefreshObjectAfterEdit(left, int(word >> 16 & 0xFF));
    }
    // A null result from SetCurrentGroup skips the tree image, the refresh and the centring.
    if (CGroupObj* entered = SetCurrentGroup(group)) {
        entered->changed = 0;
        RefreshObjectAfterEdit(entered, int(word & 0xFF));
        SetTreeItemImage(entered->treeItem, kScopeTreeImage);
        if (centerViews) CenterViewsOnObject(entered, 0);
    }
    if (redraw) RedrawAllViews();
    return 1;
}

int CLevelDocument::ScopeUp() {
    CGroupObj* left = gLevelState.currentGroup;
    CGroupObj* parent = ParentGroup(left);
    if (!parent) return 0;
    // No redraw here: the group left is selected afterwards, and then the views are redrawn once.
    SetScope(parent, gSettings.general.autoCenter, 0);
    SelectNoRedraw(left);
    RedrawAllViews();
    return 1;
}

int CLevelDocument::ScopeDown() {
    CLevelObj* current = gLevelState.currentObject;
    // Only an object whose type is exactly OBJ_GROUP can be entered.
    if (!current || current->type != OBJ_GROUP) return 0;
    SetScope(current, gSettings.general.autoCenter, 1);
    UpdateAllCommands();
    return 1;
}
