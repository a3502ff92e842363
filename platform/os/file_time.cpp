/*
 * Converts between three forms of time: FILETIME (a 64-bit count of 100-nanosecond ticks from
 * 1601, kept in two 32-bit halves), Unix seconds with nanoseconds, and calendar fields. It reads
 * and sets file modification times through these conversions. The calendar helpers count days from
 * 1970, while FILETIME counts from 1601, so each direction shifts by kUnixEpochSeconds. Any time
 * before 1601 becomes the zero FILETIME.
 */
#include "platform/os/file_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/os/case_lookup.h"

namespace plat {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsPerDay = 86'400;
// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t kUnixEpochSeconds = 11'644'473'600;

// Days since 1 January 1970 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the end of the counted year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, so year -1 falls in era
    // -1, not era 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year.
void CivilFromDays(int64_t z, int* year, int* month, int* day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

// Negative seconds, meaning before 1601, give the zero FILETIME rather than wrapping the unsigned
// tick count.
FILETIME FromSeconds1601(int64_t seconds, int64_t sub_ticks) {
    if (seconds < 0) return {};
    return FileTimeFromTicks(static_cast<uint64_t>(seconds) * kTicksPerSecond + sub_ticks);
}

}  // namespace

uint64_t FileTimeTicks(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeFromTicks(uint64_t ticks) {
    FILETIME time;
    time.dwLowDateTime = static_cast<uint32_t>(ticks);
    time.dwHighDateTime = static_cast<uint32_t>(ticks >> 32);
    return time;
}

FILETIME FileTimeFromUnix(int64_t seconds, long nanoseconds) {
    // Out-of-range nanoseconds are dropped, not carried into the seconds. The rest is truncated to
    // whole ticks, so 1,234,567 ns gives 12,345 ticks.
    if (nanoseconds < 0 || nanoseconds >= 1'000'000'000) nanoseconds = 0;
    if (seconds < -kUnixEpochSeconds) return {};
    return FromSeconds1601(seconds + kUnixEpochSeconds, nanoseconds / 100);
}

void FileTimeToUnix(const FILETIME& time, int64_t* seconds, long* nanoseconds) {
    // Seconds come out negative for ticks before 1970, and nanoseconds are always a multiple of
    // 100.
    const uint64_t ticks = FileTimeTicks(time);
    *seconds = static_cast<int64_t>(ticks / kTicksPerSecond) - kUnixEpochSeconds;
    *nanoseconds = static_cast<long>(ticks % kTicksPerSecond) * 100;
}

CivilTime FileTimeToCivil(const FILETIME& time) {
    const uint64_t seconds = FileTimeTicks(time) / kTicksPerSecond;
    // The day count runs from 1601. kUnixEpochSeconds divides evenly by kSecondsPerDay, so
    // subtracting that many days gives the day number from 1970 that CivilFromDays expects.
    const int64_t days = static_cast<int64_t>(seconds / kSecondsPerDay);
    const int64_t of_day = static_cast<int64_t>(seconds % kSecondsPerDay);
    CivilTime civil;
    CivilFromDays(days - kUnixEpochSeconds / kSecondsPerDay, &civil.year, &civil.month, &civil.day);
    civil.hour = static_cast<int>(of_day / 3600);
    civil.minute = static_cast<int>(of_day / 60 % 60);
    civil.second = static_cast<int>(of_day % 60);
    return civil;
}

FILETIME FileTimeFromCivil(const CivilTime& civil) {
    // The fields are not range-checked. Day 32 of January rolls into February by the arithmetic,
    // and hours past 23 roll into the next day.
    const int64_t days = DaysFromCivil(civil.year, civil.month, civil.day);
    const int64_t seconds =
        days * kSecondsPerDay + civil.hour * 3600 + civil.minute * 60 + civil.second + kUnixEpochSeconds;
    return FromSeconds1601(seconds, 0);
}

bool GetFileWriteTime(std::string_view path, FILETIME* time) {
    const std::string real = ResolvePath(path);
    if (real.empty()) return false;
    // Non-blocking, so that a named pipe cannot hang the caller.
    const int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    // If fstat fails after the open succeeds, the call still returns true and leaves *time as it
    // was. A null time makes this a plain check that the file opens.
    const bool have_stat = fstat(fd, &st) == 0;
    close(fd);
    if (have_stat && S_ISDIR(st.st_mode)) return false;
    if (time && have_stat) *time = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return true;
}

bool SetFileTimes(std::string_view path, const FILETIME& time) {
    const std::string real = ResolvePath(path);
    if (real.empty()) return false;
    // Opening for writing needs write permission on the file itself.
    const int fd = open(real.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    int64_t seconds = 0;
    long nanoseconds = 0;
    FileTimeToUnix(time, &seconds, &nanoseconds);
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = nanoseconds;
    // futimens takes the access time first and the modification time second, and both get the same
    // value.
    times[1] = times[0];
    const bool ok = futimens(fd, times) == 0;
    close(fd);
    return ok;
}

}  // namespace plat
