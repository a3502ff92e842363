// The view modes: Move Eye, Rotate Eye and Zoom (navigation drags on both
// buttons), Move Camera (the 3-D camera's handles in the 2-D views) and
// Walk-Thru (a navigator flies the 3-D view's camera from its own thread).

#include "editor/document/modes/nav_modes.h"

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/modes/drag_state.h"
#include "editor/document/modes/mode_records.h"
#include "editor/document/modes/navigator.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/view_globals.h"
#include "editor/document/ziv_view.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/view_state.h"

namespace {

// --- Steps.

void PanStep(CZIVView* view) {
    view->PanByMouse();
}

void WalkStep(CZIVView* view) {
    view->WalkByMouse();
}

void ZoomStep(CZIVView* view) {
    view->ZoomByMouse();
}

void RotateStep(CZIVView* view) {
    // invertMouse swaps Orbit and TurnHead here, and ReverseRotateStep mirrors it, so the two
    // rotate steps always call different view functions.
    if (gSettings.editor.invertMouse)
        view->TurnHead();
    else
        view->Orbit();
}

void ReverseRotateStep(CZIVView* view) {
    if (gSettings.editor.invertMouse)
        view->Orbit();
    else
        view->TurnHead();
}

// Pan, walk and the rotations: the mode's key handler and parameter are kept
// aside, Shift may switch to zooming.
void BeginNavDrag(CZIVView* view, ToolHandler step) {
    view->HideCursor();
    // The parameter is kept aside because NavMode_ToggleZoom uses it as its Shift latch during the
    // drag; NavMode_EndDrag puts both values back.
    gSavedKeyHandler = gCurrentMode.onKey;
    gSavedParam = gCurrentMode.param;
    gCurrentMode.onMouseMove = step;
    gCurrentMode.onButtonUp = &NavMode_EndDrag;
    gCurrentMode.onKey = &NavMode_ToggleZoom;
    // The latch starts open, so the first Shift press switches.
    gCurrentMode.param = 0;
    view->EnableCursorWrap();
    // A Shift already held when the drag starts makes it a zoom at once.
    NavMode_ToggleZoom(&gCurrentMode, view, 0, 0, 0);
}

}  // namespace

void NavMode_BeginMoveEye(CZIVView* view) {
    BeginNavDrag(view, &PanStep);
}

void NavMode_BeginWalk(CZIVView* view) {
    BeginNavDrag(view, &WalkStep);
}

void NavMode_BeginRotate(CZIVView* view) {
    BeginNavDrag(view, &RotateStep);
}

void NavMode_BeginReverseRotate(CZIVView* view) {
    BeginNavDrag(view, &ReverseRotateStep);
}

void NavMode_BeginZoom(CZIVView* view) {
    // A zoom drag installs no Shift toggle and keeps nothing aside.
    view->HideCursor();
    gCurrentMode.onMouseMove = &ZoomStep;
    gCurrentMode.onButtonUp = &NavMode_EndDrag;
    view->EnableCursorWrap();
}

void NavMode_EndDrag(CZIVView* view) {
    ToolMode_Reset();
    // Restores the latch slot and key handler that BeginNavDrag kept aside, then forgets the
    // handler.
    gCurrentMode.param = gSavedParam;
    gCurrentMode.onKey = gSavedKeyHandler;
    gSavedKeyHandler = nullptr;
    if (view) view->RestoreCursor(0);
}

// Runs once at drag start and then as the drag's key handler. With Shift pressed on a pan, PanStep
// is kept in savedMove and ZoomStep takes over, and param becomes 1. Repeats leave it alone. Any
// release sets param back to 0, and the next Shift press goes back to PanStep.
int NavMode_ToggleZoom(ToolMode* mode, CZIVView*, int, int, int) {
    if (!mode) return 1;
    if (!gKeyState.keyDown) {
        mode->param = 0;
    } else if ((gKeyState.keyCode & kKeyShift) && mode->param == 0) {
        // One switch per Shift press; the release opens the latch again.
        mode->param = 1;
        if (mode->onMouseMove == &ZoomStep) {
            // A missing saved step, or a no-op one, leaves the drag zooming.
            if (mode->savedMove && mode->savedMove != &ToolMode_NoOp) mode->onMouseMove = mode->savedMove;
            mode->savedMove = nullptr;
        } else {
            mode->savedMove = mode->onMouseMove;
            mode->onMouseMove = &ZoomStep;
        }
    }
    return 1;
}

// --- Move Camera.

