/*
 * Carries out the File-command and project-tree helpers by calling the dialog pointers in
 * CommandServices, and opens the tutorial page with an external program. Started programs are
 * remembered by process id in one process-wide list. Before each new start the list is swept, and
 * an id leaves it once ReapProcess succeeds for it. The action-source view reads one byte range of
 * the action's source file and passes it, with two labels, to the script text dialog.
 */
#include "editor/document/commands/command_helpers.h"

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "editor/document/associated_program.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/script_action.h"
#include "level/services/level_document.h"
#include "library/file.h"
#include "library/file_name.h"
#include "platform/os/command_line.h"
#include "platform/os/process.h"

namespace {

// Resource kind of the [root] folder.
constexpr int kRootResourceKind = 2;
constexpr const char kTutorialPage[] = "/tutorial/index.htm";

// Programs started for the user and not yet collected.
std::vector<pid_t>& StartedPrograms() {
    // Allocated once and never deleted, so the list stays usable even during static destruction.
    static auto* started = new std::vector<pid_t>;
    return *started;
}

void CollectEndedPrograms() {
    std::vector<pid_t> running;
    for (pid_t pid : StartedPrograms()) {
        int code = 0;
        // A pid is kept only while ReapProcess reports false for it; every other pid is dropped.
        if (!plat::ReapProcess(pid, false, &code)) running.push_back(pid);
    }
    // The swap replaces the whole list with the survivors in one step.
    StartedPrograms().swap(running);
}

// The command line as its arguments, the program path first; never a shell.
bool StartDetached(const std::string& program, const std::string& commandLine) {
    CollectEndedPrograms();
    plat::ProcessStart start;
    start.args = plat::SplitCommandLine(commandLine);
    // An empty command line or an empty program path starts nothing and records nothing.
    if (start.args.empty() || program.empty()) return false;
    start.program = program;
    start.nullStandardStreams = true;
    start.closeOtherFiles = true;
    pid_t pid = -1;
    if (!plat::StartProcess(start, &pid, nullptr)) return false;
    // Only a pid that really started is recorded, for the next sweep to collect.
    StartedPrograms().push_back(pid);
    return true;
}

void RunDialog(void (*dialog)()) {
    if (theDocument && dialog) dialog();
}

}  // namespace

void OpenMapPropertiesDialog() {
    RunDialog(CommandServices.mapPropertiesDialog);
}

void OpenBuildDialog() {
    RunDialog(CommandServices.buildDialog);
}

void OpenRunLevelDialog() {
    RunDialog(CommandServices.runLevelDialog);
}

void ShowFileProperties(CResourceEntry* entry) {
    if (entry && CommandServices.filePropertiesDialog) CommandServices.filePropertiesDialog(entry);
}

void ShowActionSource(CScriptAction* action) {
    if (!action) return;
    long offset = 0, length = 0;
    const fname_t* source = action->GetSource(&offset, &length);
    // A negative offset or a length of 0 or less ends here, before any file is opened.
    if (!source || length <= 0 || offset < 0) return;
    std::unique_ptr<file_t> file(searchpath::OpenResourceFile(source->GetFullPath()));
    if (!file) return;
    // Four spare zero bytes past length keep the text terminated, so text.data() can also be read
    // as a C string.
    std::vector<char> text(size_t(length) + 4, 0);
    // Both the seek to offset and a read that returns exactly one item of length bytes must
    // succeed; a short read counts as failure.
    const bool read = file->Seek(offset, 0) == 0 && file->Read(text.data(), length, 1) == 1;
    // Closed before the modal dialog opens, rather than only when the pointer is destroyed at the
    // end.
    file->Close();
    if (!read || !CommandServices.scriptTextDialog) return;
    char actionLabel[320], definedIn[600];
    // snprintf cuts a long name to the buffer, so the label never exceeds 320 bytes including the
    // "Action: " prefix.
    std::snprintf(actionLabel, sizeof actionLabel, "Action: %s", action->GetName().c_str());
    std::snprintf(definedIn, sizeof definedIn, "Defined in: %s", source->GetFullPath());
    CommandServices.scriptTextDialog(actionLabel, definedIn, text.data(), length);
}

std::string TutorialPath() {
    const char* folder = GetResourceFolder(kRootResourceKind);
    if (!folder) return {};
    std::string path = folder;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path + kTutorialPage;
}

int QueryTutorial(EditorCommand* command) {
    const std::string path = TutorialPath();
    if (path.empty()) return 0;
    command->enabled = FileExists(path.c_str()) ? 1 : 0;
    return command->enabled;
}

void ExecTutorial(EditorCommand* command, int, int) {
    // Trusts the enabled value left by the last QueryTutorial instead of checking the disk again.
    if (!command->enabled) return;
    const std::string path = TutorialPath();
    if (path.empty()) return;
    std::string commandLine, program;
    // Nothing starts when no program is associated with "htm" or when the start fails; the result
    // is ignored.
    if (FindAssociatedProgram("htm", &commandLine, path.c_str(), &program, nullptr))
        StartDetached(program, commandLine);
}
