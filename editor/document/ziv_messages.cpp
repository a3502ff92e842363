/*
 * Routes the editor's message boxes to the window layer. Plain text boxes go through
 * ShowEditorMessageBox, which the level model reaches after InstallMessageBoxServices.
 * Three-button boxes go through whatever runner SetButtonBoxRunner stored last. MessageBoxId looks
 * up a string, puts the argument in place of "%1" with FormatMessageText, and shows the result.
 */
#include "editor/document/ziv_messages.h"

#include <QString>

#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "level/services/editor_services.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/message_box.h"

namespace {

// Null until the user interface installs a runner, so ButtonMessageBox answers 0 without showing
// anything.
ButtonBoxRunner gButtonBoxRunner = nullptr;

// Windows' MB_TOPMOST: the box stays above every window.
constexpr unsigned kTopmost = 0x40000;

}  // namespace

int ShowEditorMessageBox(const char* text) {
    // The text may be LoadResString's buffer, which the caption reuses.
    const QString body = plat::FromNameText(text ? text : "");
    const QString caption = plat::FromAnsi(LoadResString(kStrAppTitle));
    return plat::ShowMessageBox(nullptr, body, caption, plat::MB_OK | plat::MB_ICONINFORMATION | kTopmost);
}

int MessageBoxId(int stringId, const char* argument) {
    return MessageBoxText(FormatMessageText(FindStringText(stringId), argument).c_str());
}

int ButtonMessageBox(const char* text, int buttonId1, int buttonId2, int buttonId3) {
    return gButtonBoxRunner ? gButtonBoxRunner(text, buttonId1, buttonId2, buttonId3) : 0;
}

void SetButtonBoxRunner(ButtonBoxRunner runner) {
    gButtonBoxRunner = runner;
}

std::string FormatMessageText(const char* format, const char* argument) {
    std::string out;
    const std::string arg = argument ? argument : "";
    for (const char* p = format ? format : ""; *p; ++p) {
        // p[1] can be read because p[0] is '%' and not the terminator. For example, "Can't open
        // %1." with "a.lvl" gives "Can't open a.lvl."; "%2" and a trailing '%' are copied as they
        // are, and a null format gives "".
        if (p[0] == '%' && p[1] == '1') {
            out += arg;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void InstallMessageBoxServices() {
    EditorServices.MessageBoxText = &ShowEditorMessageBox;
}
