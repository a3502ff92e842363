// Keys typed in a widget reach the shortcut filter with the modifiers the
// key router saw: Ctrl+Shift+F5 is 0x30074, named "Shift+Ctrl+F5"; the
// numeric pad gives 0x60 to 0x6F.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/commands/key_names.h"
#include "editor/ui/views/view_services.h"
#include "platform/ui/key_router.h"

namespace {

// Sends real Qt key events into one plain widget and through the key router to KeyMessageFilter,
// without starting the application, so the codes seen are those the router builds from the event
// and its modifiers.
class KeyCodesTest : public testing::Test {
protected:
    void SetUp() override {
        // The router is installed before any handler is registered; then the stored key states are
        // cleared, so modifiers still held from an earlier test don't add bits to this one's
        // codes.
        plat::InstallKeyRouter();
        plat::ClearKeyStates();
        InstallViewServices();
        ResetKeyDispatchForTests();
        InstallKeyHook();
        // The default handler forwards each message to the filter with a null window and returns
        // false in every case. Each test replaces it with one that also records the code.
        plat::SetPreTranslateHandler(&widget, [](const plat::KeyMessage& m) {
            KeyMessageFilter(nullptr, m.message, m.wParam, m.lParam);
            return false;
        });
    }
    void TearDown() override {
        // The hooks InstallKeyHook put in place are dropped by assigning a default-constructed
        // set, so later tests start without them.
        KeyDispatchHooks = KeyDispatchHookSet();
        ResetKeyDispatchForTests();
        plat::ClearKeyStates();
    }
    void Type(int qtKey, Qt::KeyboardModifiers modifiers) {
        // sendEvent delivers synchronously, so by the time Type returns the handler has run for
        // both the press and the release.
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
        QApplication::sendEvent(&widget, &release);
    }
    QWidget widget;
};

TEST_F(KeyCodesTest, ModifiersComeFromTheKeyRouter) {
    int32_t pressed = 0;
    plat::SetPreTranslateHandler(&widget, [&](const plat::KeyMessage& m) {
        KeyMessageFilter(nullptr, m.message, m.wParam, m.lParam);
        // Only the key-down is recorded. The value is read from gKeyState just after the filter
        // has handled that message.
        if (m.message == kWmKeyDown) pressed = gKeyState.keyCode;
        return false;
    });
    Type(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    // With Ctrl and Shift, F5 gives 0x30074: the modifier bits sit above the key's own 0x74.
    EXPECT_EQ(pressed, 0x30074);
    EXPECT_EQ(KeyName(pressed), "Shift+Ctrl+F5");
    // F5 alone must give plain 0x74, which shows that the modifier bits of the previous press did
    // not stay set in the router.
    Type(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(pressed, 0x74);
}

TEST_F(KeyCodesTest, TheNumericPadGivesItsOwnCodes) {
    int32_t pressed = 0;
    plat::SetPreTranslateHandler(&widget, [&](const plat::KeyMessage& m) {
        KeyMessageFilter(nullptr, m.message, m.wParam, m.lParam);
        if (m.message == kWmKeyDown) pressed = gKeyState.keyCode;
        return false;
    });
    const std::pair<int, int32_t> keys[] = {
        {Qt::Key_0, 0x60},     {Qt::Key_1, 0x61},      {Qt::Key_2, 0x62},        {Qt::Key_3, 0x63},
        {Qt::Key_4, 0x64},     {Qt::Key_5, 0x65},      {Qt::Key_6, 0x66},        {Qt::Key_7, 0x67},
        {Qt::Key_8, 0x68},     {Qt::Key_9, 0x69},      {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},
        {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E}, {Qt::Key_Slash, 0x6F},
    };
    for (const auto& [qtKey, code] : keys) {
        // Reset on each round, so a key that produces no key-down fails with 0 instead of
        // repeating the previous code.
        pressed = 0;
        // With KeypadModifier the digits run 0x60 to 0x69, followed by the pad's operator keys; no
        // key in this list gives 0x6C.
        Type(qtKey, Qt::KeypadModifier);
        EXPECT_EQ(pressed, code) << qtKey;
    }
    // The name comes from the code alone: 0x6D, as produced by the pad's minus key above, is named
    // "Numpad -".
    EXPECT_EQ(KeyName(0x6D), "Numpad -");
}

}  // namespace
