/*
 * Links the dialog check boxes to the engine-options text. A box is either a bare token or a key
 * with a value; it is checked when that token or pair is in the text, and setting it adds or
 * removes it there. Also provides ASCII lower-casing and the trimming copy into fixed-size
 * settings fields.
 */
#include "editor/ui/dialogs/engine_option_boxes.h"

#include "editor/document/option_strings.h"
#include "editor/document/settings/settings_sections.h"

int EngineOptionChecked(const std::string& options, const EngineOptionBox& box) {
    // A box with no value is a bare token. A box with a value needs the key followed by that
    // value, and the found position and length are not used.
    if (!box.value) return FindOptionToken(options, box.key) >= 0 ? 1 : 0;
    int position = 0, length = 0;
    return FindOptionPair(options, box.key, box.value, &position, &length) ? 1 : 0;
}

bool SetEngineOption(std::string& options, const EngineOptionBox& box, int checked) {
    // Any non-zero check state means add. The result is true only when the edit function reports
    // that it changed the text.
    const int add = checked ? 1 : 0;
    return (box.value ? EditOptionPair(options, add, box.key, box.value)
                      : EditOptionToken(options, add, box.key)) != 0;
}

std::string LowerCaseOptions(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Leading and trailing spaces, tabs and line ends are dropped before the copy. For example, "  -x
// 2 \n" is stored as "-x 2", and an all-blank text is stored as empty.
void StoreOptionText(char (&field)[128], const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    const std::string trimmed = first == std::string::npos
                                    ? std::string()
                                    : text.substr(first, text.find_last_not_of(blanks) - first + 1);
    CopySettingsText(field, trimmed.c_str());
}
