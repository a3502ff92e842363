#pragma once
// Key routing in the manner of the classic message loop: before a key reaches the widget with the
// focus, the widgets from the focus up to its window may look at the key message and consume it
// (views hand keys to the editor's shortcut filter there), then the accelerator table of a window
// on that way is tried; only keys nobody took are delivered normally. Also keeps the key states
// that GetKeyState reports. Qt-free on its face: widgets are only named.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/virtual_keys.h"

class QWidget;

namespace plat {

// Installs the router as the application's event filter (once; later calls do nothing). Needs the
// application object.
void InstallKeyRouter();
// Removes it again (tests); registered handlers and tables stay registered.
void RemoveKeyRouter();

// Called with each key message whose way passes the widget; true consumes the message. An empty
// handler removes the widget's one. A widget's handler goes with the widget.
using PreTranslateHandler = std::function<bool(const KeyMessage&)>;
void SetPreTranslateHandler(QWidget* widget, PreTranslateHandler handler);

// Accelerator entries: flags of the classic table (FVIRTKEY and the modifiers that must be held,
// exactly), the virtual key, the command id sent.
enum : uint8_t { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct Accelerator {
    uint8_t flags = FVIRTKEY;
    uint16_t key = 0;
    uint16_t command = 0;
};
// The table of a window (normally a top-level one): a key going down (first press or repeat) with
// exactly the entry's modifiers sends the entry's command through send and is consumed. An empty
// table removes the window's one. The table goes with the widget.
void SetAcceleratorTable(QWidget* window, std::vector<Accelerator> table, std::function<void(unsigned)> send);

// The state of a virtual key as the router last saw it: bit 15 set (a negative value) while the
// key is down, bit 0 toggled by every press (Caps Lock and Num Lock light this way). Shift, Ctrl
// and Alt also follow the modifiers of every key and mouse event; the mouse buttons follow the
// mouse. Keys count as up again when the application loses the focus.
short GetKeyState(int virtualKey);
bool IsKeyDown(int virtualKey);
// Every key up and untoggled (tests).
void ClearKeyStates();

// Sends a synthesised key event to the widget, which goes through the router like a typed key: a
// press gets its shortcut check first and is not delivered when the widget went meanwhile.
// Letters, digits and the space bar carry their text.
void SendKey(QWidget* widget, int virtualKey, bool down, bool autoRepeat = false, unsigned modifiers = 0);

}  // namespace plat
