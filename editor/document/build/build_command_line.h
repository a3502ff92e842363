#pragma once
// The command lines of a build and a run, written from the build settings and
// the level's values as one text each (the text is what the programs are
// known to take), and later split into the child's arguments without a
// shell: nothing in a level name, an option text or a file name can start
// another program.
//
// The level compiler's line: the program in double quotes, a blank, then in
// this order the export file (after "-preview" when previewing), the compiler
// options, "-pal" and the palette file, the build options, the switches of
// the build kind and the options, then the sun, ambient and fog colours that
// are set, as percentages. The engine runner's line: the program in double
// quotes, the target, "-nx" with a nexus other than 0, the engine options.
//
// File names go in as they are when they hold no blank or quote; otherwise
// they are quoted, so that each still reaches the program as one argument.

#include <cstdint>
#include <string>

struct CBuildPrefs;

// What a build or a run takes from the open level, gathered on the
// user-interface thread so that the work can go on without the document.
struct LevelBuildValues {
    std::string levelName;    // base name of the level file; empty: no file name
    std::string paletteFile;  // the palette file's name without folder; empty: none
    std::string mainScript;   // the main script's name without folder; empty: none
    int nexus = 0;
    float sunAzimuth = 0.0f;
    float sunElevation = 0.0f;
    // Packed 0x00BBGGRR; 0 means not set.
    uint32_t sunColor = 0;
    uint32_t ambientColor = 0;
    uint32_t fogColors[4] = {};
};

// The build files, each the level name and an extension.
inline constexpr const char* kExportExtension = ".$$M";
inline constexpr const char* kCompiledLevelExtension = ".lvc";

// An 8-bit colour channel as the compiler's percentage: multiplied by the
// single-precision number nearest to 100/255 and truncated (255 gives 100,
// 128 gives 50, 127 gives 49, 1 gives 0).
int ColorPercent(int channel);

// The compiler's argument text (everything after the program). Without a
// palette file the "-pal" part is left out.
std::string CompilerArguments(const CBuildPrefs& prefs, const LevelBuildValues& level);

// The compiler's whole command line with the program's path.
std::string CompilerCommandLine(const std::string& program, const CBuildPrefs& prefs,
                                const LevelBuildValues& level);

// The engine runner's command line for the target (a script or a compiled
// level, without folder).
std::string EngineRunnerCommandLine(const std::string& program, const std::string& target, int nexus,
                                    const char* engineOptions);
