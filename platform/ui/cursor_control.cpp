/*
 * Holds the cursor's display count, hourglass depth, last known position and mouse capture in one
 * process-wide state that every function reads and changes. The hidden cursor and the hourglass
 * share one entry on Qt's override-cursor stack, which ApplyOverride pushes, changes or pops after
 * each change of count or depth. On the offscreen platform the position is only stored, and
 * capture is recorded without a grab. ResetCursorState returns all of it to the start.
 */
#include "platform/ui/cursor_control.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace plat {

namespace {

struct CursorState {
    int displayCount = 0;
    int waitDepth = 0;
    int x = 0, y = 0;
    QPointer<QWidget> capture;
    bool grabbed = false;
    // The shape this code put on top of Qt's override stack, if any.
    bool overrideSet = false;
    Qt::CursorShape overrideShape = Qt::ArrowCursor;
    bool simulateWarp = false;
};

CursorState& State() {
    static CursorState state;
    return state;
}

bool Offscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// One override cursor stands for both the hidden cursor and the
// hourglass, so that the two never pop each other's entry.
void ApplyOverride() {
    CursorState& s = State();
    // Without an application object the flags stay as they were, so a later call still applies the
    // state.
    if (!QGuiApplication::instance()) return;
    const bool want = s.displayCount < 0 || s.waitDepth > 0;
    // Hiding wins over the hourglass: with the count at -1 while a job runs, the blank cursor is
    // shown.
    const Qt::CursorShape shape = s.displayCount < 0 ? Qt::BlankCursor : Qt::WaitCursor;
    if (want && !s.overrideSet) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    } else if (want && s.overrideShape != shape) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else if (!want && s.overrideSet) {
        QGuiApplication::restoreOverrideCursor();
    }
    s.overrideSet = want;
    s.overrideShape = shape;
}

void Ungrab() {
    CursorState& s = State();
    // The QPointer turns null when the window is destroyed, so a deleted window is never told to
    // release.
    if (s.grabbed && s.capture) s.capture->releaseMouse();
    s.grabbed = false;
}

}  // namespace

int ShowCursor(bool show) {
    CursorState& s = State();
    s.displayCount += show ? 1 : -1;
    ApplyOverride();
    return s.displayCount;
}

bool IsCursorHidden() {
    return State().displayCount < 0;
}

void SetCursorPos(int x, int y) {
    CursorState& s = State();
    s.x = x;
    s.y = y;
    if (!Offscreen() && QGuiApplication::instance()) QCursor::setPos(x, y);
}

void GetCursorPos(int* x, int* y) {
    CursorState& s = State();
    if (!Offscreen() && QGuiApplication::instance()) {
        const QPoint at = QCursor::pos();
        s.x = at.x();
        s.y = at.y();
    }
    if (x) *x = s.x;
    if (y) *y = s.y;
}

bool CanWarpCursor() {
    if (State().simulateWarp) return true;
    if (!QGuiApplication::instance()) return false;
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("xcb") || name == QLatin1String("windows") || name == QLatin1String("cocoa");
}

void SimulateCursorWarp(bool on) {
    State().simulateWarp = on;
}

QWidget* SetCapture(QWidget* window) {
    CursorState& s = State();
    QWidget* previous = s.capture;
    // Capturing for the window that already holds the capture does nothing, so its grab is not
    // dropped and taken again.
    if (previous == window) return previous;
    Ungrab();
    s.capture = window;
    // Grabbing needs a visible window; offscreen there is no pointer to grab.
    if (window && !Offscreen() && window->isVisible()) {
        window->grabMouse();
        s.grabbed = true;
    }
    return previous;
}

void ReleaseCapture() {
    Ungrab();
    State().capture = nullptr;
}

QWidget* GetCapture() {
    return State().capture;
}

void CancelMouseCapture() {
    ReleaseCapture();
    if (!QGuiApplication::instance()) return;
    // Also releases a grab that SetCapture did not make, such as a control's own.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void BeginWaitCursor() {
    ++State().waitDepth;
    ApplyOverride();
}

void EndWaitCursor() {
    CursorState& s = State();
    // Extra EndWaitCursor calls never push the depth below zero.
    if (s.waitDepth > 0) --s.waitDepth;
    ApplyOverride();
}

bool IsWaitCursorShown() {
    return State().waitDepth > 0;
}

void ResetCursorState() {
    ReleaseCapture();
    CursorState& s = State();
    s.displayCount = 0;
    s.waitDepth = 0;
    s.simulateWarp = false;
    ApplyOverride();
}

}  // namespace plat
