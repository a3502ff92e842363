#pragma once
#include <string>

#include "launcher/game_command.h"

// The five parts of the game's command line that both forms share. Each is
// empty when the launcher starts and keeps its value until it is set again.
struct GameArguments {
    std::string resolution;  // set when a resolution option is chosen
    std::string videoCard;   // the others when a start is prepared
    std::string colourDepth;
    std::string language;
    std::string palette;
};

// The game program's name at the head of the command line.
inline constexpr char kGameProgramName[] = "rizodo.exe";

// The resolution argument of option 1, 2 or 3 ("-d seis", "-d oito",
// "-d mil"); empty for any other number.
std::string ResolutionArgument(int option);

// Prepares a start from the list selections and the 256-colour box. A list
// index that has no argument, and an unchecked box, leave that argument as
// it was.
void PrepareGameOptions(GameArguments& arguments, int videoCardIndex, int colourDepthIndex, int languageIndex,
                        bool colours256);

// "rizodo.exe " followed by the resolution, video card, colour depth,
// language and palette arguments, joined without further separators.
GameCommand GameCommandHead(const GameArguments& arguments);
