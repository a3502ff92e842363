// The views' mouse input: presses, releases, moves and the wheel become
// calls of the current tool mode with the shared mouse state kept up to
// date; and the window side of the modes' toolbox (cursor, capture,
// tracked drags, the rubber band, the keyboard nudge).
//
// A drag with cursor wrap keeps its positions continuous across the view's
// borders: where the pointer can be moved, it is put back into the middle
// of the view and the distance is added to every later position; where it
// cannot (Wayland, offscreen), the positions the window system reports
// beyond the border (the view holds the mouse) go on as they are.

#include "editor/document/modes/view_input.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <cstdio>

#include "editor/document/frame_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/ui/views/view_context_menu.h"
#include "editor/ui/views/view_widget.h"
#include "level/blocks/block_object.h"
#include "level/editing/selection.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/view_state.h"
#include "platform/ui/cursor_control.h"
#include "platform/ui/mouse_messages.h"

namespace {

// The window's message numbers of the keyboard nudge.
constexpr unsigned kNudgeBegin = 0x201;
constexpr unsigned kNudgeStep = 0x200;

// Marks a cursor hidden by HideCursor (the system keeps the shape itself).
int gHiddenCursorMark = 0;

InputPoint PointOf(const QPointF& p) {
    return InputPoint{int32_t(std::floor(p.x())), int32_t(std::floor(p.y()))};
}

uint32_t KeyStateOf(const QMouseEvent& event) {
    uint32_t flags = 0;
    if (event.buttons() & Qt::LeftButton) flags |= plat::MK_LBUTTON;
    if (event.buttons() & Qt::RightButton) flags |= plat::MK_RBUTTON;
    if (event.buttons() & Qt::MiddleButton) flags |= plat::MK_MBUTTON;
    if (event.modifiers() & Qt::ShiftModifier) flags |= plat::MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier) flags |= plat::MK_CONTROL;
    return flags;
}

// While the keyboard nudge drives the mode, the real mouse does nothing.
bool Ignored(uint32_t flags) {
    return gViewInput.nudgeActive && flags != kNudgeKeyState;
}

bool Same(InputPoint a, InputPoint b) {
    return a.x == b.x && a.y == b.y;
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// A step changes only the selection (or a camera): the views may draw it
// over the picture of the rest they kept. With a bounding box during
// changes, objects draw a simplified shape meanwhile.
struct DragStepScope {
    DragStepScope() : simplified(gSettings.general.boundBoxDuringChanges != 0) {
        if (simplified) gLevelState.displayFlags |= kDisplayDragging;
        ++gViews.dragStep;
        ++gLevelState.deferTexCoords;
    }
    ~DragStepScope() {
        --gViews.dragStep;
        --gLevelState.deferTexCoords;
        if (simplified) gLevelState.displayFlags &= ~kDisplayDragging;
    }
    const bool simplified;
    DragStepScope(const DragStepScope&) = delete;
    DragStepScope& operator=(const DragStepScope&) = delete;
};

// Counts the presses and releases: the pictures kept after a press serve
// only the drag of that press.
int gPressCount = 0;

// A left press that Move, Rotate, Scale or the vertex, edge and face modes
// took for a drag: its steps change only the selection.
bool PressStartsSelectionDrag(bool left) {
    if (!left || gViewInput.nudgeActive) return false;
    const int32_t command = gCurrentMode.command;
    const ToolHandler move = gCurrentMode.onMouseMove;
    return command >= kCommandMove && command <= kCommandFaceMove && move && move != &ToolMode_NoOp;
}

void KeepNextDragPicture(int press, uint32_t done);

void LaterKeepDragPicture(int press, uint32_t done) {
    QTimer::singleShot(0, QCoreApplication::instance(), [press, done] { KeepNextDragPicture(press, done); });
}

// Until the first step, in idle time, the views draw the frame a step
// draws and keep the picture of what the drag does not move: the first
// step then draws only the selection in every view, as the ones after it.
// One view a turn, so that a step that comes early waits for one frame at
// most; the views left draw their whole frame in it. (done: the slots
// drawn, each once.)
void KeepNextDragPicture(int press, uint32_t done) {
    const ViewInput& in = gViewInput;
    if (press != gPressCount || !in.leftDown || in.moveCount != 0 || gViewSwitches.redrawSuppressed) return;
    DragStepScope step;
    for (int next = 0; next >= 0;) {
        CZIVView* view = GetView(next, &next);
        if (!view) break;
        const uint32_t bit = view->slot >= 0 && view->slot < 32 ? 1u << view->slot : 0u;
        if (!bit || (done & bit)) continue;
        done |= bit;
        if (view->KeepPictureForDrag()) {
            LaterKeepDragPicture(press, done);
            return;
        }
    }
}

// The press ended: what its drag kept serves no other.
void DropDragPictures() {
    ++gPressCount;
    for (int next = 0; next >= 0;) {
        CZIVView* view = GetView(next, &next);
        if (!view) break;
        view->DropKeptPicture();
    }
}

}  // namespace

