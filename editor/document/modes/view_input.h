#pragma once
// The views' shared mouse state: one process-wide record that the views
// write as mouse messages arrive and the tool-mode handlers read. The views
// clear it when a document is constructed.

#include <cstdint>

class CLevelObj;
class CZIVView;

// A point in a view's client pixels.
struct InputPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The key-state word of the synthetic messages of the keyboard nudge.
inline constexpr uint32_t kNudgeKeyState = 0xFFFF;

struct ViewInput {
    InputPoint currentPoint;   // the last dispatched move
    InputPoint previousPoint;  // the move before it
    InputPoint pressPoint;     // the last press
    int32_t moveCount = 0;     // moves dispatched since the press
    int32_t leftDown = 0;
    int32_t rightDown = 0;
    int32_t walkThrough = 0;           // set while the Walk-Thru mode runs
    int32_t navTracking = 0;           // a navigation drag is tracked
    CZIVView* captureView = nullptr;   // the view holding the capture for it
    int32_t moveBusy = 0;              // a mouse move is being handled
    int32_t warpPending = 0;           // the wrap moved the cursor
    InputPoint warpPoint;              // where it was moved to
    InputPoint panOrigin;              // how far follow scrolling moved the view this drag
    int32_t followFlag = 0;            // a drag step moved something: scroll to follow
    int32_t followScrolled = 0;        // follow scrolling moved the view
    int32_t nudgeActive = 0;           // a keyboard nudge runs
    CLevelObj* nudgeObject = nullptr;  // the object it moves
    InputPoint nudgePoint;             // its synthetic cursor
    int32_t nudgeStep = 1;             // pixels per step
    InputPoint lastPickPoint{-1, -1};  // where the last pick was made
    uint32_t pickType = 0;             // type of the current object at the last pick, 0 none
    int32_t pickSameType = 0;          // cycling prefers objects of pickType (start-up option)
    int32_t cameraHandle = -1;         // grabbed camera handle: -1 none, 0 look-at, 1 eye
    // Buttons pressed while the other one was held (bit 0 left, 1 right):
    // the mode never saw the press, so it does not see the release either.
    int32_t ignoredButtons = 0;
};

extern ViewInput gViewInput;

// Back to the initial values. pickSameType is a start-up option and is kept
// unless keepOptions is false.
void ResetViewInput(bool keepOptions = true);

// A mouse button is held in a view, or the walk-through runs: keys go to the
// current tool mode.
inline bool ViewInputWantsKeys(const ViewInput& input) {
    return input.leftDown || input.rightDown || input.walkThrough;
}
