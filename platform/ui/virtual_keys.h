#pragma once
// Keys as the editor's files and tables know them: shortcut files and the settings file store
// virtual-key codes with modifier bits, and key handlers take key messages with the classic
// numbers and parameter bits. This header is free of Qt so that the document layer can use it;
// only MakeKeyMessage(const QKeyEvent&) needs Qt, at its call site.
#include <cstdint>

class QKeyEvent;

namespace plat {

// Virtual-key codes.
enum : int {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_CANCEL = 0x03,  // Ctrl+Break
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,  // Alt
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,  // Caps Lock
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,  // Page Up
    VK_NEXT = 0x22,   // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C,  // Print Screen
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    // '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,  // the menu key
    VK_SLEEP = 0x5F,
    VK_NUMPAD0 = 0x60,
    VK_NUMPAD9 = 0x69,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    VK_F5 = 0x74,
    VK_F6 = 0x75,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
    VK_F9 = 0x78,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
    VK_F13 = 0x7C,
    VK_F14 = 0x7D,
    VK_F15 = 0x7E,
    VK_F16 = 0x7F,
    VK_F17 = 0x80,
    VK_F18 = 0x81,
    VK_F19 = 0x82,
    VK_F20 = 0x83,
    VK_F21 = 0x84,
    VK_F22 = 0x85,
    VK_F23 = 0x86,
    VK_F24 = 0x87,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    // The browser, volume, media and launch keys of multimedia keyboards.
    VK_BROWSER_BACK = 0xA6,
    VK_BROWSER_FORWARD = 0xA7,
    VK_BROWSER_REFRESH = 0xA8,
    VK_BROWSER_STOP = 0xA9,
    VK_BROWSER_SEARCH = 0xAA,
    VK_BROWSER_FAVORITES = 0xAB,
    VK_BROWSER_HOME = 0xAC,
    VK_VOLUME_MUTE = 0xAD,
    VK_VOLUME_DOWN = 0xAE,
    VK_VOLUME_UP = 0xAF,
    VK_MEDIA_NEXT_TRACK = 0xB0,
    VK_MEDIA_PREV_TRACK = 0xB1,
    VK_MEDIA_STOP = 0xB2,
    VK_MEDIA_PLAY_PAUSE = 0xB3,
    VK_LAUNCH_MAIL = 0xB4,
    VK_LAUNCH_MEDIA_SELECT = 0xB5,
    VK_LAUNCH_APP1 = 0xB6,
    VK_LAUNCH_APP2 = 0xB7,
    VK_OEM_1 = 0xBA,       // ;
    VK_OEM_PLUS = 0xBB,    // =
    VK_OEM_COMMA = 0xBC,   // ,
    VK_OEM_MINUS = 0xBD,   // -
    VK_OEM_PERIOD = 0xBE,  // .
    VK_OEM_2 = 0xBF,       // /
    VK_OEM_3 = 0xC0,       // `
    VK_OEM_4 = 0xDB,       // [
    VK_OEM_5 = 0xDC,       // backslash
    VK_OEM_6 = 0xDD,       // ]
    VK_OEM_7 = 0xDE,       // '
};

// Key message numbers.
enum : unsigned {
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_KEYLAST = 0x0108,
};

// Modifier keys held with a key (our own bits, used by SendKey and MakeKeyMessage).
enum KeyModifier : unsigned {
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
};

// A key message: WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held; wParam is the
// virtual key. lParam as the classic keyboard gave it, sign-extended from 32 bits: repeat count 1
// (bits 0-15), bit 24 for the extended keys (arrows and the navigation block off the numeric pad,
// numeric-pad Enter and divide), bit 29 while Alt is held, bit 30 when the key was already down (an
// auto-repeat, and every release), bit 31 for a release. message 0 means "no key message".
struct KeyMessage {
    unsigned message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool valid() const { return message != 0; }
};

// Bits of KeyMessage::lParam.
constexpr intptr_t kKeyExtendedBit = 0x01000000;
constexpr intptr_t kKeyAltBit = 0x20000000;
constexpr intptr_t kKeyRepeatBit = 0x40000000;  // previous key state: down
// Bit 31 of the 32-bit parameter; the value is sign-extended.
constexpr intptr_t kKeyReleaseBit = -static_cast<intptr_t>(0x80000000LL);

// The virtual key of a Qt key code (Qt::Key) and whether the key lies on the numeric pad
// (Qt::KeypadModifier). Shifted symbols of the usual US layout give their key's code ('!' gives
// '1', '+' off the pad gives VK_OEM_PLUS). 0 for keys without a code.
int VirtualKeyFromQtKey(int qtKey, bool keypad);

// The Qt key code that produces a virtual key (the unshifted one), and whether it is a numeric-pad
// key. False for codes that no key produces.
bool QtKeyFromVirtualKey(int virtualKey, int* qtKey, bool* keypad);

// Every virtual key the table knows, ascending.
const int* KnownVirtualKeys(int* count);

// Builds a key message for a key going down (first press or auto-repeat) or up.
KeyMessage MakeKeyMessage(int virtualKey, bool down, bool autoRepeat, unsigned modifiers);

// The key message of a Qt key event (press or release). No message for keys without a code, for
// other events, and for the release half of an auto-repeat (some window systems send a release
// before every repeated press; the classic keyboard sends only repeated presses).
KeyMessage MakeKeyMessage(const QKeyEvent& event);

}  // namespace plat
