/*
 * Turns classic mouse message numbers into Qt mouse and wheel events posted to a widget's queue,
 * so they arrive only when the event loop runs. One file-wide bit set records which buttons the
 * posted presses and releases leave held. Every event carries that set as its held buttons, and
 * ResetPostedMouseButtons clears it between tests. The client point (x, y) becomes the event's
 * local position, and the widget maps it to the global position.
 */
#include "platform/ui/mouse_messages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include "platform/ui/virtual_keys.h"

namespace plat {

namespace {

// The MK_LBUTTON, MK_RBUTTON and MK_MBUTTON bits left by posted messages, shared across every
// widget posted to.
unsigned gHeld = 0;

Qt::MouseButtons HeldButtons() {
    Qt::MouseButtons buttons;
    if (gHeld & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (gHeld & MK_RBUTTON) buttons |= Qt::RightButton;
    if (gHeld & MK_MBUTTON) buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers Modifiers(unsigned modifiers) {
    Qt::KeyboardModifiers mods;
    if (modifiers & kModShift) mods |= Qt::ShiftModifier;
    if (modifiers & kModCtrl) mods |= Qt::ControlModifier;
    if (modifiers & kModAlt) mods |= Qt::AltModifier;
    return mods;
}

// bit is 0 for a move, which leaves the held set alone; down says whether bit is set or cleared.
struct ButtonMessage {
    QEvent::Type type;
    Qt::MouseButton button;
    unsigned bit;
    bool down;
};

// A double-click counts as down, so it sets the button bit like a press. An unknown message
// returns false and leaves gHeld unchanged. WM_MOUSEWHEEL is not decoded here; the caller handles
// it first.
bool Decode(unsigned message, ButtonMessage& out) {
    switch (message) {
        case WM_MOUSEMOVE:
            out = {QEvent::MouseMove, Qt::NoButton, 0, false};
            return true;
        case WM_LBUTTONDOWN:
            out = {QEvent::MouseButtonPress, Qt::LeftButton, MK_LBUTTON, true};
            return true;
        case WM_LBUTTONUP:
            out = {QEvent::MouseButtonRelease, Qt::LeftButton, MK_LBUTTON, false};
            return true;
        case WM_LBUTTONDBLCLK:
            out = {QEvent::MouseButtonDblClick, Qt::LeftButton, MK_LBUTTON, true};
            return true;
        case WM_RBUTTONDOWN:
            out = {QEvent::MouseButtonPress, Qt::RightButton, MK_RBUTTON, true};
            return true;
        case WM_RBUTTONUP:
            out = {QEvent::MouseButtonRelease, Qt::RightButton, MK_RBUTTON, false};
            return true;
        case WM_RBUTTONDBLCLK:
            out = {QEvent::MouseButtonDblClick, Qt::RightButton, MK_RBUTTON, true};
            return true;
        case WM_MBUTTONDOWN:
            out = {QEvent::MouseButtonPress, Qt::MiddleButton, MK_MBUTTON, true};
            return true;
        case WM_MBUTTONUP:
            out = {QEvent::MouseButtonRelease, Qt::MiddleButton, MK_MBUTTON, false};
            return true;
        default:
            return false;
    }
}

}  // namespace

bool PostMouseMessage(QWidget* widget, unsigned message, int x, int y, unsigned modifiers, int wheelDelta) {
    if (!widget) return false;
    const QPointF local(x, y);
    const QPointF global(widget->mapToGlobal(QPoint(x, y)));
    // The wheel turn goes into the vertical angle delta with no pixel delta, and it never changes
    // the held buttons.
    if (message == WM_MOUSEWHEEL) {
        auto* event = new QWheelEvent(local, global, QPoint(), QPoint(0, wheelDelta), HeldButtons(),
                                      Modifiers(modifiers), Qt::NoScrollPhase, false);
        QCoreApplication::postEvent(widget, event);
        return true;
    }
    ButtonMessage decoded{};
    if (!Decode(message, decoded)) return false;
    // The held set is updated before the event is built, so a press includes its own button and a
    // release excludes it: with gHeld 0x1, WM_RBUTTONDOWN gives 0x3 (Left|Right); a following
    // WM_LBUTTONUP gives 0x2.
    if (decoded.bit) gHeld = decoded.down ? (gHeld | decoded.bit) : (gHeld & ~decoded.bit);
    auto* event = new QMouseEvent(decoded.type, local, local, global, decoded.button, HeldButtons(),
                                  Modifiers(modifiers));
    QCoreApplication::postEvent(widget, event);
    return true;
}

unsigned PostedMouseButtons() {
    return gHeld;
}

void ResetPostedMouseButtons() {
    gHeld = 0;
}

}  // namespace plat
