/*
 * Assigns outside programs to the rows of the file-type table and starts them on project files.
 * InitProgramAssociations walks gFileTypes once, appends ProgramCommand records to
 * gProgramCommands and stores each record's index in the row's program field.
 * OpenWithAssociatedProgram later reads that field back. It first asks ProjectFileOnDisk for a
 * real file, then acts on the first row whose pattern matches the entry's extension.
 */
#include "editor/document/resources/program_associations.h"

#include <cstring>
#include <filesystem>

#include "editor/document/associated_program.h"
#include "editor/document/resources/replace_file_arg.h"
#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/user_programs.h"
#include "editor/document/settings/settings_file_types.h"
#include "editor/document/settings/settings_sections.h"
#include "library/file_name.h"
#include "platform/os/command_line.h"

namespace {

// Stores the record and returns its index in gProgramCommands, which rows keep as their program
// field; the first record in an empty list gets 0.
int32_t AppendProgram(const char* program, const char* command) {
    ProgramCommand record;
    CopySettingsText(record.program, program);
    CopySettingsText(record.command, command);
    gProgramCommands.push_back(record);
    return static_cast<int32_t>(gProgramCommands.size() - 1);
}

}  // namespace

void InitProgramAssociations() {
    int32_t textEditor = -1;
    int32_t modelEditor = -1;
    const int count = CountFileTypeRows();
    for (int r = 0; r < count; ++r) {
        FileTypeRow& row = gFileTypes[static_cast<size_t>(r)];
        // Only rows still holding -2 are assigned; rows the settings already gave a program, or
        // -1, are left alone.
        if (row.program != -2) continue;
        // The fixed-size pattern may fill its field without a terminator, so it is copied into a
        // zero-filled buffer one byte longer before it is matched.
        char pattern[FileTypeRow::kPatternSize + 1] = {};
        std::memcpy(pattern, row.pattern, FileTypeRow::kPatternSize);
        if (FileHasExtIn(pattern, "*.skr")) {
            // The record is made for the first script row and reused for later ones, so matching
            // rows share one index.
            if (textEditor < 0) textEditor = AppendProgram("notepad.exe", "\"%1\"");
            row.mode = kOpenUserProgram;
            row.program = textEditor;
        } else if (FileHasExtIn(pattern, "*.mdl *.hmp")) {
            if (modelEditor < 0) {
                std::string hask;
                const char* folder = GetProgramFolder();
                // Without a program folder the bare name "hask.exe" is stored.
                JoinPath(folder ? folder : "", "hask.exe", hask);
                modelEditor = AppendProgram(hask.c_str(), "\"%1\"");
            }
            row.mode = kOpenUserProgram;
            row.program = modelEditor;
        } else {
            // -1 settles the row as opening nothing, so a later call skips it.
            row.program = -1;
        }
    }
}

bool ProjectFileOnDisk(CResourceEntry* entry, std::string* path) {
    if (!entry) return false;
    const char* name = entry->GetFullPath();
    // A wildcard name stands for many files and is refused.
    if (!name || !*name || std::strpbrk(name, "*?")) return false;
    // What the editor reads from an archive has no file an outside program
    // could open.
    if (entry->found && entry->inArchive) return false;
    std::string full;
    int archived = 0;
    // Refused also when the lookup finds the file only inside an archive, even if the entry's own
    // flags did not say so.
    if (!ResourceExists(name, &full, &archived) || archived) return false;
    if (path) {
        std::error_code ec;
        // The non-throwing overload is used; on error the found path is given as it is.
        const std::filesystem::path absolute = std::filesystem::absolute(full, ec);
        *path = ec ? full : absolute.string();
    }
    return true;
}

int OpenWithAssociatedProgram(CResourceEntry* entry) {
    if (!entry) return 0;
    std::string path;
    // Nothing is started here, yet the result is 1; 0 is kept for a failed desktop association.
    if (!ProjectFileOnDisk(entry, &path)) return 1;
    if (entry->HasExtIn("*.exe *.com *.bat")) return 1;
    const int count = CountFileTypeRows();
    for (int r = 0; r < count; ++r) {
        const FileTypeRow& row = gFileTypes[static_cast<size_t>(r)];
        char pattern[FileTypeRow::kPatternSize + 1] = {};
        std::memcpy(pattern, row.pattern, FileTypeRow::kPatternSize);
        if (!entry->HasExtIn(pattern)) continue;
        if (row.mode == kOpenRegistered) {
            std::string commandLine, program;
            // The lookup gives a command line already holding the path, plus the program; after
            // splitting, the first item is replaced by that program.
            if (!FindAssociatedProgram(entry->GetExt(), &commandLine, path.c_str(), &program, nullptr))
                return 0;
            std::vector<std::string> args = plat::SplitCommandLine(commandLine);
            if (args.empty()) return 0;
            args[0] = program;
            StartUserProgram(args);
            return 1;
        }
        if (row.mode == kOpenUserProgram) {
            // A bad index, or a record lacking program or command, moves on to later rows, so
            // another row for the extension may still open the file.
            if (row.program < 0 || row.program >= static_cast<int32_t>(gProgramCommands.size())) continue;
            const ProgramCommand& record = gProgramCommands[static_cast<size_t>(row.program)];
            if (!record.program[0] || !record.command[0]) continue;
            StartUserProgram(ProgramCommandArguments(record, path.c_str()));
            return 1;
        }
        // Any other mode stops at this first matching row without starting anything.
        return 1;
    }
    return 1;
}
