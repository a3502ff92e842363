/*
 * Reads and writes the editor colour table as plain text. Import loads the whole file first. For
 * each colour row, FindKey searches that text from the start and ReadInteger reads three integers
 * after the key. The low byte of each integer is kept, and the three are packed with red in the
 * lowest byte. Only rows whose value differs are written and counted. Export formats every row the
 * same way and hands the text to ReplaceFileWith. The dialog wrappers redraw the views only when
 * at least one colour changed.
 */
#include "editor/document/textures/color_scheme.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "editor/document/files/replace_file.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/textures/editor_color_palette.h"
#include "level/services/settings_records.h"

namespace {

constexpr int kColorSchemeDialogKind = 7;

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The first "<key> =" of the text that starts a name: "view_color =" is not
// found inside "3dview_color =".
size_t FindKey(const std::string& text, const std::string& key) {
    const std::string wanted = key + " =";
    for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1))
        if (at == 0 || !IsNameChar(text[at - 1])) return at;
    return std::string::npos;
}

// An integer as "%d" reads one: blanks, a sign, digits. Values beyond the
// 32-bit range are held at its ends.
std::optional<long long> ReadInteger(const std::string& text, size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
    long long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Accumulation stops once the value passes INT_MAX, so a long run of digits cannot
        // overflow long long. The remaining digits are still consumed.
        if (value <= INT_MAX) value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (value > INT_MAX) value = INT_MAX;
    return negative ? -value : value;
}

}  // namespace

int ImportColorSchemeFrom(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A read error, as opposed to plain end of file, leaves the text incomplete, so nothing is
    // applied.
    if (in.bad()) return -1;
    int changed = 0;
    for (EditorColor& row : gSettings.colors.rows) {
        size_t at = FindKey(text, row.keyName);
        if (at == std::string::npos) continue;
        // Skips the key and the " =" after it. ReadInteger then skips the blanks before the red
        // value.
        at += std::string(row.keyName).size() + 2;
        int channel[3];
        bool complete = true;
        for (int& value : channel) {
            const std::optional<long long> read = ReadInteger(text, at);
            if (!read) {
                complete = false;
                break;
            }
            // Only the low byte counts: 300 becomes 44, and -1 becomes 255.
            value = static_cast<int>(*read & 0xFF);
        }
        // A row with fewer than three readable integers keeps its colour. Each row's search starts
        // again at the beginning of the text.
        if (!complete) continue;
        // Example: "10 20 30" gives 10 | 20<<8 | 30<<16 = 0x1E140A.
        const int32_t rgb = channel[0] | channel[1] << 8 | channel[2] << 16;
        if (rgb == row.rgb) continue;
        row.rgb = rgb;
        ++changed;
    }
    return changed;
}

bool ExportColorSchemeTo(const std::string& path) {
    std::string text;
    for (const EditorColor& row : gSettings.colors.rows) {
        char line[96];
        std::snprintf(line, sizeof line, "%s = %d %d %d\r\n", row.keyName, row.rgb & 0xFF,
                      (row.rgb >> 8) & 0xFF, (row.rgb >> 16) & 0xFF);
        text += line;
    }
    return ReplaceFileWith(path, text);
}

void ImportColorScheme() {
    const std::string path = FileOpenDialog(kColorSchemeDialogKind, theSettings.folders.programFolder);
    if (path.empty()) return;
    if (ImportColorSchemeFrom(path) > 0) ShowEditorColorChange();
}

void ExportColorScheme() {
    const std::string path = FileSaveDialog(kColorSchemeDialogKind, "", theSettings.folders.programFolder);
    if (path.empty()) return;
    ExportColorSchemeTo(path);
}
