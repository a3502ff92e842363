// The Add commands: cubes, entities, primitives, prefabs and entity files
// placed at the snapped 3-D cursor by the Add menus, then Object Move when
// Auto Move Mode is on.

#include <strings.h>

#include <string>

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_rules.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/resources/file_dialogs.h"
#include "level/services/level_document.h"

namespace {

// The cube kind handed to addCube is the command's index minus this, so command 46 gives kind 0
// and command 48 gives kind 2.
constexpr int kFirstCubeCommand = 46;
constexpr int kFileKindLevelSources = 1;

// The file's extension is one of the patterns of the dialog kind's filter
// ("text|*.a;*.b|text|*.c||").
bool MatchesDialogKind(int kind, const std::string& path) {
    // The dot must follow the last slash or backslash: in "a.b/c" the only dot belongs to a
    // folder, so the path has no extension and fails.
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string extension = path.substr(dot + 1);
    const std::string filter = FileDialogFilter(kind) ? FileDialogFilter(kind) : "";
    size_t at = 0;
    // Fields split at '|' alternate text and patterns, so only odd fields are searched; in
    // "text|*.a;*.b|text|*.c||" fields 1 and 3 give the patterns *.a, *.b and *.c.
    for (int field = 0; at < filter.size(); ++field) {
        size_t end = filter.find('|', at);
        if (end == std::string::npos) end = filter.size();
        if (field % 2 == 1) {
            const std::string patterns = filter.substr(at, end - at);
            size_t p = 0;
            while (p < patterns.size()) {
                size_t q = patterns.find(';', p);
                if (q == std::string::npos) q = patterns.size();
                const std::string pattern = patterns.substr(p, q - p);
                // Only patterns of the form "*." plus at least one character count, and the
                // extension is compared without case, so "x.B" matches "*.b".
                if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                    strcasecmp(pattern.c_str() + 2, extension.c_str()) == 0)
                    return true;
                p = q + 1;
            }
        }
        at = end + 1;
    }
    return false;
}

// Object Move follows only when the add service reports a nonzero result.
void AfterAdd(int added) {
    if (added) RunAutoMoveMode();
}

}  // namespace

void ExecAddCube(EditorCommand* command, int, int) {
    if (!theDocument || !CommandServices.addCube) return;
    // A parameter of 1 asks for a hollow cube; any other value passes 0.
    const int hollow = command->parameter == 1 ? 1 : 0;
    AfterAdd(CommandServices.addCube(command->index - kFirstCubeCommand, hollow, SnappedCursor3D()));
}

void ExecAddEntity(EditorCommand* command, int, int) {
    if (!theDocument || !CommandServices.addEntity) return;
    AfterAdd(CommandServices.addEntity(uint32_t(command->parameter), SnappedCursor3D()));
}

void ExecAddPrimitive(EditorCommand* command, int, int) {
    // The parameter carries a pointer for one run only: it is cleared before the checks, so a
    // later run without a new pointer finds null and returns.
    const auto* texts = reinterpret_cast<const AddPrimitiveTexts*>(command->parameter);
    command->parameter = 0;
    if (!theDocument || !texts || !CommandServices.addPrimitive) return;
    AfterAdd(CommandServices.addPrimitive(texts->first, texts->second, SnappedCursor3D()));
}

void ExecAddPrefabEntry(EditorCommand* command, int, int) {
    const auto* file = reinterpret_cast<const char*>(command->parameter);
    command->parameter = 0;
    if (!theDocument || !file || !CommandServices.addPrefab) return;
    AfterAdd(CommandServices.addPrefab(file, SnappedCursor3D()));
}

void ExecAddEntityEntry(EditorCommand* command, int, int) {
    const auto* file = reinterpret_cast<const char*>(command->parameter);
    command->parameter = 0;
    if (!theDocument || !file || !CommandServices.addEntityFile) return;
    AfterAdd(CommandServices.addEntityFile(file, SnappedCursor3D()));
}

void ExecLoadPrefab(EditorCommand*, int, int) {
    if (!theDocument) return;
    const std::string path = FileOpenDialog(kFileKindLevelSources, nullptr);
    // An empty path, or one whose extension is not in the filter of the same dialog kind, adds
    // nothing.
    if (path.empty() || !MatchesDialogKind(kFileKindLevelSources, path) || !CommandServices.addPrefab) return;
    AfterAdd(CommandServices.addPrefab(path.c_str(), SnappedCursor3D()));
}

void ExecInsertPopup(EditorCommand*, int, int) {
    if (theDocument && CommandServices.showInsertPopup) CommandServices.showInsertPopup();
}
