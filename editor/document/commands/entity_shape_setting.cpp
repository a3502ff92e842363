/*
 * Keeps the level state's entity-shape display bit in step with the general setting. Only when
 * that bit actually flips does it walk the whole level tree, updating each object whose type lies
 * in 0x80000..0x8FFFF against its parent's matrix.
 */
#include "editor/document/commands/entity_shape_setting.h"

#include "level/objects/group_object.h"
#include "level/objects/level_object.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

namespace {

constexpr uint32_t kFirstEntityType = 0x80000;
constexpr uint32_t kLastEntityType = 0x8FFFF;

int RebuildEntityShape(CLevelObj* object, void*) {
    if (object->type >= kFirstEntityType && object->type <= kLastEntityType)
        object->Update(object->GetParentMatrix(), 0);
    return 1;
}

}  // namespace

void ApplyEntityShapeSetting() {
    if (!theDocument) return;
    const bool wanted = gSettings.general.displayEntityShape != 0;
    const bool was = (gLevelState.displayFlags & kDisplayEntityShapes) != 0;
    if (wanted)
        gLevelState.displayFlags |= kDisplayEntityShapes;
    else
        gLevelState.displayFlags &= ~kDisplayEntityShapes;
    // Because the new bit is compared with the previous one, applying an unchanged setting costs
    // no tree walk.
    if (wanted != was) RebuildEntityShapes();
}

void RebuildEntityShapes() {
    if (!theDocument || !gLevelState.root) return;
    gLevelState.root->ForEach(&RebuildEntityShape, nullptr);
}
