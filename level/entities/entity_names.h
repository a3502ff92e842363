#pragma once
// The default names of start, model and path entities ("pos_000",
// "_mdl_000", "path_000", ...) and their process-wide counters, kept in
// gLevelState. A counter only grows: each new entity takes its number and
// moves it on, and a name read from a level raises it to the number in the
// name, so new default names follow the highest one seen.
//
// Names come from level files, so their numbers may be anything: a number
// too large for the counter saturates at the counter's maximum, and the
// counter never wraps to a negative value.

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/files/level_text_format.h"

class CLevelObj;

inline constexpr const char* kStartNamePrefix = "pos_";
inline constexpr const char* kModelNamePrefix = "_mdl_";
inline constexpr const char* kPathNamePrefix = "path_";

// prefix followed by the counter in three digits at least; the counter then
// moves on by one (staying at its maximum once there).
std::string MakeDefaultEntityName(const char* prefix, int32_t& counter);

// When name contains prefix and its first occurrence is followed by a
// decimal number (leading blanks and a sign allowed), and that number is
// greater than the counter, the counter takes it.
void RaiseEntityNameCounter(const char* name, const char* prefix, int32_t& counter);

// SetEntityName of the named entity kinds: a null or empty name does
// nothing; otherwise the counter is raised by the name's number, the field
// takes at most maxLength characters of the name and the object's name the
// first 19 of those.
void AssignEntityName(CLevelObj& object, std::string& field, const char* name, size_t maxLength,
                      const char* prefix, int32_t& counter);

// The word that stands for an empty name in level files.
inline constexpr const char* kNoName = kLevelNoName;
// text, or "ndef" for none or an empty text.
inline const char* TextOrNoName(const char* text) {
    return text && *text ? text : kNoName;
}

// Back to 0 for all three counters (for a level tree that is destroyed).
void ResetEntityNameCounters();
