/*
 * Writes the shortcut table to a text file and reads such files back into it. Export builds one
 * "index = hex key  //name = key text" line for each entry that is not fixed and hands the whole
 * text to ReplaceFileWith in one call. Import reads the file's text, splits it with CLex, parses
 * each line with ParsePair and passes each good pair to SetShortcutKey, which may still refuse it.
 * The two dialog wrappers ask for a path in the program folder and discard the result.
 */
#include "editor/document/commands/shortcut_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/document/commands/key_names.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/files/replace_file.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_table.h"
#include "library/file.h"
#include "library/lex.h"

namespace {

// "%d = %x": a decimal command index, blanks, '=', blanks, a hexadecimal key
// code; what follows is ignored.
bool ParsePair(const char* line, int& commandIndex, int32_t& key) {
    char* end = nullptr;
    // Cleared first so that an ERANGE left by an earlier call is not taken for an overflow of this
    // number.
    errno = 0;
    const long index = std::strtol(line, &end, 10);
    // No digits gives end == line; the range test matters where long is wider than int. strtol
    // also skips leading blanks.
    if (end == line || errno == ERANGE || index < INT_MIN || index > INT_MAX) return false;
    const char* p = end;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (*p != '=') return false;
    ++p;
    const char* start = p;
    // strtoull skips the blanks after '='; "96 = 1006d" gives index 96 and key 0x1006D, which is
    // kKeyCtrl plus 0x6D.
    const unsigned long long code = std::strtoull(p, &end, 16);
    if (end == start) return false;
    commandIndex = static_cast<int>(index);
    // The code as a 32-bit word, as the files were written.
    key = static_cast<int32_t>(static_cast<uint32_t>(code));
    return true;
}

}  // namespace

bool ExportShortcutsTo(const char* path) {
    if (!path || !*path) return false;
    std::string text;
    for (int i = 0; i < gShortcutCount; ++i) {
        const ShortcutEntry& entry = gShortcutTable[i];
        // Fixed entries are left out, so reading an exported file back never names them.
        if (entry.flags & kShortcutFixed) continue;
        const EditorCommand* command = entry.Command();
        char head[48];
        // "%02x" pads to at least two digits: 0x2E is written "2e", 0x1005A "1005a".
        std::snprintf(head, sizeof head, "%d = %02x", entry.commandIndex, static_cast<unsigned>(entry.key));
        text += head;
        text += "  //";
        // A slot with no command still gets its line, with an empty name.
        text += command ? LoadResString(command->nameId) : "";
        text += " = ";
        text += ShortcutText(entry.key);
        text += "\r\n";
    }
    return ReplaceFileWith(path, text);
}

bool ImportShortcutsFrom(const char* path) {
    if (!path || !*path) return false;
    file_t file;
    if (!file.OpenRead(path)) return false;
    unsigned char* text = nullptr;
    long length = 0;
    file.GetText(&text, length);
    file.Close();
    // The buffer is released with delete[] on this path and after the lines are read.
    if (!text || length <= 0) {
        delete[] text;
        return false;
    }
    {
        CLex lex(reinterpret_cast<const char*>(text), length);
        while (char* line = lex.getNextLine()) {
            int commandIndex = 0;
            int32_t key = 0;
            if (ParsePair(line, commandIndex, key))
                SetShortcutKey(key, commandIndex, gShortcutTable.data(), gShortcutCount);
        }
    }
    delete[] text;
    // True even when no line was a pair or every pair was refused.
    return true;
}

namespace {
constexpr int kShortcutDialogKind = 8;
}  // namespace

void ExportShortcuts() {
    const std::string path = FileSaveDialog(kShortcutDialogKind, "", theSettings.folders.programFolder);
    if (!path.empty()) ExportShortcutsTo(path.c_str());
}

void ImportShortcuts() {
    const std::string path = FileOpenDialog(kShortcutDialogKind, theSettings.folders.programFolder);
    if (!path.empty()) ImportShortcutsFrom(path.c_str());
}
