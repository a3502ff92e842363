#pragma once
// The game's default file names: its resource archive and its main script.

// "rizodo.kva"
const char* GetDefaultArchiveName();
// "rizodo.skr"
const char* GetDefaultScriptName();
