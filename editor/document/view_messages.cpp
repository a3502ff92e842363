/*
 * Builds a message from a string-table entry by substituting %1, and shows it through the editor
 * services' message box.
 */
#include "editor/document/view_messages.h"

#include "editor/document/string_table.h"
#include "level/services/editor_services.h"

std::string FormatStringMessage(int stringId, const char* argument) {
    const char* format = FindStringText(stringId);
    std::string text = format ? format : "";
    const std::string value = argument ? argument : "";
    // The search resumes after the inserted text, so "%1" inside the argument is not expanded
    // again; for example, "%1 and %1" with "x" gives "x and x", and an unknown id gives "".
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

int ShowStringMessage(int stringId, const char* argument) {
    return MessageBoxText(FormatStringMessage(stringId, argument).c_str());
}
