/*
 * Tests PlaceObjects, which reads the object lump in gLevel.objects back into entity rows, and
 * SetLightValues, which derives a light's range and color from its stored numbers. Lumps are built
 * by hand with LumpOf and LightRecord and copied into the lump buffer by SetLump. The tests then
 * check the rows, the light table from PlacedLights, the log line, and the critical error for
 * lumps whose count, offsets or record sizes do not add up.
 */
#include "compiler/core/source/object_placing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compiler/core/source/entity.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/source/object_lump.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

using source_test::CleanLevelState;
using source_test::CriticalMessage;

class ObjectPlacingTest : public ::testing::Test {
protected:
    // Puts the bytes into the object lump.
    void SetLump(const std::vector<uint8_t>& bytes) {
        // The copy is skipped for an empty vector, but the length is still set, so an empty input
        // gives a lump of length 0.
        if (!bytes.empty()) std::memcpy(gLevel.objects.lump.data(), bytes.data(), bytes.size());
        gLevel.objects.lumpLength = static_cast<int32_t>(bytes.size());
    }

    LogCapture log_;
    CleanLevelState state_;
};

// A lump of the given records, one slot each.
std::vector<uint8_t> LumpOf(const std::vector<std::vector<uint8_t>>& records) {
    // The header has the count plus one slot per record. Each slot gets the lump size just before
    // its record is appended, e.g. two 36-byte records get offsets 12 and 48.
    std::vector<uint8_t> lump(4 + 4 * records.size());
    StoreI32(lump.data(), static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        StoreI32(lump.data() + 4 + 4 * i, static_cast<int32_t>(lump.size()));
        lump.insert(lump.end(), records[i].begin(), records[i].end());
    }
    return lump;
}

std::vector<uint8_t> LightRecord(float red, float green, float blue, float range, int32_t flags = 0) {
    // A 36-byte light record: type 2 at 0, origin 10 20 30 at 4 to 12, color at 16 to 24, range at
    // 28 and flags at 32.
    std::vector<uint8_t> record(36);
    StoreI32(record.data(), 2);
    StoreF32(record.data() + 4, 10.0f);
    StoreF32(record.data() + 8, 20.0f);
    StoreF32(record.data() + 12, 30.0f);
    StoreF32(record.data() + 16, red);
    StoreF32(record.data() + 20, green);
    StoreF32(record.data() + 24, blue);
    StoreF32(record.data() + 28, range);
    StoreI32(record.data() + 32, flags);
    return record;
}

TEST_F(ObjectPlacingTest, LightRules) {
    struct Case {
        float red, green, blue, range;
        bool mono;
        float rowRange;
        float color[3];
    };
    // In these cases each color is the value times 3 over the row range, e.g. 100 × 3 / 300 = 1.0.
    // A range of 0 reads as 350 and 0.5 as 1. When red and green are zero, blue stands for all
    // three channels, with blue of 1 or less read as 50. Mono makes the color white.
    const Case cases[] = {
        {100, 50, 25, 300, false, 300, {1.0f, 0.5f, 0.25f}},
        {0, 0, 0, 0, false, 300, {0.5f, 0.5f, 0.5f}},  // blue 1 or less becomes 50, for all three
        {0, 0, 1, 300, false, 300, {0.5f, 0.5f, 0.5f}},
        {0, 0, 200, 600, false, 600, {1.0f, 1.0f, 1.0f}},
        {0, 10, 0, 300, false, 300, {0.0f, 0.1f, 0.0f}},  // green alone stays as it is
        {100, 50, 25, 300, true, 300, {1.0f, 1.0f, 1.0f}},
        {100, 50, 25, 0, false, 350, {300.0f / 350, 150.0f / 350, 75.0f / 350}},
        {100, 50, 25, 0.5f, false, 1, {300.0f, 150.0f, 75.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.red << " " << c.green << " " << c.blue << " " << c.range << " " << c.mono);
        gOptions.mono = c.mono;
        Entity row;
        SetLightValues(row, c.red, c.green, c.blue, c.range);
        EXPECT_FLOAT_EQ(row.lightRange, c.rowRange);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(row.lightColor[i], c.color[i]) << i;
    }
}

TEST_F(ObjectPlacingTest, LightsBecomeTheLightTableAndKeepTheirStoredValues) {
    std::vector<uint8_t> sun(64);
    StoreI32(sun.data(), 5);
    // A zero 64-byte type 5 record stands for the sun; the first light's zero numbers become range
    // 300 and color 0.5 by the rules in LightRules.
    SetLump(LumpOf({sun, LightRecord(0, 0, 0, 0, 1), LightRecord(100, 50, 25, 300)}));
    PlaceObjects();

    ASSERT_EQ(gEntityCount, 3);
    std::vector<const Entity*> lights = PlacedLights();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0], &gEntities[1]);
    EXPECT_EQ(lights[0]->typeName, "light");
    EXPECT_EQ(lights[0]->origin[1], 20.0f);
    EXPECT_EQ(lights[0]->lightRange, 300.0f);
    EXPECT_EQ(lights[0]->lightColor[0], 0.5f);
    EXPECT_EQ(lights[0]->lightFlags, 1);
    // The pairs hold what the record held, not the derived values.
    EXPECT_STREQ(ValueForKey(*lights[0], "brightness"), "0.000000 0.000000 0.000000 0.000000");
    EXPECT_STREQ(ValueForKey(*lights[0], "flags"), "00000001");
    EXPECT_STREQ(ValueForKey(*lights[1], "flags"), "");
    EXPECT_EQ(gEntities[0].typeName, "sun");
    EXPECT_STREQ(ValueForKey(gEntities[0], "sun_elv"), "0.000000");
    EXPECT_EQ(log_.text(), " \nPlacing 3 objects ..... ok");
}

