#pragma once
// What the object modes share while a drag runs (one drag at a time): the
// grabbed object, the world point under the press, the start position, the
// multiple-selection table with each member's start placement, the
// rotation and scaling state; and the pieces of the press that Move,
// Rotate and Scale have in common.

#include <vector>

#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/view_input.h"
#include "level/math/matrix.h"
#include "level/math/vec.h"

class CLevelObj;
class CZIVView;

// One member of a multiple-selection drag.
struct SelectionEntry {
    CLevelObj* object = nullptr;
    CVec3 startPos;   // world position
    CVec3 startRot;   // radians
    CVec3 startAxis;  // forward and up of startRot
    CVec3 startUp;
    CVec3 startScale;  // scale drags
};

struct DragState {
    CLevelObj* grabbed = nullptr;  // null when idle
    CVec3 pressWorld;              // world point under the press point
    CVec3 startPos;                // grabbed object's world position at the start
    CVec3 grabOffset;              // pressWorld - startPos (multiple selections)
    int insertArmed = 0;           // an auto-repeated Insert may still duplicate
    int heldNotMoved = 0;          // a vertex handle is held and has not moved yet
    std::vector<SelectionEntry> selectionTable;
    // Rotation and scaling.
    CVec3 startRot, startScale;
    CVec3 forwardAxis, upAxis;  // the start orientation
    float pendingAngle = 0.0f;  // degrees not turned into rotation yet
    float totalAngle = 0.0f;    // degrees applied since the start
    CVec3 baseSize;             // the unscaled size, or the group box's size
    float halfDiagonal = 0.0f;  // the scale divisor
    InputPoint motionCarry;     // mouse movement that has not changed the scale yet
    int uniformOnly = 0;        // the object accepts only uniform scaling
    CMat4 startRotMatrix;
    CVec3 groupCentre;
    CVec3 groupFactor{1.0f, 1.0f, 1.0f};
    CVec3 refForward{0.0f, 1.0f, 0.0f};  // group rotation: the turned reference axes
    CVec3 refUp{0.0f, 0.0f, 1.0f};
    // A multiple-selection drag whose start recompute has not run yet.
    int groupStartPending = 0;
    // Copy drag: the copy cursor is shown (the mouse is over the view).
    int copyCursorShown = 0;
};

extern DragState gDrag;

// Degrees per radian, as the status texts convert.
inline constexpr double kDegreesPerRadian = 57.29577791868204;

// --- Pieces of the modes.
// The world point under the press point; false when the view has none.
bool PressWorldPoint(CZIVView* view, CVec3& out);
// The world point under the current point.
bool CurrentWorldPoint(CZIVView* view, CVec3& out);
// The object's world position.
CVec3 WorldPositionOf(const CLevelObj* object);
// A text into the views' status pane (32935).
void ShowDragStatus(const char* format, ...);
// "pos: ...\t\tdist: ..." of a moved point.
void ShowMoveStatus(const CVec3& position, float distance);
// The object-mode filter the picks are restricted to (-1 none).
int PickFilter();
// The start position plus the mouse's way from the press, snapped and kept
// to the free axes.
CVec3 DraggedPosition(const CVec3& world);
// The drag step ignores a call without movement.
bool MouseMoved();
// Handlers for a drag that is set up to do nothing further.
void DisarmMove();

// The pick at the press of Move, Rotate and Scale: a multiple selection
// starts the mode's group drag at once; a press on a selected object lets
// a click pick again (cycling), any other press picks and selects at once;
// then the mode's first-move handler waits. False when the press does
// nothing more.
bool PickAtPress(CZIVView* view, ToolHandler firstMove, ToolHandler groupStart);
// The click that picks and selects (Ctrl toggles in the Select mode).
void PickAndSelectClick(CZIVView* view);
// The group drags' start: the old table freed; grabbed = the selected object
// under the press, with the start position and grab offset; false (nothing
// started) without a document, a selection, a world point or a selected
// object under the press.
bool BeginGroupDrag(CZIVView* view);
// The start recompute of a multiple-selection rotation or scaling, run by its
// first step rather than at the press: a click then changes nothing (its undo
// step is dropped), and the members' start placements are read again after
// it, since recentring a group moves its origin.
void RunGroupStartRecompute(int operation);

// The matrix that turns vectors about the view's line of sight by the angle
// (degrees) and moves nothing.
CMat4 ViewTurn(CZIVView* view, float degrees);
// The vector through the matrix, as a point (the matrix keeps the origin).
CVec3 Turned(const CMat4& m, const CVec3& v);

// While it lives, the current point is the press point: a drag starts at
// its first move, but what it asks about is the place where the button
// went down.
class AtPressPoint {
public:
    AtPressPoint() : saved_(gViewInput.currentPoint) { gViewInput.currentPoint = gViewInput.pressPoint; }
    ~AtPressPoint() { gViewInput.currentPoint = saved_; }
    AtPressPoint(const AtPressPoint&) = delete;
    AtPressPoint& operator=(const AtPressPoint&) = delete;

private:
    InputPoint saved_;
};

void ResetDragState();
