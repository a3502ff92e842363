#pragma once
// Names of key codes as the editor shows them (menu items, the Key page,
// shortcut files). A key code is a Windows virtual key in bits 0-15 plus
// 0x10000 Ctrl, 0x20000 Shift and 0x40000 Alt; 0 is no key.

#include <cstdint>
#include <string>

// The name of a key code ("Shift+Ctrl+S", "Numpad -", "F5"); 0 and an empty
// text for key code 0, else 1.
int GetKeyName(std::string& out, int32_t key);

// " <name>" for a key code, an empty text for 0; replaces out.
void FormatShortcut(int32_t key, std::string& out);

// The same as values.
std::string KeyName(int32_t key);
std::string ShortcutText(int32_t key);
