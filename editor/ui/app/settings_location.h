#pragma once
// Where the settings file ZIVS.CFG lives: beside the program, as the editor
// always kept it, unless the program folder cannot be written (a system-wide
// installation); then in the user's configuration folder. A user who has no
// file of his own yet starts from the one beside the program.

#include <string>

inline constexpr const char kSettingsFileName[] = "ZIVS.CFG";
// The profile's key: the user's configuration folder of the editor.
inline constexpr const char kProfileKey[] = "ZIVS";

struct SettingsLocation {
    std::string loadPath;  // the file read at start-up
    std::string savePath;  // the file written at exit
};

SettingsLocation FindSettingsLocation(const std::string& programFolder);