InputPoint CZIVViewWidget::ClientToScreen(InputPoint point) const {
    const QPoint p = mapToGlobal(QPoint(point.x, point.y));
    return InputPoint{p.x(), p.y()};
}

// --- Qt's mouse events.

void CZIVViewWidget::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    // A click in a view makes it the active view.
    ActivateView();
    ButtonDown(button == Qt::LeftButton, KeyStateOf(*event), PointOf(event->position()),
               PointOf(event->globalPosition()));
}

void CZIVViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is a press of its own (the right button's has no handler).
    if (event->button() != Qt::LeftButton) return;
    ActivateView();
    ButtonDown(true, KeyStateOf(*event), PointOf(event->position()), PointOf(event->globalPosition()));
}

void CZIVViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    ButtonUp(button == Qt::LeftButton, KeyStateOf(*event), PointOf(event->position()),
             PointOf(event->globalPosition()));
}

void CZIVViewWidget::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(KeyStateOf(*event), PointOf(event->position()));
}

void CZIVViewWidget::wheelEvent(QWheelEvent* event) {
    OnMouseWheel(event->angleDelta().y());
    // The wheel goes on to the window's parents as well.
    QWidget::wheelEvent(event);
}

// --- The handlers.

void CZIVViewWidget::OnLButtonDown(uint32_t flags, InputPoint point, InputPoint screen) {
    ButtonDown(true, flags, point, screen);
}

void CZIVViewWidget::OnRButtonDown(uint32_t flags, InputPoint point, InputPoint screen) {
    ButtonDown(false, flags, point, screen);
}

void CZIVViewWidget::OnLButtonUp(uint32_t flags, InputPoint point, InputPoint screen) {
    ButtonUp(true, flags, point, screen);
}

void CZIVViewWidget::OnRButtonUp(uint32_t flags, InputPoint point, InputPoint screen) {
    ButtonUp(false, flags, point, screen);
}

void CZIVViewWidget::ButtonDown(bool left, uint32_t flags, InputPoint point, InputPoint screen) {
    // A drag cut short (its release went elsewhere) leaves nothing waiting.
    ComputeDeferredTexCoords();
    if (Ignored(flags)) return;
    ViewInput& in = gViewInput;
    const int32_t bit = left ? 1 : 2;
    if ((left ? in.rightDown : in.leftDown) && !in.walkThrough) {
        // One button drives a drag from its press to its release: the other
        // one's press would put its own handlers in place of the drag's,
        // which then never ends (no undo step, a hidden cursor, a context
        // menu over the objects it holds). It only cancels a copy drag.
        in.ignoredButtons |= bit;
        if (gCurrentMode.prePress) gCurrentMode.prePress(this);
        return;
    }
    // A release lost (to another window) leaves no mark on the next press.
    in.ignoredButtons &= ~bit;
    pressCursor = screen;
    wrapOffset = InputPoint();
    (left ? in.leftDown : in.rightDown) = 1;
    in.moveBusy = 0;
    in.panOrigin = InputPoint();
    if (!in.captureView) plat::SetCapture(this);
    in.moveCount = 0;
    in.currentPoint = in.previousPoint = in.pressPoint = point;
    const int press = ++gPressCount;
    ToolHandler handler = left ? gCurrentMode.onLeftDown : gCurrentMode.onRightDown;
    if (handler) handler(this);
    if (cursorWrap) pressCursor = ClientToScreen(in.pressPoint);
    if (left && theDocument) theDocument->ShowMultiSelectionStatus(1);
    if (PressStartsSelectionDrag(left) && press == gPressCount) LaterKeepDragPicture(press, 0);
}

