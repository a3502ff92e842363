/*
 * Turns string-table texts into message boxes through plat::ShowMessageBox, with the application
 * title as caption and no owner window.
 */
#include "editor/document/resources/resource_messages.h"

#include <QString>

#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/message_box.h"

std::string FormatStringId(int id, const char* argument) {
    const char* text = FindStringText(id);
    std::string out = text ? text : "";
    const std::string value = argument ? argument : "";
    // The search resumes after the inserted value, so an argument that holds "%1" is not replaced
    // again. A null argument removes each "%1".
    for (size_t at = out.find("%1"); at != std::string::npos; at = out.find("%1", at + value.size()))
        out.replace(at, 2, value);
    return out;
}

int ResourceMessageBox(int id, const char* argument) {
    return plat::ShowMessageBox(nullptr, plat::FromAnsi(FormatStringId(id, argument)),
                                plat::FromAnsi(LoadResString(kStrAppTitle)),
                                plat::MB_OK | plat::MB_ICONWARNING);
}

int ResourceQuestionBox(const std::string& text, int firstButton, int secondButton) {
    const int answer =
        plat::ShowMessageBox(nullptr, plat::FromAnsi(text), plat::FromAnsi(LoadResString(kStrAppTitle)),
                             plat::MB_OKCANCEL | plat::MB_ICONQUESTION);
    // OK and Cancel stand for the two given ids, and any other answer gives 0.
    if (answer == plat::IDOK) return firstButton;
    if (answer == plat::IDCANCEL) return secondButton;
    return 0;
}
