#pragma once
// Mouse messages with their classic numbers, posted to a widget as the
// window system would deliver them: the message goes into the event queue
// as a Qt mouse event and reaches the widget when the loop runs, through the
// application's event filters (so the key states follow the buttons and the
// modifiers). Scripts and tests drive views with them. Qt-free on its face.
#include <cstdint>

class QWidget;

namespace plat {

enum : unsigned {
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
};

// Key-state bits of a mouse message's wParam.
enum : unsigned {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// Posts the mouse message to the widget at the client point (x, y), which
// may lie outside the widget (a captured drag). modifiers are the
// KeyModifier bits (virtual_keys.h) held with it. The buttons the message
// leaves held are remembered for the next messages; wheelDelta is the
// wheel's turn for WM_MOUSEWHEEL (120 a notch, positive away from the user).
// False for an unknown message or no widget.
bool PostMouseMessage(QWidget* widget, unsigned message, int x, int y, unsigned modifiers = 0,
                      int wheelDelta = 0);

// The buttons held as the posted messages left them: MK_LBUTTON,
// MK_RBUTTON and MK_MBUTTON bits.
unsigned PostedMouseButtons();
// Forgets the held buttons (tests).
void ResetPostedMouseButtons();

}  // namespace plat
