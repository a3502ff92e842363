/*
 * Maps between Qt key codes and virtual-key codes and builds classic key messages. Letters,
 * digits, pad digits and function keys are converted by arithmetic. Other keys go through
 * kNamedKeys, which is searched in order both ways, so row order decides which of several matching
 * rows wins. MakeKeyMessage(const QKeyEvent&) chains the steps: VirtualKeyFromQtKey gives the
 * code, the other MakeKeyMessage builds the message, and the extended-key bit is then corrected
 * for pad keys.
 */
#include "platform/ui/virtual_keys.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>

namespace plat {

namespace {

// One row per key: its Qt code, whether it lies on the numeric pad, its virtual key. Rows are
// searched in order both ways, so the row that gives a key's unshifted Qt code comes first.
struct KeyRow {
    int qtKey;
    // True for a row that matches only keys reported with Qt::KeypadModifier; one Qt code may have
    // a row on the pad and one off it, as Key_Plus does (VK_ADD, VK_OEM_PLUS).
    bool keypad;
    int vk;
};

constexpr KeyRow kNamedKeys[] = {
    {Qt::Key_Cancel, false, VK_CANCEL},
    {Qt::Key_Backspace, false, VK_BACK},
    {Qt::Key_Tab, false, VK_TAB},
    {Qt::Key_Backtab, false, VK_TAB},
    {Qt::Key_Clear, true, VK_CLEAR},
    {Qt::Key_Clear, false, VK_CLEAR},
    {Qt::Key_Return, false, VK_RETURN},
    {Qt::Key_Enter, true, VK_RETURN},
    {Qt::Key_Enter, false, VK_RETURN},
    {Qt::Key_Shift, false, VK_SHIFT},
    {Qt::Key_Control, false, VK_CONTROL},
    {Qt::Key_Alt, false, VK_MENU},
    {Qt::Key_Pause, false, VK_PAUSE},
    {Qt::Key_CapsLock, false, VK_CAPITAL},
    {Qt::Key_Escape, false, VK_ESCAPE},
    {Qt::Key_Space, false, VK_SPACE},
    {Qt::Key_PageUp, false, VK_PRIOR},
    {Qt::Key_PageDown, false, VK_NEXT},
    {Qt::Key_End, false, VK_END},
    {Qt::Key_Home, false, VK_HOME},
    {Qt::Key_Left, false, VK_LEFT},
    {Qt::Key_Up, false, VK_UP},
    {Qt::Key_Right, false, VK_RIGHT},
    {Qt::Key_Down, false, VK_DOWN},
    {Qt::Key_Print, false, VK_SNAPSHOT},
    {Qt::Key_Insert, false, VK_INSERT},
    {Qt::Key_Delete, false, VK_DELETE},
    {Qt::Key_Help, false, VK_HELP},
    // X11 tells the two Windows keys apart; other systems report either as Meta.
    {Qt::Key_Super_L, false, VK_LWIN},
    {Qt::Key_Meta, false, VK_LWIN},
    {Qt::Key_Super_R, false, VK_RWIN},
    {Qt::Key_Menu, false, VK_APPS},
    {Qt::Key_Sleep, false, VK_SLEEP},
    {Qt::Key_Asterisk, true, VK_MULTIPLY},
    {Qt::Key_Plus, true, VK_ADD},
    {Qt::Key_Minus, true, VK_SUBTRACT},
    {Qt::Key_Period, true, VK_DECIMAL},
    {Qt::Key_Comma, true, VK_DECIMAL},
    {Qt::Key_Slash, true, VK_DIVIDE},
    {Qt::Key_NumLock, false, VK_NUMLOCK},
    {Qt::Key_ScrollLock, false, VK_SCROLL},
    {Qt::Key_Back, false, VK_BROWSER_BACK},
    {Qt::Key_Forward, false, VK_BROWSER_FORWARD},
    {Qt::Key_Refresh, false, VK_BROWSER_REFRESH},
    {Qt::Key_Stop, false, VK_BROWSER_STOP},
    {Qt::Key_Search, false, VK_BROWSER_SEARCH},
    {Qt::Key_Favorites, false, VK_BROWSER_FAVORITES},
    {Qt::Key_HomePage, false, VK_BROWSER_HOME},
    {Qt::Key_VolumeMute, false, VK_VOLUME_MUTE},
    {Qt::Key_VolumeDown, false, VK_VOLUME_DOWN},
    {Qt::Key_VolumeUp, false, VK_VOLUME_UP},
    {Qt::Key_MediaNext, false, VK_MEDIA_NEXT_TRACK},
    {Qt::Key_MediaPrevious, false, VK_MEDIA_PREV_TRACK},
    {Qt::Key_MediaStop, false, VK_MEDIA_STOP},
    // One key plays and pauses; some systems name it after what it does now.
    {Qt::Key_MediaTogglePlayPause, false, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaPlay, false, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaPause, false, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_LaunchMail, false, VK_LAUNCH_MAIL},
    {Qt::Key_LaunchMedia, false, VK_LAUNCH_MEDIA_SELECT},
    {Qt::Key_Launch0, false, VK_LAUNCH_APP1},
    {Qt::Key_Launch1, false, VK_LAUNCH_APP2},
    // The punctuation keys, unshifted first, then the US layout's shifted symbols of the same key.
    {Qt::Key_Semicolon, false, VK_OEM_1},
    {Qt::Key_Equal, false, VK_OEM_PLUS},
    {Qt::Key_Comma, false, VK_OEM_COMMA},
    {Qt::Key_Minus, false, VK_OEM_MINUS},
    {Qt::Key_Period, false, VK_OEM_PERIOD},
    {Qt::Key_Slash, false, VK_OEM_2},
    {Qt::Key_QuoteLeft, false, VK_OEM_3},
    {Qt::Key_BracketLeft, false, VK_OEM_4},
    {Qt::Key_Backslash, false, VK_OEM_5},
    {Qt::Key_BracketRight, false, VK_OEM_6},
    {Qt::Key_Apostrophe, false, VK_OEM_7},
    {Qt::Key_Colon, false, VK_OEM_1},
    {Qt::Key_Plus, false, VK_OEM_PLUS},
    {Qt::Key_Less, false, VK_OEM_COMMA},
    {Qt::Key_Underscore, false, VK_OEM_MINUS},
    {Qt::Key_Greater, false, VK_OEM_PERIOD},
    {Qt::Key_Question, false, VK_OEM_2},
    {Qt::Key_AsciiTilde, false, VK_OEM_3},
    {Qt::Key_BraceLeft, false, VK_OEM_4},
    {Qt::Key_Bar, false, VK_OEM_5},
    {Qt::Key_BraceRight, false, VK_OEM_6},
    {Qt::Key_QuoteDbl, false, VK_OEM_7},
    // Shifted digits of the US layout.
    {Qt::Key_Exclam, false, '1'},
    {Qt::Key_At, false, '2'},
    {Qt::Key_NumberSign, false, '3'},
    {Qt::Key_Dollar, false, '4'},
    {Qt::Key_Percent, false, '5'},
    {Qt::Key_AsciiCircum, false, '6'},
    {Qt::Key_Ampersand, false, '7'},
    {Qt::Key_Asterisk, false, '8'},
    {Qt::Key_ParenLeft, false, '9'},
    {Qt::Key_ParenRight, false, '0'},
};

// The keypad's navigation keys with Num Lock off keep their own codes (Home, not numpad 7).
constexpr int kKeypadNavigation[] = {Qt::Key_Home,   Qt::Key_End,   Qt::Key_Left,   Qt::Key_Right,
                                     Qt::Key_Up,     Qt::Key_Down,  Qt::Key_PageUp, Qt::Key_PageDown,
                                     Qt::Key_Insert, Qt::Key_Delete};

// Keys whose classic messages carry the extended-key bit when they are not on the numeric pad.
bool IsExtendedKey(int vk) {
    // Pad Enter and the pad's navigation keys are corrected afterwards by MakeKeyMessage(const
    // QKeyEvent&), which alone knows whether the key lay on the pad.
    switch (vk) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_INSERT:
        case VK_DELETE:
        case VK_DIVIDE:
        case VK_NUMLOCK:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
        case VK_SLEEP:
        case VK_CANCEL:
            return true;
        default:
            // The range 0xA6 to 0xB7 takes in every browser, volume, media and launch key.
            return vk >= VK_BROWSER_BACK && vk <= VK_LAUNCH_APP2;
    }
}

std::array<int, 256> BuildKnownKeys(int* count) {
    std::array<bool, 256> seen{};
    // Codes made by arithmetic are marked here and the table then adds its own; a code in several
    // rows, such as VK_TAB, is still listed once because the scan below walks the 256 codes in
    // ascending order.
    for (int vk = '0'; vk <= '9'; ++vk) seen[vk] = true;
    for (int vk = 'A'; vk <= 'Z'; ++vk) seen[vk] = true;
    for (int vk = VK_NUMPAD0; vk <= VK_NUMPAD9; ++vk) seen[vk] = true;
    for (int vk = VK_F1; vk <= VK_F24; ++vk) seen[vk] = true;
    for (const KeyRow& row : kNamedKeys) seen[row.vk] = true;
    std::array<int, 256> keys{};
    int n = 0;
    for (int vk = 0; vk < 256; ++vk) {
        if (seen[vk]) keys[n++] = vk;
    }
    *count = n;
    return keys;
}

}  // namespace

