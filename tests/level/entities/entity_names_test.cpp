// Default entity names and their counters, including names and numbers read
// from files that do not fit the counters or the name fields.

#include "level/entities/entity_names.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "level/entities/entity_factory.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/start_entity.h"
#include "tests/level/test_level_objects.h"

namespace {

// Each test starts with all three name counters at zero, and savedCounters_ lives as a member for
// the whole length of every test.
class EntityNames : public LevelStateTest {
protected:
    void SetUp() override {
        LevelStateTest::SetUp();
        // Runs after the base fixture's SetUp so the counters are zeroed last; the reset test
        // further down shows that this sets all three counters to 0.
        ResetEntityNameCounters();
    }

private:
    SavedEntityNameCounters savedCounters_;
};

// The counter fills the number, which is padded to at least three digits (7 gives "007", 1234
// stays as four), and then it moves on by one; at INT32_MAX the name still uses the maximum but
// the counter stays there, so every later default repeats "2147483647".
TEST_F(EntityNames, DefaultNamesTakeTheCounterAndMoveItOn) {
    int32_t counter = 7;
    EXPECT_EQ(MakeDefaultEntityName("pos_", counter), "pos_007");
    EXPECT_EQ(counter, 8);
    counter = 1234;
    EXPECT_EQ(MakeDefaultEntityName("_mdl_", counter), "_mdl_1234");
    counter = INT32_MAX;
    EXPECT_EQ(MakeDefaultEntityName("path_", counter), "path_2147483647");
    EXPECT_EQ(counter, INT32_MAX);  // stays at its maximum, never wraps
    EXPECT_EQ(MakeDefaultEntityName("_mdl_", counter), "_mdl_2147483647");
}

// Each case gives the counter before and after reading one name with the prefix "pos_"; the
// counter is only ever raised, to the number found, and never to that number plus one.
TEST_F(EntityNames, NumbersInNamesRaiseTheCounter) {
    struct Case {
        const char* name;
        int32_t before;
        int32_t after;
    };
    // Worked cases: "pos_3_pos_40" from 0 gives 3, because only the first "pos_" is read;
    // "pos_2147483648", one past INT32_MAX, clamps to INT32_MAX; "pos_-99999999999999" leaves 5,
    // because negative numbers are dropped before any clamping matters.
    const Case cases[] = {
        {"pos_007", 3, 7},
        {"pos_007", 9, 9},                     // never lowered
        {"pos_x", 3, 3},                       // no number
        {"start", 3, 3},                       // no prefix
        {"my_pos_12", 0, 12},                  // the prefix anywhere
        {"pos_3_pos_40", 0, 3},                // only the first occurrence counts
        {"pos_ 15", 0, 15},                    // blanks before the number, as "%d" reads
        {"pos_+21", 0, 21},                    // a sign
        {"pos_-50", 0, 0},                     // negative numbers never raise it
        {"pos_99999999999999", 5, INT32_MAX},  // saturates instead of overflowing
        {"pos_2147483648", 0, INT32_MAX},
        {"pos_-99999999999999", 5, 5},
    };
    for (const Case& c : cases) {
        int32_t counter = c.before;
        RaiseEntityNameCounter(c.name, "pos_", counter);
        EXPECT_EQ(counter, c.after) << c.name;
    }
    // A null name, a null prefix and an empty prefix are each ignored, so the counter keeps its 4.
    int32_t counter = 4;
    RaiseEntityNameCounter(nullptr, "pos_", counter);
    RaiseEntityNameCounter("pos_9", nullptr, counter);
    RaiseEntityNameCounter("pos_9", "", counter);
    EXPECT_EQ(counter, 4);
}

// A new start entity takes counter 0 for "pos_000" and leaves the counter at 1; reading "pos_007"
// sets the counter to 7 itself, so the next factory start is also named "pos_007" and moves the
// counter on to 8; both the entity name and the object name follow.
TEST_F(EntityNames, AStartNameReadFromAFileSetsTheNextDefault) {
    CStartEntity start;
    EXPECT_EQ(start.entityName, "pos_000");
    EXPECT_EQ(gLevelState.startNameCounter, 1);
    start.SetEntityName("pos_007");
    EXPECT_EQ(gLevelState.startNameCounter, 7);
    EXPECT_STREQ(start.GetEntityName(), "pos_007");
    EXPECT_STREQ(start.name, "pos_007");
    CLevelObj* next = CLevelObj::Create(OBJ_START);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(static_cast<CStartEntity*>(next)->GetEntityName(), "pos_007");
    EXPECT_STREQ(next->name, "pos_007");
    EXPECT_EQ(gLevelState.startNameCounter, 8);
    delete next;
}

// A 30-character path name is cut to 20 characters for the entity name and 19 for the object name,
// and its huge number clamps the counter at INT32_MAX; the loop shows that two later paths both
// get "path_2147483647" while the counter stays put; a model keeps 33 characters and a start
// entity 20.
TEST_F(EntityNames, HugeNumbersAndLongNamesFitTheirFields) {
    CPathEntity path;
    path.SetEntityName("path_99999999999999999999999999");
    EXPECT_EQ(gLevelState.pathNameCounter, INT32_MAX);
    EXPECT_EQ(std::string(path.GetEntityName()), "path_999999999999999");  // 20 characters
    EXPECT_EQ(std::string(path.name), "path_99999999999999");              // 19 characters
    for (int i = 0; i < 2; ++i) {
        CPathEntity next;
        EXPECT_EQ(next.entityName, "path_2147483647");
        EXPECT_EQ(gLevelState.pathNameCounter, INT32_MAX);
    }

    CModelEntity model;
    const std::string longName(60, 'm');
    model.SetEntityName(longName.c_str());
    EXPECT_EQ(std::string(model.GetEntityName()), std::string(33, 'm'));
    EXPECT_EQ(std::string(model.name), std::string(19, 'm'));

    CStartEntity start;
    start.SetEntityName(longName.c_str());
    EXPECT_EQ(std::string(start.GetEntityName()), std::string(20, 'm'));
}

// Null and empty names leave the default name as it was, so a blank name in a file never wipes it.
TEST_F(EntityNames, EmptyNamesAreIgnored) {
    CStartEntity start;
    const std::string before = start.entityName;
    start.SetEntityName(nullptr);
    start.SetEntityName("");
    EXPECT_EQ(start.entityName, before);
}

// TextOrNoName stands in "ndef" for null or empty text and hands back any other text unchanged.
TEST_F(EntityNames, ResetStartsAllThreeCountersAgain) {
    gLevelState.startNameCounter = 4;
    gLevelState.modelNameCounter = 5;
    gLevelState.pathNameCounter = 6;
    ResetEntityNameCounters();
    EXPECT_EQ(gLevelState.startNameCounter, 0);
    EXPECT_EQ(gLevelState.modelNameCounter, 0);
    EXPECT_EQ(gLevelState.pathNameCounter, 0);
    EXPECT_STREQ(TextOrNoName(nullptr), "ndef");
    EXPECT_STREQ(TextOrNoName(""), "ndef");
    EXPECT_STREQ(TextOrNoName("a"), "a");
}

}  // namespace