namespace {

int MoveCameraEnter(ToolMode*) {
    // Returning 0 refuses the mode when there is no document.
    if (!theDocument) return 0;
    ToolMode_Reset();
    ShowCameraHandles();
    RedrawAllViews();
    return 1;
}

int MoveCameraLeave(ToolMode*) {
    ToolMode_Reset();
    HideCameraHandles();
    RedrawAllViews();
    return 1;
}

void CameraHandleStep(CZIVView* view) {
    view->DragCameraHandle();
}

void CameraHandleEnd(CZIVView* view) {
    ToolMode_Reset();
    view->ReleaseCameraHandle();
    view->RestoreCursor(0);
}

// The hit test runs inside an AtPressPoint scope that ends before the drag is set up; a miss falls
// back to panning the eye.
void CameraHandleOrPan(CZIVView* view) {
    int hit = 0;
    {
        AtPressPoint atPress;
        hit = view->HitCameraHandle();
    }
    if (!hit) {
        NavMode_BeginMoveEye(view);
        return;
    }
    view->HideCursor();
    gCurrentMode.onMouseMove = &CameraHandleStep;
    gCurrentMode.onButtonUp = &CameraHandleEnd;
    view->EnableCursorWrap();
}

// --- Walk-Thru.

// The view the walk-through flies; the navigator's user value.
CZIVView* gWalkView = nullptr;

CNavigator* WalkNavigator() {
    // While Walk-Thru is active, the mode's parameter holds the navigator; otherwise it is 0, and
    // the Walk handlers do nothing.
    return reinterpret_cast<CNavigator*>(gCurrentMode.param);
}

// Worker thread: the view takes the camera when it handles 0x8005.
void WalkCameraSink(void* user, const CVec3& eye, const CVec3& target, const CVec3& up) {
    // user is the view given by SetUserData; it is null after a failed start or a leave, so later
    // calls do nothing.
    if (user) static_cast<CZIVView*>(user)->PostCamera(target, eye, up);
}

// The camera as last handed to the view (any thread).
void WalkCameraSource(void* user, CVec3& eye, CVec3& target, CVec3& up) {
    if (user) static_cast<CZIVView*>(user)->PostedCamera(eye, target, up);
}

void WalkStop(void* user, int) {
    // The navigator's exit leaves the mode by installing none; a null user, as after
    // WalkThruLeave, ignores the exit.
    if (user) SetToolMode(nullptr, 1);
}

void WalkButtons(CZIVView*) {
    // Bit 1 is the left button and bit 2 the right, so both held gives 3; presses and releases all
    // report the current state.
    if (CNavigator* navigator = WalkNavigator())
        navigator->SetButtons((gViewInput.leftDown ? 1 : 0) | (gViewInput.rightDown ? 2 : 0));
}

void WalkMouse(CZIVView*) {
    if (CNavigator* navigator = WalkNavigator()) navigator->OnMouseMove(gViewInput.currentPoint);
}

int WalkKey(ToolMode*, CZIVView*, int, int, int) {
    CNavigator* navigator = WalkNavigator();
    // With no navigator the key is not handled (0).
    return navigator ? navigator->OnKey(gKeyState.keyCode, gKeyState.keyDown, gKeyState.repeatCount) : 0;
}

int WalkThruEnter(ToolMode* mode) {
    ToolMode_Reset();
    CZIVView* view = gViews.activeView;
    if (!theDocument || !view || view->kind != kView3D) return 0;
    CNavigator* navigator = nullptr;
    // The navigator is looked up by the mode's command.
    if (!FindNavigator(mode->command, &navigator) || !navigator) return 0;
    mode->param = reinterpret_cast<intptr_t>(navigator);
    // The posted camera is seeded before the callbacks are connected and the navigator started,
    // since WalkCameraSource reads it.
    view->SeedPostedCamera();
    navigator->SetCameraSink(&WalkCameraSink);
    navigator->SetCameraSource(&WalkCameraSource);
    navigator->SetExitCallback(&WalkStop);
    navigator->SetUserData(view);
    // A failed start clears the user data and the parameter. The callbacks stay connected, but
    // with null user data they do nothing.
    if (!navigator->Start()) {
        navigator->SetUserData(nullptr);
        mode->param = 0;
        return 0;
    }
    gWalkView = view;
    // The handlers go in only after a successful start; WalkThruRecord has none, so a refused mode
    // takes no input.
    mode->onLeftDown = &WalkButtons;
    mode->onRightDown = &WalkButtons;
    mode->onButtonUp = &WalkButtons;
    mode->onMouseMove = &WalkMouse;
    mode->onKey = &WalkKey;
    gViewInput.walkThrough = 1;
    view->TrackDrag(1);
    return 1;
}

int WalkThruLeave(ToolMode* mode) {
    // The navigator is stopped first, then its user data is cleared, so a callback that still
    // arrives finds no view.
    if (CNavigator* navigator = reinterpret_cast<CNavigator*>(mode->param)) {
        navigator->Stop();
        navigator->SetUserData(nullptr);
    }
    mode->param = 0;
    // Drag tracking is turned off on whichever view holds the capture.
    if (CZIVView* tracking = gViewInput.captureView) tracking->TrackDrag(0);
    gWalkView = nullptr;
    gViewInput.walkThrough = 0;
    ToolMode_Reset();
    // WalkKey is dropped so that no later key reaches the navigator.
    mode->onKey = nullptr;
    return 1;
}

// --- The records.

ToolMode NavRecord(int32_t command, const char* name, ToolHandler left2D, ToolHandler left3D,
                   ToolHandler right2D, ToolHandler right3D) {
    // Slot 0 of each drag-start pair is the 2-D handler and slot 1 the 3-D one; both view kinds
    // get the same click handlers.
    ToolMode mode = MakeEmptyToolMode(command, name);
    mode.onLeftDown = &ToolMode_LeftDown;
    mode.onRightDown = &ToolMode_RightDown;
    mode.leftDragStart[0] = left2D;
    mode.leftDragStart[1] = left3D;
    mode.rightDragStart[0] = right2D;
    mode.rightDragStart[1] = right3D;
    for (int i = 0; i < 2; ++i) {
        mode.leftClick[i] = &ToolMode_ResetClick;
        mode.rightClick[i] = &ToolMode_ContextMenuClick;
    }
    return mode;
}

ToolMode MoveEyeRecord() {
    return NavRecord(kCommandMoveEye, "Move Eye", &NavMode_BeginMoveEye, &NavMode_BeginMoveEye,
                     &NavMode_BeginZoom, &NavMode_BeginWalk);
}

ToolMode RotateEyeRecord() {
    return NavRecord(kCommandRotateEye, "Rotate Eye", &NavMode_BeginRotate, &NavMode_BeginRotate,
                     &NavMode_BeginMoveEye, &NavMode_BeginReverseRotate);
}

ToolMode ZoomRecord() {
    return NavRecord(kCommandZoom, "Zoom", &NavMode_BeginZoom, &NavMode_BeginZoom, &NavMode_BeginMoveEye,
                     &NavMode_BeginReverseRotate);
}

ToolMode MoveCameraRecord() {
    // In the 2-D views a left drag grabs a camera handle or pans; in the 3-D view it zooms.
    ToolMode mode = NavRecord(kCommandMoveCamera, "Move Camera", &CameraHandleOrPan, &NavMode_BeginZoom,
                              &NavMode_BeginZoom, &NavMode_BeginRotate);
    mode.enterCheck = &MoveCameraEnter;
    mode.leaveCheck = &MoveCameraLeave;
    return mode;
}

ToolMode WalkThruRecord() {
    ToolMode mode = MakeEmptyToolMode(kCommandWalkThru, "Walk-Thru");
    mode.enterCheck = &WalkThruEnter;
    mode.leaveCheck = &WalkThruLeave;
    return mode;
}

}  // namespace

ToolMode gMoveEyeMode = MoveEyeRecord();
ToolMode gRotateEyeMode = RotateEyeRecord();
ToolMode gZoomMode = ZoomRecord();
ToolMode gMoveCameraMode = MoveCameraRecord();
ToolMode gWalkThruMode = WalkThruRecord();

void InstallWalkThruMode() {
    // The command and name are set again before installing; WalkThruEnter then decides whether the
    // mode takes.
    gWalkThruMode.command = kCommandWalkThru;
    SetToolModeName(gWalkThruMode, "Walk-Thru");
    SetToolMode(&gWalkThruMode, 1);
}

void ForgetViewInToolModes(CZIVView* view) {
    // A view that is closed while Walk-Thru flies it ends the mode without a refresh, and
    // WalkThruLeave clears gWalkView.
    if (view && gWalkView == view) SetToolMode(nullptr, 0);
}

void ResetNavModeRecords() {
    gMoveEyeMode = MoveEyeRecord();
    gRotateEyeMode = RotateEyeRecord();
    gZoomMode = ZoomRecord();
    gMoveCameraMode = MoveCameraRecord();
    gWalkThruMode = WalkThruRecord();
    // gWalkView belongs to no record, so it is cleared here separately.
    gWalkView = nullptr;
}
