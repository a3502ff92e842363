// The date of a level source's "// Created" line.
#include <gtest/gtest.h>

#include "level/files/level_text_format.h"
#include "level/services/level_file_services.h"
#include "tests/platform/os/scoped_env.h"

namespace {

// Sets SOURCE_DATE_EPOCH, or removes it when given null, and then reads the date text under that
// setting.
std::string DateWith(const char* epoch) {
    testing_support::ScopedEnv env;
    if (epoch)
        env.Set("SOURCE_DATE_EPOCH", epoch);
    else
        env.Unset("SOURCE_DATE_EPOCH");
    return GetLevelDateText();
}

// The text is day.month.year with two-digit day and month. The second case is one second before
// the first day of 2026.
TEST(LevelDate, SourceDateEpochFixesTheDate) {
    // 1.1.2026 12:00 UTC, and the last second of 2025.
    EXPECT_EQ(DateWith("1767268800"), "01.01.2026");
    EXPECT_EQ(DateWith("1767225599"), "31.12.2025");
}

TEST(LevelDate, WithoutAUsableEpochItIsToday) {
    // The reference date is formatted from the current clock with the same formatter.
    const std::string today = LevelDateText(int64_t(std::time(nullptr)));
    // Unset, empty, non-numeric, trailing-garbage and negative values are all refused and fall
    // back to the current date.
    for (const char* bad : {static_cast<const char*>(nullptr), "", "soon", "12x", "-5"}) {
        const std::string date = DateWith(bad);
        // Midnight may pass between the two readings.
        EXPECT_TRUE(date == today || date == LevelDateText(int64_t(std::time(nullptr))))
            << (bad ? bad : "unset");
    }
}

// A GetDateText hook in LevelFileServices wins even over a valid epoch.
TEST(LevelDate, TheHookComesFirst) {
    testing_support::ScopedEnv env;
    env.Set("SOURCE_DATE_EPOCH", "1767268800");
    // The whole service set is copied and restored afterwards so later tests do not see the hook.
    // EXPECT does not return early, so the restore always runs.
    const LevelFileServiceSet saved = LevelFileServices;
    LevelFileServices.GetDateText = [] { return std::string("24.12.1999"); };
    EXPECT_EQ(GetLevelDateText(), "24.12.1999");
    LevelFileServices = saved;
}

}  // namespace
