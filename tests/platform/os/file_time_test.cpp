/*
 * Checks the conversions between a two-word file time, a 64-bit count of 100 ns ticks since 1601,
 * Unix seconds with nanoseconds, and a broken-down civil date. It then reads and sets the write
 * time of a real file. One fixed instant, given both as ticks and as its low and high words,
 * anchors the tests.
 */
#include "platform/os/file_time.h"

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteText;

// 1 March 2001 09:05:59 UTC: 126279111590000000 ticks of 100 ns since 1601.
constexpr uint32_t kLow = 0xd4dfb580;
constexpr uint32_t kHigh = 0x01c0a22e;

TEST(FileTime, WordsAndTicks) {
    const plat::FILETIME time = plat::FileTimeFromTicks(126279111590000000ull);
    // The low word holds the lower 32 bits of the tick count and the high word the upper 32.
    EXPECT_EQ(time.dwLowDateTime, kLow);
    EXPECT_EQ(time.dwHighDateTime, kHigh);
    EXPECT_EQ(plat::FileTimeTicks(time), 126279111590000000ull);
}

TEST(FileTime, UnixEpochAndBack) {
    const plat::FILETIME epoch = plat::FileTimeFromUnix(0, 0);
    // The Unix epoch lies 11644473600 seconds after 1601, at 10000000 ticks per second.
    EXPECT_EQ(plat::FileTimeTicks(epoch), 116444736000000000ull);
    int64_t seconds = 0;
    long nanoseconds = 0;
    // 123456700 ns is a whole number of 100 ns ticks, so it comes back exactly.
    plat::FileTimeToUnix(plat::FileTimeFromUnix(983437559, 123456700), &seconds, &nanoseconds);
    EXPECT_EQ(seconds, 983437559);
    EXPECT_EQ(nanoseconds, 123456700);
    // Before 1601 there is no file time.
    EXPECT_EQ(plat::FileTimeTicks(plat::FileTimeFromUnix(-11644473601, 0)), 0u);
}

TEST(FileTime, CivilDates) {
    plat::FILETIME time;
    time.dwLowDateTime = kLow;
    time.dwHighDateTime = kHigh;
    const plat::CivilTime civil = plat::FileTimeToCivil(time);
    EXPECT_EQ(civil.year, 2001);
    EXPECT_EQ(civil.month, 3);
    EXPECT_EQ(civil.day, 1);
    EXPECT_EQ(civil.hour, 9);
    EXPECT_EQ(civil.minute, 5);
    EXPECT_EQ(civil.second, 59);
    EXPECT_EQ(plat::FileTimeTicks(plat::FileTimeFromCivil(civil)), 126279111590000000ull);

    // All-zero words are tick zero, the first day of 1601.
    const plat::CivilTime start = plat::FileTimeToCivil(plat::FILETIME{});
    EXPECT_EQ(start.year, 1601);
    EXPECT_EQ(start.month, 1);
    EXPECT_EQ(start.day, 1);

    // A leap day survives the round trip.
    plat::CivilTime leap;
    leap.year = 2024;
    leap.month = 2;
    leap.day = 29;
    leap.hour = 23;
    leap.minute = 59;
    leap.second = 58;
    // The round trip through ticks must keep February 29 of a leap year rather than roll it into
    // March.
    const plat::CivilTime back = plat::FileTimeToCivil(plat::FileTimeFromCivil(leap));
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.second, 58);
}

TEST(FileTime, SetThenGetOnDisk) {
    TempDir dir;
    WriteText(dir.file("t.txt"), "x");
    plat::FILETIME time;
    time.dwLowDateTime = kLow;
    time.dwHighDateTime = kHigh;
    // The upper-case name reaches the lower-case file, so SetFileTimes matches names without
    // regard to case.
    ASSERT_TRUE(plat::SetFileTimes(dir.file("T.TXT"), time));
    plat::FILETIME read;
    ASSERT_TRUE(plat::GetFileWriteTime(dir.file("t.txt"), &read));
    EXPECT_EQ(plat::FileTimeTicks(read), plat::FileTimeTicks(time));
    // The time is optional.
    EXPECT_TRUE(plat::GetFileWriteTime(dir.file("t.txt"), nullptr));
}

TEST(FileTime, MissingFilesAndFoldersFail) {
    TempDir dir;
    plat::FILETIME time;
    EXPECT_FALSE(plat::GetFileWriteTime(dir.file("missing"), &time));
    // A folder is refused by both calls, not just a missing path.
    EXPECT_FALSE(plat::GetFileWriteTime(dir.path().string(), &time));
    EXPECT_FALSE(plat::SetFileTimes(dir.file("missing"), time));
    EXPECT_FALSE(plat::SetFileTimes(dir.path().string(), time));
}

}  // namespace
