// Key names as menus, the Key page and shortcut files show them: modifiers
// in the order Alt, Shift, Ctrl; function keys by number; the named keys of
// the table; anything else by the character of its low byte.

#include "editor/document/commands/key_names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    int32_t key;
    const char* name;
};

const NameCase kNames[] = {
    {'S', "S"},
    {'7', "7"},
    {0x30053, "Shift+Ctrl+S"},
    {0x70041, "Alt+Shift+Ctrl+A"},
    {0x40000 | 112, "Alt+F1"},
    {135, "F24"},
    {0x20000 | 116, "Shift+F5"},
    {8, "Backspace"},
    {13, "Return"},
    {27, "Escape"},
    {32, "Space"},
    {33, "Page Up"},
    {40, "Down Arrow"},
    {46, "Delete"},
    {96, "Numpad 0"},
    {105, "Numpad 9"},
    {106, "Numpad *"},
    {108, "Separator"},
    {0x10000 | 109, "Ctrl+Numpad -"},
    {111, "Numpad /"},
    {144, "Numlock"},
    {145, "Scroll Lock"},
    {186, ";"},
    {187, "="},
    {192, "`"},
    {220, "\\"},
    {222, "'"},
    // A virtual key above 255 is named by its low byte.
    {0x141, "A"},
};

}  // namespace

TEST(KeyNames, EveryKindOfKeyIsNamed) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        std::string out = "left over";
        EXPECT_EQ(GetKeyName(out, c.key), 1);
        EXPECT_EQ(out, c.name);
        FormatShortcut(c.key, out);
        EXPECT_EQ(out, std::string(" <") + c.name + ">");
    }
}

TEST(KeyNames, NoKeyHasNoName) {
    std::string out = "left over";
    EXPECT_EQ(GetKeyName(out, 0), 0);
    EXPECT_EQ(out, "");
    out = "left over";
    FormatShortcut(0, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ShortcutText(0x10000 | 'Z'), " <Ctrl+Z>");
    EXPECT_EQ(KeyName(0x20000 | 116), "Shift+F5");
}