int VirtualKeyFromQtKey(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes
    // A pad digit becomes VK_NUMPAD0 to VK_NUMPAD9: Key_7 with the pad flag gives 0x67.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return keypad ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
    // With Num Lock off, the pad's navigation keys report their own Qt codes; they are looked up
    // among the off-pad rows, so pad Home gives VK_HOME.
    if (keypad && std::find(std::begin(kKeypadNavigation), std::end(kKeypadNavigation), qtKey) !=
                      std::end(kKeypadNavigation))
        keypad = false;
    // The first pass also needs the pad flag to agree, so Key_Asterisk gives VK_MULTIPLY on the
    // pad and '8' off it.
    for (const KeyRow& row : kNamedKeys) {
        if (row.qtKey == qtKey && row.keypad == keypad) return row.vk;
    }
    // Keys reported on the pad that the table keeps off it (Enter, Clear) or the other way round.
    for (const KeyRow& row : kNamedKeys) {
        // Example: Key_Return with the pad flag has no pad row and falls back to VK_RETURN.
        if (row.qtKey == qtKey) return row.vk;
    }
    return 0;
}

bool QtKeyFromVirtualKey(int vk, int* qtKey, bool* keypad) {
    int key = 0;
    bool pad = false;
    // Digits and letters return before the table, so the shifted-digit rows serve only
    // VirtualKeyFromQtKey.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        key = vk;
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        key = Qt::Key_0 + (vk - VK_NUMPAD0);
        pad = true;
    } else if (vk >= VK_F1 && vk <= VK_F24) {
        key = Qt::Key_F1 + (vk - VK_F1);
    } else {
        // The first row with the code wins: VK_OEM_PLUS gives Key_Equal rather than Key_Plus, and
        // VK_CLEAR gives Key_Clear on the pad.
        for (const KeyRow& row : kNamedKeys) {
            if (row.vk == vk) {
                key = row.qtKey;
                pad = row.keypad;
                break;
            }
        }
    }
    // Codes without a row, such as VK_LBUTTON, leave key at 0 and return false without touching
    // the outputs.
    if (key == 0) return false;
    if (qtKey) *qtKey = key;
    if (keypad) *keypad = pad;
    return true;
}

