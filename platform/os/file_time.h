#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// A file time as the programs store it: 100 ns ticks since 1 January 1601 (UTC), in two 32-bit
// words, low word first. Kept in this form so that times written into files stay compatible.
struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

uint64_t FileTimeTicks(const FILETIME& time);
FILETIME FileTimeFromTicks(uint64_t ticks);

// Between Unix time and file time; times before 1601 become 0.
FILETIME FileTimeFromUnix(int64_t seconds, long nanoseconds);
void FileTimeToUnix(const FILETIME& time, int64_t* seconds, long* nanoseconds);

// A calendar date and time of day, in the time's own zone (no zone conversion is made).
struct CivilTime {
    int year = 1601;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};
CivilTime FileTimeToCivil(const FILETIME& time);
// Dates before 1601 give 0.
FILETIME FileTimeFromCivil(const CivilTime& civil);

// Last-write time of a file. False when the file cannot be opened for reading (folders included);
// otherwise true, and *time is set when time is given and the time could be read.
bool GetFileWriteTime(std::string_view path, FILETIME* time);

// Sets the last-access and last-write time of a file (Linux keeps no creation time to set).
// False when the file cannot be opened for writing or the times cannot be set.
bool SetFileTimes(std::string_view path, const FILETIME& time);

}  // namespace plat
