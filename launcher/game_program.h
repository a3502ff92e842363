#pragma once
#include <sys/types.h>

#include <filesystem>

#include "launcher/game_command.h"

// The game program in the launcher's working folder: "rizodo.exe" when there
// is an executable file of that name, else "rizodo". The search path is never
// consulted. Empty when neither is there.
std::filesystem::path FindGameProgram(const std::filesystem::path& workFolder);

struct GameStartResult {
    enum Outcome { kStarted, kNotFound, kFailed } outcome = kNotFound;
    pid_t pid = 0;  // the game's process when started
    int error = 0;  // errno when it could not be started
};

// Starts the game found in the working folder with the command's arguments,
// in that folder, without waiting for it. The first argument names the
// program file actually found.
GameStartResult StartGameProgram(const std::filesystem::path& workFolder, const GameCommand& command);
