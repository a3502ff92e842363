/*
 * Turns the launcher's choices into pieces of the game's command line. The resolution comes from a
 * 1-based option, while the video card, colour depth and language come from 0-based list indices,
 * and the palette comes from the 256-colour box. GameCommandHead then joins these pieces as fixed
 * text after the program name, and a choice out of range leaves its piece as it was.
 */
#include "launcher/game_arguments.h"

#include <array>

namespace {

// Picks the text of a list entry; false when the index has none.
template <size_t N>
bool Pick(const std::array<const char*, N>& texts, int index, std::string* out) {
    if (index < 0 || static_cast<size_t>(index) >= N) return false;
    *out = texts[static_cast<size_t>(index)];
    return true;
}

}  // namespace

std::string ResolutionArgument(int option) {
    static const std::array<const char*, 3> kTexts = {"-d seis", "-d oito", "-d mil"};
    std::string text;
    // Option is 1-based, so 1 picks the first text, and 0 or 4 give an empty string.
    Pick(kTexts, option - 1, &text);
    return text;
}

void PrepareGameOptions(GameArguments& arguments, int videoCardIndex, int colourDepthIndex, int languageIndex,
                        bool colours256) {
    // The old-card entry is a single blank on purpose: that card takes the
    // game's defaults.
    static const std::array<const char*, 3> kVideoCard = {" -d hires", " ", " -d w3d"};
    static const std::array<const char*, 2> kColourDepth = {" -d dep1", " -d dep2"};
    static const std::array<const char*, 3> kLanguage = {" -d eng", " -d bra", " -d deu"};
    // A failed Pick leaves the earlier value, so an index of -1 keeps the previous video-card
    // argument.
    Pick(kVideoCard, videoCardIndex, &arguments.videoCard);
    Pick(kColourDepth, colourDepthIndex, &arguments.colourDepth);
    Pick(kLanguage, languageIndex, &arguments.language);
    // An unchecked box never clears the palette, so once set it stays in arguments.
    if (colours256) arguments.palette = " -d leve";
}

GameCommand GameCommandHead(const GameArguments& arguments) {
    GameCommand command;
    command.AppendFixed(kGameProgramName);
    // Every piece is appended as fixed text, so its blanks separate arguments; this blank
    // separates the program name from the resolution, which has no leading blank.
    command.AppendFixed(" ");
    command.AppendFixed(arguments.resolution);
    command.AppendFixed(arguments.videoCard);
    command.AppendFixed(arguments.colourDepth);
    command.AppendFixed(arguments.language);
    command.AppendFixed(arguments.palette);
    return command;
}
