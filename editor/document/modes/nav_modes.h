#pragma once
// The view navigation drags, shared by the view modes (Move Eye, Rotate Eye,
// Zoom, Move Camera) and by the right button of the object modes. Each drag
// calls one camera operation of the view with the current and previous
// mouse points; a Shift press during a pan, walk or rotation drag switches
// it to zooming and back.

class CZIVView;
struct ToolMode;

// Drag starts.
void NavMode_BeginMoveEye(CZIVView* view);  // pan
void NavMode_BeginWalk(CZIVView* view);
void NavMode_BeginZoom(CZIVView* view);
// Orbit, or turn the head with "Invert Mouse"; reverse: the other way round.
void NavMode_BeginRotate(CZIVView* view);
void NavMode_BeginReverseRotate(CZIVView* view);
// Ends every navigation drag: the saved key handler and parameter back, the
// cursor shown where the button was pressed.
void NavMode_EndDrag(CZIVView* view);
// The key handler of a navigation drag (Shift toggles zooming); consumes
// every key.
int NavMode_ToggleZoom(ToolMode* mode, CZIVView* view, int key, int release, int repeat);