TEST_F(ObjectPlacingTest, RowsOfEveryRecordType) {
    ClearEntities();
    const std::vector<std::vector<std::pair<std::string, std::string>>> rows = {
        {{"type", "start"}, {"origin", "1 2 3"}, {"mangle", "90 10 5"}, {"name", "pos_001"}},
        {{"type", "model"}, {"origin", "4 5 6"}, {"mangle", "45 0 0"}, {"file", "tree.mdl"}},
        {{"type", "extended"}, {"origin", "7 8 9"}, {"mangle", "30 0 0"}},
        {{"type", "sound"}, {"origin", "-1 -2 -3"}, {"flags", "0101"}},
        {{"type", "path"}, {"origin", "5 5 5"}, {"origin", "6 6 6"}},
        {{"type", "sun"}, {"sun_azm", "10"}},
    };
    for (const auto& pairs : rows) {
        Entity& entity = gEntities[gEntityCount++];
        for (const auto& [key, value] : pairs) AddKeyValue(entity, key, value);
    }
    // The rows are written first and then placed, so this checks the pair text that placing
    // produces from each record kind.
    WriteObjects();
    PlaceObjects();
    ASSERT_EQ(gEntityCount, 6);
    // The sun was exchanged with row 0 before writing.
    const char* types[] = {"sun", "model", "extended", "sound", "path", "start"};
    // Writing exchanged the sun with row 0, so the start row ends last.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gEntities[i].typeName, types[i]) << i;
    // The start's mangle "90 10 5" sets its angle to 90, while the sound row has no angle and
    // stays 0.
    EXPECT_EQ(gEntities[5].angle, 90.0f);
    EXPECT_EQ(gEntities[5].origin[2], 3.0f);
    EXPECT_STREQ(ValueForKey(gEntities[5], "mangle"), "90.000000 10.000000 5.000000");
    EXPECT_EQ(gEntities[1].angle, 45.0f);
    EXPECT_EQ(gEntities[2].angle, 30.0f);
    EXPECT_EQ(gEntities[2].origin[0], 7.0f);
    EXPECT_EQ(gEntities[3].angle, 0.0f);
    EXPECT_EQ(gEntities[3].origin[1], -2.0f);
    // Flags "0101" are written as 5 and come back padded to eight digits.
    EXPECT_STREQ(ValueForKey(gEntities[3], "flags"), "00000101");
    EXPECT_EQ(gEntities[4].origin[0], 5.0f);
    EXPECT_EQ(gEntities[0].origin[0], 0.0f);
}