void CZIVViewWidget::ButtonUp(bool left, uint32_t flags, InputPoint point, InputPoint screen) {
    // The drag's end sees the texture coordinates its steps left waiting.
    ComputeDeferredTexCoords();
    if (Ignored(flags)) return;
    ViewInput& in = gViewInput;
    const int32_t bit = left ? 1 : 2;
    if (in.ignoredButtons & bit) {
        in.ignoredButtons &= ~bit;
        return;
    }
    (left ? in.leftDown : in.rightDown) = 0;
    in.moveBusy = 0;
    releaseCursor = screen;
    in.currentPoint = point;
    if (gCurrentMode.onButtonUp) gCurrentMode.onButtonUp(this);
    DropDragPictures();
    if (!in.captureView) {
        plat::ReleaseCapture();
        cursorWrap = 0;
    }
    if (in.moveCount > 0 && gSettings.general.boundBoxDuringChanges) RedrawDocumentViews();
    if (left && theDocument) theDocument->ShowMultiSelectionStatus(1);
}

void CZIVViewWidget::ShowCursorPosition(InputPoint point) {
    CVec3 w;
    char text[160];
    if (ScreenToWorld(point.x, point.y, w)) {
        CVec3 r = w;
        r.RoundDecimals(2);
        std::snprintf(text, sizeof text, "%s:\t\t%.3f %.3f %.3f", caption, double(r.x), double(r.y),
                      double(r.z));
    } else {
        std::snprintf(text, sizeof text, "%s", caption);
    }
    FrameSetStatusPaneText(kViewStatusPane, text);
}

void CZIVViewWidget::OnMouseMove(uint32_t flags, InputPoint point) {
    if (Ignored(flags)) return;
    ViewInput& in = gViewInput;
    if (in.warpPending) {
        // The pointer was put back into the view: what comes from before the
        // move is stale; the move's own report is handled first.
        if (!ContainsClientPoint(point)) return;
        if (!Same(point, in.warpPoint)) OnMouseMove(flags, in.warpPoint);
        in.warpPending = 0;
    }
    if (in.moveBusy) return;
    in.moveBusy = 1;
    if (!in.navTracking && !in.leftDown && !in.rightDown) {
        ShowCursorPosition(point);
        in.moveBusy = 0;
        return;
    }
    if (!in.nudgeActive && in.moveCount == 0) {
        const double dx = point.x - in.pressPoint.x, dy = point.y - in.pressPoint.y;
        if (std::sqrt(dx * dx + dy * dy) < 2.8) {
            in.moveBusy = 0;
            return;
        }
    }
    {
        DragStepScope step;
        DispatchMove(point);
    }
    in.moveBusy = 0;
}

void CZIVViewWidget::DispatchMove(InputPoint point) {
    ViewInput& in = gViewInput;
    if (!cursorWrap) {
        ++in.moveCount;
        in.previousPoint = in.currentPoint;
        in.currentPoint = point;
        if (gCurrentMode.onMouseMove) gCurrentMode.onMouseMove(this);
        return;
    }
    InputPoint middle = point;
    bool outside = false;
    if (point.x < 0 || point.x >= clientWidth) {
        middle.x = clientWidth / 2;
        outside = true;
    }
    if (point.y < 0 || point.y >= clientHeight) {
        middle.y = clientHeight / 2;
        outside = true;
    }
    if (outside && plat::CanWarpCursor()) {
        wrapOffset.x += point.x - middle.x;
        wrapOffset.y += point.y - middle.y;
        const InputPoint screen = ClientToScreen(middle);
        plat::SetCursorPos(screen.x, screen.y);
        in.warpPending = 1;
        in.warpPoint = middle;
        return;
    }
    ++in.moveCount;
    in.previousPoint = in.currentPoint;
    in.currentPoint = InputPoint{point.x + wrapOffset.x, point.y + wrapOffset.y};
    if (in.followFlag) {
        // The step moved something towards the border: the view scrolls
        // along once the point leaves it.
        in.followFlag = 0;
        const int size[2] = {clientWidth, clientHeight};
        const int current[2] = {in.currentPoint.x, in.currentPoint.y};
        int origin[2] = {in.panOrigin.x, in.panOrigin.y};
        int shift[2] = {0, 0};
        for (int axis = 0; axis < 2; ++axis) {
            if (current[axis] < origin[axis])
                shift[axis] = current[axis] - origin[axis];
            else if (current[axis] >= origin[axis] + size[axis])
                shift[axis] = current[axis] - size[axis] - origin[axis] + 1;
        }
        if (shift[0] || shift[1]) {
            in.panOrigin.x += shift[0];
            in.panOrigin.y += shift[1];
            Pan(InputPoint{shift[0], shift[1]}, InputPoint(), 0);
            in.followScrolled = 1;
        }
    }
    const InputPoint origin = in.panOrigin;
    in.currentPoint.x -= origin.x;
    in.currentPoint.y -= origin.y;
    in.previousPoint.x -= origin.x;
    in.previousPoint.y -= origin.y;
    if (gCurrentMode.onMouseMove) gCurrentMode.onMouseMove(this);
    in.currentPoint.x += origin.x;
    in.currentPoint.y += origin.y;
    in.previousPoint.x += origin.x;
    in.previousPoint.y += origin.y;
}

