#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>

#include "launcher/game_arguments.h"
#include "launcher/game_command.h"

class QWidget;

// What the launcher's two forms share for one run: the working folder that
// holds the preset and address files and the game, the game's command-line
// arguments, and the way to end the launcher.
class Launcher {
public:
    // end is called once when the launcher ends (the program quits its
    // event loop; tests record it).
    Launcher(std::filesystem::path workFolder, std::function<void()> end);

    const std::filesystem::path& workFolder() const { return workFolder_; }
    std::filesystem::path presetPath() const { return workFolder_ / "Preset.INI"; }
    std::filesystem::path addressPath() const { return workFolder_ / "IP.INI"; }

    GameArguments& arguments() { return arguments_; }
    const GameArguments& arguments() const { return arguments_; }

    // Starts the game with the command without waiting for it, then ends the
    // launcher. When the game cannot be started the error is shown first;
    // the launcher ends either way.
    void StartGameAndEnd(const GameCommand& command, QWidget* parent);

    // Ends the launcher at once.
    void End();
    bool ended() const { return ended_; }

    // The game's process after a successful start, else 0.
    pid_t gamePid() const { return gamePid_; }

private:
    std::filesystem::path workFolder_;
    std::function<void()> end_;
    GameArguments arguments_;
    bool ended_ = false;
    pid_t gamePid_ = 0;
};