TEST_F(ObjectPlacingTest, QuietPlacesWithoutALogLine) {
    gOptions.quiet = true;
    SetLump(LumpOf({LightRecord(1, 2, 3, 4)}));
    PlaceObjects();
    EXPECT_EQ(gEntityCount, 1);
    EXPECT_EQ(log_.text(), "");
}

// The 8-byte level record and the type 99 record make no rows; only the light becomes a row,
// though all four slots are counted.
TEST_F(ObjectPlacingTest, RecordsWithoutARowAndEmptySlotsAreSkipped) {
    std::vector<uint8_t> level(8);
    std::vector<uint8_t> unknown(40);
    StoreI32(unknown.data(), 99);
    std::vector<uint8_t> lump = LumpOf({level, unknown, LightRecord(1, 2, 3, 4)});
    // A fourth slot, empty, beyond the count.
    StoreI32(lump.data(), 4);
    // Inserting the extra zero slot moves every record 4 bytes later, so each of the three
    // existing offsets is raised by 4.
    lump.insert(lump.begin() + 16, {0, 0, 0, 0});
    for (int i = 0; i < 3; ++i) StoreI32(lump.data() + 4 + 4 * i, LoadI32(lump.data() + 4 + 4 * i) + 4);
    SetLump(lump);
    PlaceObjects();
    EXPECT_EQ(gEntityCount, 1);
    EXPECT_EQ(gPlacedObjectSlots, 4);
    EXPECT_EQ(gEntities[0].typeName, "light");
}

TEST_F(ObjectPlacingTest, AnEmptyLumpPlacesNothing) {
    SetLump({});
    // With length 0 nothing is placed, but the log line is still written.
    PlaceObjects();
    EXPECT_EQ(gEntityCount, 0);
    EXPECT_EQ(log_.text(), " \nPlacing 0 objects ..... ok");
}

// Each case breaks one rule of the layout; all of them must raise the same "Invalid LVC file
// format" message.
TEST_F(ObjectPlacingTest, LumpsThatDoNotAddUpAreRefused) {
    std::vector<uint8_t> light = LumpOf({LightRecord(1, 2, 3, 4)});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than the count", {1, 0}});
    {
        std::vector<uint8_t> bytes = light;
        StoreI32(bytes.data(), -1);
        cases.push_back({"negative count", bytes});
    }
    {
        std::vector<uint8_t> bytes = light;
        StoreI32(bytes.data(), 20);
        cases.push_back({"count beyond the lump", bytes});
    }
    {
        std::vector<uint8_t> bytes = light;
        StoreI32(bytes.data() + 4, 4);
        cases.push_back({"offset inside the slots", bytes});
    }
    {
        std::vector<uint8_t> bytes = light;
        StoreI32(bytes.data() + 4, 100);
        cases.push_back({"offset beyond the lump", bytes});
    }
    {
        std::vector<uint8_t> bytes = light;
        bytes.resize(bytes.size() - 1);
        cases.push_back({"record cut short", bytes});
    }
    {
        // A 44-byte path header with its point count at offset 40 and no point bytes after it, so
        // any positive count runs past the lump.
        std::vector<uint8_t> path(44);
        StoreI32(path.data(), 6);
        StoreI32(path.data() + 40, 2);
        cases.push_back({"path points beyond the lump", LumpOf({path})});
        StoreI32(path.data() + 40, -1);
        cases.push_back({"negative point count", LumpOf({path})});
        StoreI32(path.data() + 40, 0x7fffffff);
        cases.push_back({"huge point count", LumpOf({path})});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLump(c.bytes);
        EXPECT_EQ(CriticalMessage([] { PlaceObjects(); }), " \nInvalid LVC file format");
    }
}

TEST_F(ObjectPlacingTest, MoreRecordsThanRowsAreRefused) {
    // kMaxEntities records exactly fill the rows; one more record raises E011.
    std::vector<std::vector<uint8_t>> records(kMaxEntities, LightRecord(1, 2, 3, 4));
    SetLump(LumpOf(records));
    PlaceObjects();
    EXPECT_EQ(gEntityCount, kMaxEntities);
    records.push_back(LightRecord(1, 2, 3, 4));
    SetLump(LumpOf(records));
    EXPECT_EQ(CriticalMessage([] { PlaceObjects(); }), "E011: Map size - too many objects");
}

}  // namespace
