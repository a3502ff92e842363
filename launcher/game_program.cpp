/*
 * Looks for the game executable in the working folder and starts it directly with the command's
 * argument list, reporting whether it started, was not found or failed.
 */
#include "launcher/game_program.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "launcher/game_arguments.h"
#include "platform/os/process.h"

namespace {

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The regular-file test rules out folders, and access with X_OK requires execute permission as
    // well.
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::filesystem::path FindGameProgram(const std::filesystem::path& workFolder) {
    std::error_code ec;
    // The absolute path keeps the returned program and its parent folder independent of the
    // current directory.
    std::filesystem::path folder = std::filesystem::absolute(workFolder, ec);
    if (ec) return {};
    for (const char* name : {kGameProgramName, "rizodo"}) {
        std::filesystem::path candidate = folder / name;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

GameStartResult StartGameProgram(const std::filesystem::path& workFolder, const GameCommand& command) {
    GameStartResult result;
    std::filesystem::path program = FindGameProgram(workFolder);
    if (program.empty()) {
        result.outcome = GameStartResult::kNotFound;
        return result;
    }
    plat::ProcessStart start;
    start.program = program.string();
    start.args = command.arguments();
    // The first argument is replaced by the name of the file actually found, for example "rizodo"
    // when there is no "rizodo.exe"; an empty command still gets that one argument.
    if (start.args.empty())
        start.args.push_back(program.filename().string());
    else
        start.args[0] = program.filename().string();
    start.workFolder = program.parent_path().string();
    if (!plat::StartProcess(start, &result.pid, &result.error)) {
        // An ENOENT from the start is reported the same way as a program the search did not find.
        result.outcome = result.error == ENOENT ? GameStartResult::kNotFound : GameStartResult::kFailed;
        return result;
    }
    result.outcome = GameStartResult::kStarted;
    return result;
}
