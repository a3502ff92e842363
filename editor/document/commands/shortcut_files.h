#pragma once
// Shortcut files (".key"): one line per entry that is not fixed,
// "<command index> = <key code in hex>  //<command name> = <key text>".
// Reading takes every "%d = %x" line and hands the pair to SetShortcutKey.

// Writes the table; false when the file cannot be written.
bool ExportShortcutsTo(const char* path);

// Reads a file into the table; false when it cannot be read or holds no
// text. Lines that are not pairs, and pairs that SetShortcutKey refuses,
// change nothing.
bool ImportShortcutsFrom(const char* path);

// The Key page's buttons: the file dialog of shortcut files in the program
// folder, then the file written or read. Cancel, and files that cannot be
// written or read, do nothing and tell nothing.
void ExportShortcuts();
void ImportShortcuts();
