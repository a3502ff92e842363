#pragma once
#include <filesystem>
#include <vector>

// Preset.INI: five numbers, one a line, in this order.
struct Preset {
    int resolution = 1;   // 1 "640 x 480", 2 "800 x 600", 3 "1024 x 768"
    int language = 0;     // list index of the language
    int videoCard = 0;    // list index of the video card
    int colourDepth = 0;  // list index of the colour depth
    int colours256 = 0;   // 1 when the 256-colour box is checked, else 0
};

// Replaces the file with the five lines; false when it cannot be written
// (the previous file then stays as it was).
bool SavePreset(const std::filesystem::path& path, const Preset& preset);

// The numbers of the file in order, as many as could be read before the
// first error (no file, a missing line, an item that is not a number); at
// most five. The caller applies them one by one.
std::vector<double> ReadPresetItems(const std::filesystem::path& path);
