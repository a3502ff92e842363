/*
 * Starts the game through StartGameProgram, shows an error box when it is missing or cannot start,
 * and then ends the launcher once through the callback it was given.
 */
#include "launcher/launcher.h"

#include <QString>
#include <utility>

#include "launcher/game_program.h"
#include "platform/ui/message_box.h"

Launcher::Launcher(std::filesystem::path workFolder, std::function<void()> end)
    : workFolder_(std::move(workFolder)), end_(std::move(end)) {}

void Launcher::StartGameAndEnd(const GameCommand& command, QWidget* parent) {
    GameStartResult result = StartGameProgram(workFolder_, command);
    switch (result.outcome) {
        case GameStartResult::kStarted:
            gamePid_ = result.pid;
            break;
        case GameStartResult::kNotFound:
            plat::ShowMessageBox(parent, QStringLiteral("Run-time error '53':\n\nFile not found"),
                                 QStringLiteral("portiva"), plat::MB_OK | plat::MB_ICONERROR);
            break;
        case GameStartResult::kFailed:
            plat::ShowMessageBox(parent,
                                 QStringLiteral("Run-time error '5':\n\nInvalid procedure call or argument"),
                                 QStringLiteral("portiva"), plat::MB_OK | plat::MB_ICONERROR);
            break;
    }
    // End runs whatever the outcome, so the launcher closes after an error box too.
    End();
}

void Launcher::End() {
    // The ended_ flag makes repeated calls harmless, so end_ runs at most once, and an empty end_
    // is skipped.
    if (ended_) return;
    ended_ = true;
    if (end_) end_();
}