const int* KnownVirtualKeys(int* count) {
    static int n = 0;
    // Built once, on the first call; its initialiser also sets n.
    static const std::array<int, 256> keys = BuildKnownKeys(&n);
    if (count) *count = n;
    return keys.data();
}

KeyMessage MakeKeyMessage(int virtualKey, bool down, bool autoRepeat, unsigned modifiers) {
    KeyMessage message;
    // Outside 1 to 255 the message stays 0, which valid() reports as no key message.
    if (virtualKey <= 0 || virtualKey > 0xFF) return message;
    // Alt itself counts as held, so pressing or releasing Alt alone gives the system messages.
    bool alt = (modifiers & kModAlt) != 0 || virtualKey == VK_MENU;
    message.message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    message.wParam = static_cast<uintptr_t>(virtualKey);
    uint32_t bits = 1;  // repeat count
    if (IsExtendedKey(virtualKey)) bits |= 0x01000000u;
    if (alt) bits |= 0x20000000u;
    // A release always reports the key as already down. Example: releasing Alt gives 0xE0000001,
    // which the int32_t cast makes negative, so lParam holds the sign-extended value.
    if (!down || autoRepeat) bits |= 0x40000000u;
    if (!down) bits |= 0x80000000u;
    message.lParam = static_cast<intptr_t>(static_cast<int32_t>(bits));
    return message;
}

KeyMessage MakeKeyMessage(const QKeyEvent& event) {
    bool down = event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride;
    if (!down && event.type() != QEvent::KeyRelease) return {};
    if (!down && event.isAutoRepeat()) return {};
    Qt::KeyboardModifiers mods = event.modifiers();
    // The pad flag comes from the event and is kept for the corrections below, even when
    // VirtualKeyFromQtKey treated a navigation key as off the pad.
    bool keypad = mods.testFlag(Qt::KeypadModifier);
    int vk = VirtualKeyFromQtKey(event.key(), keypad);
    if (vk == 0) return {};
    unsigned modifiers = 0;
    if (mods.testFlag(Qt::ShiftModifier)) modifiers |= kModShift;
    if (mods.testFlag(Qt::ControlModifier)) modifiers |= kModCtrl;
    if (mods.testFlag(Qt::AltModifier)) modifiers |= kModAlt;
    // Only Shift, Ctrl and Alt become modifier bits, and auto-repeat is passed on only for
    // presses.
    KeyMessage message = MakeKeyMessage(vk, down, down && event.isAutoRepeat(), modifiers);
    // Numeric-pad Enter is the extended Return; the pad's navigation keys are not extended.
    if (keypad && vk == VK_RETURN) message.lParam |= kKeyExtendedBit;
    // Example: pad Home with Num Lock off maps to VK_HOME, which IsExtendedKey marks, and loses
    // the bit here; pad divide and Num Lock keep theirs.
    if (keypad && vk != VK_RETURN && vk != VK_DIVIDE && vk != VK_NUMLOCK) message.lParam &= ~kKeyExtendedBit;
    return message;
}

}  // namespace plat
