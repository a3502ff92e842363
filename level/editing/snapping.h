#pragma once
// Snapping and the axis lock used by the tool modes while they drag, and the
// "Restrict XYZ" commands that set the lock through the active view.

class CVec3;

// 1 while the world axis (x, y, z) may change, 0 while it is locked; the
// active view sets them from the screen restriction. All free at start.
extern int gAxisFreedom[3];

// Each locked axis of value takes the reference's coordinate.
void ApplyAxisLock(CVec3& value, const CVec3& reference);
// While snapping is on with a positive snap size: world mode snaps the
// position to the grid, local mode its offset from the scope's position,
// delta mode its offset from the reference (where the drag began).
void SnapPosition(CVec3& position, const CVec3& reference);
// While snapping is on with a positive step: the angle (degrees) becomes
// the step times the whole number of steps it holds (truncated toward zero),
// and that number is returned. 0 and the angle unchanged otherwise.
int SnapAngle(float& degrees);

// The "Restrict XYZ" commands: free both screen axes, only the horizontal or
// only the vertical one.
void RestrictToPlane();
void RestrictToHorizontal();
void RestrictToVertical();
// Advances the cycling "Restrict XYZ" tool-bar button, which posts the
// command of its new state (one of the three above).
void CycleRestrictXYZ();