void CZIVViewWidget::OnMouseWheel(int delta) {
    ViewInput& in = gViewInput;
    if (in.leftDown || in.rightDown || in.navTracking) return;
    const InputPoint step{0, delta / 4}, none{0, 0};
    if (kind == kView3D)
        Walk(step, none);
    else
        Zoom(step, none);
}

// --- Cursor, capture and tracked drags.

void CZIVViewWidget::HideCursor() {
    if (gViewInput.nudgeActive || savedCursor) return;
    plat::ShowCursor(false);
    savedCursor = &gHiddenCursorMark;
}

void CZIVViewWidget::RestoreCursor(int toDragPoint) {
    if (gViewInput.nudgeActive) return;
    if (toDragPoint) {
        InputPoint p = gViewInput.currentPoint;
        if (cursorWrap) {
            p.x += wrapOffset.x - gViewInput.panOrigin.x;
            p.y += wrapOffset.y - gViewInput.panOrigin.y;
        }
        p.x = Clamp(p.x, 0, clientWidth > 0 ? clientWidth - 1 : 0);
        p.y = Clamp(p.y, 0, clientHeight > 0 ? clientHeight - 1 : 0);
        const InputPoint screen = ClientToScreen(p);
        plat::SetCursorPos(screen.x, screen.y);
    } else {
        plat::SetCursorPos(pressCursor.x, pressCursor.y);
    }
    if (savedCursor) {
        plat::ShowCursor(true);
        savedCursor = nullptr;
    }
}

void CZIVViewWidget::PlaceCursorAt(const CVec3& point) {
    if (gViewInput.nudgeActive) return;
    int x = 0, y = 0, on = 0;
    WithRenderer([&](IViewRenderer& r) { on = r.Project(point, &x, &y); });
    if (on) {
        const InputPoint p{Clamp(x, 0, clientWidth > 0 ? clientWidth - 1 : 0),
                           Clamp(y, 0, clientHeight > 0 ? clientHeight - 1 : 0)};
        pressCursor = ClientToScreen(p);
    }
    RestoreCursor(0);
}

void CZIVViewWidget::TrackDrag(int on) {
    ViewInput& in = gViewInput;
    if (in.nudgeActive) return;
    if (on && !in.navTracking) {
        plat::ReleaseCapture();
        in.navTracking = 1;
        in.captureView = this;
        in.currentPoint = in.previousPoint = in.pressPoint = InputPoint();
        in.panOrigin = InputPoint();
        plat::SetCapture(this);
        EnableCursorWrap();
        HideCursor();
    } else if (!on && in.navTracking) {
        in.navTracking = 0;
        plat::ReleaseCapture();
        cursorWrap = 0;
        RestoreCursor(0);
        in.captureView = nullptr;
    }
}

void CZIVViewWidget::CaptureMouse(int on, int cursorId) {
    ViewInput& in = gViewInput;
    if (in.nudgeActive) return;
    if (!on) {
        plat::ReleaseCapture();
        in.captureView = nullptr;
        SetDragCursor(kCursorArrow);
        return;
    }
    if (in.navTracking && in.captureView) in.captureView->TrackDrag(0);
    plat::ReleaseCapture();
    in.captureView = this;
    plat::SetCapture(this);
    if (cursorId) SetDragCursor(cursorId);
}

