#pragma once
// Command ids of the application's menus and commands.

inline constexpr unsigned kCmdFileNew = 57600;
inline constexpr unsigned kCmdFileOpen = 57601;
inline constexpr unsigned kCmdFileMru1 = 57616;  // the recent files: 57616 + slot
inline constexpr unsigned kCmdFileMruLast = 57619;
inline constexpr unsigned kCmdAppAbout = 57664;
inline constexpr unsigned kCmdAppExit = 57665;
inline constexpr unsigned kCmdDefaultLayout = 32790;
inline constexpr unsigned kCmdPreferences = 32888;
inline constexpr unsigned kCmdTutorial = 32863;
// Posted to the main window at start: reopen the most recent file.
inline constexpr unsigned kCmdReopenRecent = 32973;
// Posted to the main window when the open level is to be read again from
// its file.
inline constexpr unsigned kCmdReloadLevel = 32970;
inline constexpr unsigned kCmdObjectModeAll = 32974;

// Command-table entry of the Tutorial command.
inline constexpr int kTutorialCommand = 99;
