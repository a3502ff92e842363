/*
 * Snaps dragged positions and rotation angles to the editor's snap settings, and pins locked axes
 * of a dragged point to a reference point. gAxisFreedom is the shared lock state that
 * ApplyAxisLock reads. The three restriction commands write that state through SetAxisRestriction,
 * and the cycle command only advances the tool-bar button, whose new state then posts one of them.
 */
#include "level/editing/snapping.h"

#include <cmath>

#include "level/editing/level_tree_state.h"
#include "level/math/vec.h"
#include "level/services/edit_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"

int gAxisFreedom[3] = {1, 1, 1};

// A zero entry keeps the reference's coordinate on that axis, so a drag moves only along the free
// axes.
void ApplyAxisLock(CVec3& value, const CVec3& reference) {
    if (!gAxisFreedom[0]) value.x = reference.x;
    if (!gAxisFreedom[1]) value.y = reference.y;
    if (!gAxisFreedom[2]) value.z = reference.z;
}

void SnapPosition(CVec3& position, const CVec3& reference) {
    const CEditorPrefs& prefs = gSettings.editor;
    // A zero or negative snap size turns snapping off here, which is why the cast to unsigned
    // comes only after this check.
    if (!prefs.snapping || prefs.snapSize <= 0) return;
    const unsigned step = unsigned(prefs.snapSize);
    CVec3 base;
    // Mode 0 snaps the absolute position; modes 1 and 2 snap only the offset from a base and add
    // the base back, so the grid is anchored at the base rather than at the origin. Unknown modes
    // leave the position unchanged.
    switch (prefs.snapMode) {
        case 0:
            position.SnapInt(step);
            return;
        case 1:
            if (!gLevelState.currentGroup) return;
            base = *gLevelState.currentGroup->GetPosition();
            break;
        case 2:
            base = reference;
            break;
        default:
            return;
    }
    CVec3 offset;
    offset.SetDiff(position, base).SnapInt(step);
    position.SetSum(base, offset);
}

int SnapAngle(float& degrees) {
    const CEditorPrefs& prefs = gSettings.editor;
    // The negated comparison also rejects a NaN step.
    if (!prefs.snapping || !(prefs.rotateSnap > 0.0f)) return 0;
    // With rotateSnap 15, an angle of 37 gives trunc(2.47) = 2, so it becomes 30 and 2 is
    // returned. An angle of -37 becomes -30 and -2 is returned.
    const float steps = std::trunc(degrees / prefs.rotateSnap);
    degrees = prefs.rotateSnap * steps;
    return int(steps);
}

namespace {}  // namespace

// The button posts the command of its new state, which runs one of these:
// they must not cycle it again.
void RestrictToPlane() {
    SetAxisRestriction(1, 1);
}

void RestrictToHorizontal() {
    SetAxisRestriction(1, 0);
}

void RestrictToVertical() {
    SetAxisRestriction(0, 1);
}

void CycleRestrictXYZ() {
    CycleToolbarButton(kRestrictXyzCommand, 1);
}
