#pragma once
// Where build and run find their programs: the level compiler and the engine
// runner are looked for in the editor's tool folder ("bin") first, then in
// its own program folder.

#include <string>

inline constexpr const char* kCompilerProgram = "lvx2lvc";
inline constexpr const char* kEngineRunnerProgram = "vexo";

// The path of the program in the tool folder, else in the program folder: a
// file of the name, or of the name with ".exe", that may be run. Empty when
// neither folder has one (an empty folder text is no folder).
std::string FindBuildProgram(const std::string& toolFolder, const std::string& programFolder,
                             const std::string& name);
