#pragma once
// The editor's one string table: every message, caption and status text that
// code cites by a numeric id (names in string_ids.h).

#include <span>

struct StringTableEntry {
    int id;
    const char* text;
};

// Size of the buffer behind LoadResString, terminator included.
inline constexpr int kResStringSize = 256;

// All entries, sorted by id.
std::span<const StringTableEntry> StringTable();

// The text of an id; null when the table has none.
const char* FindStringText(int id);

// The text of an id in a buffer of this thread that the next call overwrites
// (cut to 255 characters); an empty text for an unknown id.
const char* LoadResString(int id);

// Gives the level model the table (EditServices.GetStringText).
void InstallStringTableServices();