void CZIVViewWidget::SetDragCursor(int cursorId) {
    setCursor(cursorId == kCursorCopy ? Qt::DragCopyCursor : Qt::ArrowCursor);
}

// --- The context menu.

void CZIVViewWidget::ShowContextMenu() {
    if (!theDocument || !gLevelState.root) return;
    int properties = 0;
    WithRenderer([&](IViewRenderer& r) { properties = r.Properties(1); });
    const InputPoint at = ClientToScreen(gViewInput.currentPoint);
    TrackViewContextMenu(at.x, at.y + 1, properties != 0);
}

// --- The rubber band.

void CZIVViewWidget::DrawRubberBand(int show) {
    if (show) {
        const ViewInput& in = gViewInput;
        const int ax = in.pressPoint.x - in.panOrigin.x, ay = in.pressPoint.y - in.panOrigin.y;
        const int bx = in.currentPoint.x, by = in.currentPoint.y;
        rubberBand[0] = ax < bx ? ax : bx;
        rubberBand[1] = ay < by ? ay : by;
        rubberBand[2] = ax < bx ? bx : ax;
        rubberBand[3] = ay < by ? by : ay;
    }
    rubberShown = show ? 1 : 0;
    update();
}

void CZIVViewWidget::PaintOverlay(QPainter& painter) {
    if (!rubberShown) return;
    const QRect band(QPoint(rubberBand[0], rubberBand[1]), QPoint(rubberBand[2], rubberBand[3]));
    plat::SurfaceWidget::DrawInvertedFrame(painter, band);
}

// --- The keyboard nudge.

void CZIVViewWidget::KeyNudge(unsigned message, int direction) {
    ViewInput& in = gViewInput;
    if (message != kNudgeBegin && message != kNudgeStep) {
        // The end always ends a nudge that runs, whatever became of the object.
        if (!in.nudgeActive) return;
        OnLButtonUp(kNudgeKeyState, in.nudgePoint, in.nudgePoint);
        in.nudgeActive = 0;
        in.nudgeObject = nullptr;
        return;
    }
    if (!theDocument) return;
    const int32_t command = gCurrentMode.command;
    if (command != kCommandMove && command != kCommandRotate && command != kCommandScale) return;
    if (message == kNudgeStep) {
        if (!in.nudgeActive) return;
        switch (direction) {
            case 1:
                in.nudgePoint.x -= in.nudgeStep;
                break;
            case 2:
                in.nudgePoint.x += in.nudgeStep;
                break;
            case 3:
                in.nudgePoint.y -= in.nudgeStep;
                break;
            case 4:
                in.nudgePoint.y += in.nudgeStep;
                break;
            default:
                return;
        }
        OnMouseMove(kNudgeKeyState, in.nudgePoint);
        return;
    }
    if (in.nudgeActive) return;
    CLevelObj* object = gLevelState.multipleSelection && !gSelection.members.empty()
                            ? gSelection.members.front()
                            : gLevelState.currentObject;
    if (!object || !renderer) return;
    CVec3 position;
    object->GetWorldPosition(position);
    int sx = 0, sy = 0, on = 0;
    WithRenderer([&](IViewRenderer& r) { on = r.Project(position, &sx, &sy); });
    if (!on) return;
    int step = 0;
    const CEditorPrefs& e = gSettings.editor;
    if (command == kCommandRotate) {
        if (e.rotateSnap > 0.0f) step = int(std::trunc(e.rotateSnap + 0.5f));
    } else {
        // As many pixels as the smallest move the snapping makes (or one
        // world unit), measured on screen.
        const bool snap = e.snapping && e.snapSize > 0;
        const float unit = snap ? float(e.snapSize) : 1.0f;
        const int tries = snap ? 8 : 18;
        CVec3 moved = position;
        for (int i = 0; i < tries && step <= 0; ++i) {
            moved.Add(CVec3(unit, unit, unit));
            int x = sx, y = sy;
            WithRenderer([&](IViewRenderer& r) { r.Project(moved, &x, &y); });
            step = x - sx;
        }
    }
    if (step <= 0) step = 1;
    in.nudgeObject = object;
    in.nudgePoint = InputPoint{sx, sy};
    in.nudgeStep = step;
    in.nudgeActive = 1;
    OnLButtonDown(kNudgeKeyState, in.nudgePoint, in.nudgePoint);
}
