/*
 * Turns key codes into display text. Modifier prefixes come first in the order Alt, Shift, Ctrl,
 * followed by an F-key number worked out by arithmetic, a name from the virtual-key table, or else
 * the character in the low byte. FormatShortcut wraps that name for menu text, and KeyName and
 * ShortcutText return the out-parameter forms as values.
 */
#include "editor/document/commands/key_names.h"

#include "editor/document/commands/shortcut_table.h"

namespace {

struct NamedKey {
    int vk;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {8, "Backspace"},   {9, "Tab"},        {13, "Return"},      {20, "CapsLock"},     {27, "Escape"},
    {32, "Space"},      {33, "Page Up"},   {34, "Page Down"},   {35, "End"},          {36, "Home"},
    {37, "Left Arrow"}, {38, "Up Arrow"},  {39, "Right Arrow"}, {40, "Down Arrow"},   {45, "Insert"},
    {46, "Delete"},     {96, "Numpad 0"},  {97, "Numpad 1"},    {98, "Numpad 2"},     {99, "Numpad 3"},
    {100, "Numpad 4"},  {101, "Numpad 5"}, {102, "Numpad 6"},   {103, "Numpad 7"},    {104, "Numpad 8"},
    {105, "Numpad 9"},  {106, "Numpad *"}, {107, "Numpad +"},   {108, "Separator"},   {109, "Numpad -"},
    {110, "Numpad ."},  {111, "Numpad /"}, {144, "Numlock"},    {145, "Scroll Lock"}, {186, ";"},
    {187, "="},         {188, ","},        {189, "-"},          {190, "."},           {191, "/"},
    {192, "`"},         {219, "["},        {220, "\\"},         {221, "]"},           {222, "'"},
};

}  // namespace

int GetKeyName(std::string& out, int32_t key) {
    out.clear();
    if (key == 0) return 0;
    if (key & kKeyAlt) out += "Alt+";
    if (key & kKeyShift) out += "Shift+";
    if (key & kKeyCtrl) out += "Ctrl+";
    const int vk = key & 0xFFFF;
    // Virtual keys 112..135 become F1..F24; for example, vk 116 gives "F" + (116 − 111), which is
    // "F5".
    if (vk >= 112 && vk <= 135) {
        out += "F" + std::to_string(vk - 111);
        return 1;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.vk == vk) {
            out += named.name;
            return 1;
        }
    }
    // Letters and digits name themselves: the character of the low byte.
    const char c = static_cast<char>(key & 0xFF);
    if (c != 0) out += c;
    return 1;
}

void FormatShortcut(int32_t key, std::string& out) {
    out.clear();
    if (key == 0) return;
    std::string name;
    GetKeyName(name, key);
    // For example, key 0x10053 gives " <Ctrl+S>", with the leading space included.
    out = " <" + name + ">";
}

std::string KeyName(int32_t key) {
    std::string text;
    GetKeyName(text, key);
    return text;
}

std::string ShortcutText(int32_t key) {
    std::string text;
    FormatShortcut(key, text);
    return text;
}
