/*
 * Checks the mapping between Qt key codes and virtual key codes, and the key messages built from
 * them. KnownVirtualKeys gives the table of codes the mapping covers. QtKeyFromVirtualKey and
 * VirtualKeyFromQtKey must invert each other on that table, with a keypad flag telling pad keys
 * from main ones. MakeKeyMessage turns a code or a QKeyEvent into a message id, the code as wParam
 * and an lParam of state bits, and it marks keys it cannot map as invalid.
 */
#include "platform/ui/virtual_keys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <algorithm>

namespace {

TEST(VirtualKeys, EveryKnownCodeRoundTrips) {
    int count = 0;
    const int* keys = plat::KnownVirtualKeys(&count);
    // Only a lower bound, so adding codes to the table keeps the test passing.
    ASSERT_GT(count, 120);
    for (int i = 0; i < count; ++i) {
        int qtKey = 0;
        bool keypad = false;
        ASSERT_TRUE(plat::QtKeyFromVirtualKey(keys[i], &qtKey, &keypad)) << std::hex << keys[i];
        // The keypad flag is part of the round trip; without it, pad 7 and main 7 would come back
        // as the same code.
        EXPECT_EQ(plat::VirtualKeyFromQtKey(qtKey, keypad), keys[i]) << std::hex << keys[i];
    }
    // The codes the shortcut files use are all there.
    std::vector<int> expected;
    for (int vk = 'A'; vk <= 'Z'; ++vk) expected.push_back(vk);
    for (int vk = '0'; vk <= '9'; ++vk) expected.push_back(vk);
    for (int vk = 0x60; vk <= 0x6B; ++vk) expected.push_back(vk);
    // 0x6C is left out of the required codes, so the range is split around it.
    for (int vk = 0x6D; vk <= 0x87; ++vk) expected.push_back(vk);
    for (int vk :
         {0x08, 0x09, 0x0D, 0x10, 0x11, 0x12, 0x14, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
          0x28, 0x2D, 0x2E, 0x90, 0x91, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE})
        expected.push_back(vk);
    std::vector<int> known(keys, keys + count);
    for (int vk : expected)
        EXPECT_NE(std::find(known.begin(), known.end(), vk), known.end()) << std::hex << vk;
    // An unknown code fails, and null out-pointers are accepted in that case.
    EXPECT_FALSE(plat::QtKeyFromVirtualKey(0xFF, nullptr, nullptr));
}

TEST(VirtualKeys, QtKeysGiveTheirCodes) {
    struct Case {
        int qtKey;
        bool keypad;
        int vk;
    } cases[] = {
        {Qt::Key_A, false, 'A'},
        {Qt::Key_Z, false, 'Z'},
        {Qt::Key_7, false, '7'},
        {Qt::Key_7, true, plat::VK_NUMPAD0 + 7},
        {Qt::Key_F1, false, 0x70},
        {Qt::Key_F24, false, 0x87},
        {Qt::Key_Minus, true, 0x6D},
        {Qt::Key_Plus, true, 0x6B},
        {Qt::Key_Asterisk, true, 0x6A},
        {Qt::Key_Slash, true, 0x6F},
        {Qt::Key_Period, true, 0x6E},
        {Qt::Key_Minus, false, 0xBD},
        {Qt::Key_Plus, false, 0xBB},   // Shift and '='
        {Qt::Key_Exclam, false, '1'},  // Shift and '1'
        {Qt::Key_Asterisk, false, '8'},
        {Qt::Key_BraceLeft, false, 0xDB},
        {Qt::Key_QuoteDbl, false, 0xDE},
        {Qt::Key_Home, true, plat::VK_HOME},  // the pad without Num Lock
        {Qt::Key_PageDown, true, plat::VK_NEXT},
        {Qt::Key_Enter, true, plat::VK_RETURN},
        {Qt::Key_Backtab, false, plat::VK_TAB},
        {Qt::Key_Alt, false, plat::VK_MENU},
        {Qt::Key_Meta, false, plat::VK_LWIN},  // either Windows key where they are not told apart
        {Qt::Key_Super_R, false, plat::VK_RWIN},
        {Qt::Key_MediaPlay, false, plat::VK_MEDIA_PLAY_PAUSE},
        {Qt::Key_Eacute, false, 0},
        {Qt::Key_unknown, false, 0},
    };
    // A shifted symbol gives the code of the key it sits on: Plus off the pad gives the same code
    // as '='. The keypad flag splits pad keys from main ones, and pad navigation keys keep their
    // navigation codes. A key with no code gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(plat::VirtualKeyFromQtKey(c.qtKey, c.keypad), c.vk) << std::hex << c.qtKey;
}

TEST(VirtualKeys, MessageParameters) {
    struct Case {
        int vk;
        bool down;
        bool repeat;
        unsigned mods;
        unsigned message;
        uint32_t lParam;
    } cases[] = {
        {'A', true, false, 0, plat::WM_KEYDOWN, 0x00000001},
        {'A', true, true, 0, plat::WM_KEYDOWN, 0x40000001},
        {'A', false, false, 0, plat::WM_KEYUP, 0xC0000001},
        {'A', true, false, plat::kModCtrl | plat::kModShift, plat::WM_KEYDOWN, 0x00000001},
        {'G', true, false, plat::kModAlt, plat::WM_SYSKEYDOWN, 0x20000001},
        {'G', false, false, plat::kModAlt, plat::WM_SYSKEYUP, 0xE0000001},
        {plat::VK_MENU, true, false, 0, plat::WM_SYSKEYDOWN, 0x20000001},
        {plat::VK_MENU, false, false, 0, plat::WM_SYSKEYUP, 0xE0000001},
        {plat::VK_UP, true, false, 0, plat::WM_KEYDOWN, 0x01000001},
        {plat::VK_DELETE, false, false, 0, plat::WM_KEYUP, 0xC1000001},
        {plat::VK_NUMPAD0 + 8, true, true, 0, plat::WM_KEYDOWN, 0x40000001},
    };
    // Every lParam has a count of 1 in its low bits, and a release adds the repeat and release
    // bits. Alt held, or the Alt key itself, gives the SYS messages and 0x20000000, while Ctrl and
    // Shift change nothing. The arrow and Delete keys add 0x01000000; pad 8 does not.
    for (const Case& c : cases) {
        plat::KeyMessage m = plat::MakeKeyMessage(c.vk, c.down, c.repeat, c.mods);
        EXPECT_EQ(m.message, c.message) << std::hex << c.vk;
        EXPECT_EQ(m.wParam, static_cast<uintptr_t>(c.vk));
        // The expected 32-bit value is sign-extended, so 0xC0000001 is compared as a negative
        // number.
        EXPECT_EQ(m.lParam, static_cast<intptr_t>(static_cast<int32_t>(c.lParam))) << std::hex << c.vk;
        EXPECT_EQ((m.lParam & plat::kKeyRepeatBit) != 0, !c.down || c.repeat);
        EXPECT_EQ((m.lParam & plat::kKeyReleaseBit) != 0, !c.down);
        EXPECT_EQ(m.lParam < 0, !c.down);  // as the 32-bit parameter was
    }
    // 0 and 0x100 lie outside the codes and give no valid message.
    EXPECT_FALSE(plat::MakeKeyMessage(0, true, false, 0).valid());
    EXPECT_FALSE(plat::MakeKeyMessage(0x100, true, false, 0).valid());
}

TEST(VirtualKeys, MessagesOfQtEvents) {
    QKeyEvent padEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    plat::KeyMessage m = plat::MakeKeyMessage(padEnter);
    EXPECT_EQ(m.message, plat::WM_KEYDOWN);
    EXPECT_EQ(m.wParam, static_cast<uintptr_t>(plat::VK_RETURN));
    // Pad Enter maps to VK_RETURN and carries the extended bit.
    EXPECT_TRUE(m.lParam & plat::kKeyExtendedBit);

    QKeyEvent padHome(QEvent::KeyPress, Qt::Key_Home, Qt::KeypadModifier);
    m = plat::MakeKeyMessage(padHome);
    EXPECT_EQ(m.wParam, static_cast<uintptr_t>(plat::VK_HOME));
    // Pad Home, taken as a navigation key, does not carry the extended bit.
    EXPECT_FALSE(m.lParam & plat::kKeyExtendedBit);

    QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "", true);
    m = plat::MakeKeyMessage(ctrlZ);
    EXPECT_EQ(m.message, plat::WM_KEYDOWN);
    EXPECT_EQ(m.wParam, static_cast<uintptr_t>('Z'));
    // The last constructor argument marks autorepeat, which sets the repeat bit; Ctrl alone keeps
    // the plain key-down message.
    EXPECT_TRUE(m.lParam & plat::kKeyRepeatBit);

    QKeyEvent altRelease(QEvent::KeyRelease, Qt::Key_Z, Qt::AltModifier);
    m = plat::MakeKeyMessage(altRelease);
    // Alt turns a release into WM_SYSKEYUP.
    EXPECT_EQ(m.message, plat::WM_SYSKEYUP);

    // The release half of a window system's auto-repeat pair is no message; nor are unknown keys.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, "", true);
    EXPECT_FALSE(plat::MakeKeyMessage(repeatRelease).valid());
    QKeyEvent unknown(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier);
    EXPECT_FALSE(plat::MakeKeyMessage(unknown).valid());
}

}  // namespace
