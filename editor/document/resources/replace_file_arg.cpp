#include "editor/document/resources/replace_file_arg.h"

#include "editor/document/settings/settings_file_types.h"
#include "platform/os/command_line.h"

int ReplaceFileArg(std::string& command, const char* fileName) {
    return plat::ReplaceFileArgument(&command, fileName ? fileName : "");
}

std::vector<std::string> ProgramCommandArguments(const ProgramCommand& record, const char* fileName) {
    std::vector<std::string> args;
    if (!record.program[0]) return args;
    const std::string file = fileName ? fileName : "";
    args.push_back(record.program);
    // The template holds arguments only; the program's own first-item rule
    // must not apply to its first one.
    for (std::string& arg : plat::SplitArguments(record.command)) {
        for (size_t at = arg.find("%1"); at != std::string::npos; at = arg.find("%1", at + file.size()))
            arg.replace(at, 2, file);
        args.push_back(std::move(arg));
    }
    return args;
}
