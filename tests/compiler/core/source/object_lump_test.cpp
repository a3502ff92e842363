/*
 * Tests writing entity rows into the object lump and placing them back as rows. WriteObjects turns
 * each row of a known type into a binary record in gLevel.objects. The lump is little-endian: an
 * int32 record count, then int32 slot offsets measured from the lump start, then the records.
 * PlaceObjects rebuilds the rows from those bytes. WritePlaceWrite checks the round trip: writing,
 * placing and writing again must give the same bytes, so every field a record holds has to survive
 * the trip through pairs.
 */
#include "compiler/core/source/object_lump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/source/entity.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/source/object_placing.h"
#include "compiler/core/source/open_level_source.h"
#include "compiler/core/run/options.h"
#include "tests/compiler/core/log_capture.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

using source_test::CleanLevelState;
using source_test::CriticalMessage;
using source_test::DataPath;
using source_test::ObjectLumpBytes;

class ObjectLumpTest : public ::testing::Test {
protected:
    // A row per entity given as its pairs.
    void SetEntities(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
        // Rows are appended in the given order after clearing; repeated keys are added as separate
        // pairs, which LaterPairsOverwriteEarlierOnes relies on.
        ClearEntities();
        for (const auto& pairs : rows) {
            Entity& entity = gEntities[gEntityCount++];
            for (const auto& [key, value] : pairs) AddKeyValue(entity, key, value);
        }
    }

    // Writes the lump, places it and writes it again; expects the same bytes.
    std::vector<uint8_t> WritePlaceWrite() {
        WriteObjects();
        std::vector<uint8_t> first = ObjectLumpBytes();
        PlaceObjects();
        WriteObjects();
        EXPECT_EQ(ObjectLumpBytes(), first);
        return first;
    }

    const uint8_t* Record(const std::vector<uint8_t>& lump, int index) {
        // The slot for index i sits at 4 + 4 * i after the count, e.g. index 1 is read from bytes
        // 8 to 11, and its value is the record's offset from the lump start.
        return lump.data() + LoadI32(lump.data() + 4 + 4 * index);
    }

    LogCapture log_;
    CleanLevelState state_;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The golden bytes fix the whole format. WriteObjects exchanges the sun into row 0, so the level
// moves to row 1, and the exchange stays in the table. After placing, 8 rows and 9 slots are
// expected, and two rounds of placing and writing must still match the golden bytes.
TEST_F(ObjectLumpTest, EveryObjectTypeMatchesTheGoldenBytesAndSurvivesPlacing) {
    OpenLevelSource(DataPath("every_object.$$M"))->ReadAll(true);
    WriteObjects();
    std::vector<uint8_t> golden = source_test::ReadHexFile(DataPath("every_object_lump.hex"));
    EXPECT_EQ(ObjectLumpBytes(), golden);
    // The exchange that put the sun first stays in the table.
    EXPECT_STREQ(ValueForKey(gEntities[0], "type"), "sun");
    EXPECT_STREQ(ValueForKey(gEntities[1], "type"), "level");

    PlaceObjects();
    EXPECT_EQ(gEntityCount, 8);
    EXPECT_EQ(gPlacedObjectSlots, 9);
    WriteObjects();
    EXPECT_EQ(ObjectLumpBytes(), golden);
    // And once more, from the rows placed the second time.
    PlaceObjects();
    WriteObjects();
    EXPECT_EQ(ObjectLumpBytes(), golden);
}

// With noD3dLmaps set, the sun record is 56 bytes and stays after the light: 4 + 2 slots of 4 + 36
// + 56 = 104 bytes.
TEST_F(ObjectLumpTest, WithoutD3dLightmapsTheSunIsShortAndNotExchanged) {
    gOptions.noD3dLmaps = true;
    SetEntities({{{"type", "light"}, {"origin", "1 2 3"}, {"brightness", "100 50 25 300"}},
                 {{"type", "sun"}, {"sun_azm", "90"}}});
    std::vector<uint8_t> lump = WritePlaceWrite();
    ASSERT_EQ(lump.size(), 4u + 2 * 4 + 36 + 56);
    EXPECT_EQ(LoadI32(Record(lump, 0)), 2);
    const uint8_t* sun = Record(lump, 1);
    EXPECT_EQ(LoadI32(sun), 5);
    EXPECT_EQ(LoadF32(sun + 16), 90.0f);
    EXPECT_EQ(LoadF32(sun + 20), 45.0f);  // the default elevation
}

// The sun's flags word at offset 24 gets 1 when a lightmap block has been allocated and 16 in
// preview. SunRecordFlags reports the same value, and offset 28 holds 5.24 in every case.
TEST_F(ObjectLumpTest, SunFlagsTellPagesAndPreview) {
    struct Case {
        bool page;
        bool preview;
        int32_t flags;
    };
    for (const Case& c :
         {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 16}, Case{true, true, 17}}) {
        gLevel.Reset();
        if (c.page) gLevel.textures.AllocLightmapBlock(16, 8);
        gOptions.preview = c.preview;
        SetEntities({{{"type", "level"}}, {{"type", "sun"}}});
        WriteObjects();
        std::vector<uint8_t> lump = ObjectLumpBytes();
        ASSERT_EQ(lump.size(), 4u + 2 * 4 + 64);
        EXPECT_EQ(LoadI32(Record(lump, 0) + 24), c.flags);
        EXPECT_EQ(LoadF32(Record(lump, 0) + 28), 5.24f);
        EXPECT_EQ(gLevel.objects.SunRecordFlags(), c.flags);
    }
}

// A level row writes no record, so both a level alone and an empty table give a count of 0 and one
// zero slot: eight zero bytes.
TEST_F(ObjectLumpTest, ALevelWithoutObjectsHasOneEmptySlot) {
    SetEntities({{{"type", "level"}, {"wad", "a.$$w"}}});
    WriteObjects();
    EXPECT_EQ(ObjectLumpBytes(), std::vector<uint8_t>(8, 0));
    ClearEntities();
    WriteObjects();
    EXPECT_EQ(ObjectLumpBytes(), std::vector<uint8_t>(8, 0));
}

// Three records take four slots, so the first record starts at 4 + 4 * 4 = 20 and the unused
// fourth slot at byte 16 stays zero. The sun, third in the rows, is written first.
TEST_F(ObjectLumpTest, ASunAndTwoLightsUseThreeOfFourSlots) {
    SetEntities({{{"type", "level"}},
                 {{"type", "light"}, {"brightness", "1 2 3 4"}},
                 {{"type", "sun"}, {"sun_azm", "10"}, {"sun_elv", "20"}},
                 {{"type", "light"}, {"flags", "0110"}}});
    std::vector<uint8_t> lump = WritePlaceWrite();
    EXPECT_EQ(LoadI32(lump.data()), 3);
    EXPECT_EQ(LoadI32(lump.data() + 4), 20);  // after the count and four slots
    EXPECT_EQ(LoadI32(lump.data() + 16), 0);
    EXPECT_EQ(LoadI32(Record(lump, 0)), 5);
    EXPECT_EQ(LoadI32(Record(lump, 1)), 2);
    // The light flags are a bit string: "0110" is 6.
    EXPECT_EQ(LoadI32(Record(lump, 2) + 32), 6);
}

// In these cases a file name up to 32 characters is kept whole and a longer one is cut to 32. A
// short name with an action fits a plain type 3 record, but a 13- or 20-character name with an
// action is written as extended type 7 and placed back as "extended".
TEST_F(ObjectLumpTest, ModelFileNamesAndActions) {
    struct Case {
        const char* name;
        std::string file;
        const char* action;  // null: no action pair
        int32_t type;
        const char* placedFile;
        const char* placedAction;  // "" when there is no action pair
    };
    const Case cases[] = {
        {"short name with action", "tree.mdl", "grow", 3, "tree.mdl", "grow"},
        {"12 characters", "abcdefgh.mdl", nullptr, 3, "abcdefgh.mdl", ""},
        {"20 characters, no action", "a_longer_model_1.mdl", nullptr, 3, "a_longer_model_1.mdl", ""},
        {"32 characters, no action", std::string(28, 'x') + ".mdl", nullptr, 3, nullptr, ""},
        {"too long, no action", std::string(36, 'x') + ".mdl", nullptr, 3, nullptr, ""},
        // A plain record cannot hold both: it is written as an extended one.
        {"13 characters with action", "abcdefghi.mdl", "open_door", 7, "abcdefghi.mdl", "open_door"},
        {"20 characters with action", "a_longer_model_1.mdl", "go", 7, "a_longer_model_1.mdl", "go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pairs pairs = {{"type", "model"}, {"origin", "1 2 3"}, {"file", c.file}, {"name", "m_000"}};
        if (c.action) pairs.push_back({"action", c.action});
        pairs.push_back({"skills", "1 2 3 4 5 6 7 8"});
        pairs.push_back({"flags", "00000101"});
        SetEntities({{{"type", "level"}}, pairs});
        std::vector<uint8_t> lump = WritePlaceWrite();
        const uint8_t* record = Record(lump, 0);
        EXPECT_EQ(LoadI32(record), c.type);
        ASSERT_EQ(gEntityCount, 1);
        // A null placedFile means the name comes back as its first 32 characters: the 28 + 4
        // character name whole, the 36 + 4 one cut.
        std::string placed = c.placedFile ? c.placedFile : c.file.substr(0, 32);
        EXPECT_EQ(ValueForKey(gEntities[0], "file"), placed);
        EXPECT_STREQ(ValueForKey(gEntities[0], "action"), c.placedAction);
        if (c.type == 3) {
            // The plain record holds flags "00000101" as 5 at offset 128 and the eighth skill at
            // 96 + 28. The extended record moves them to 220 and 140 + 28, adds skills that stay 0
            // and sets albedo 50 for a converted plain model.
            EXPECT_EQ(LoadI32(record + 128), 5);
            EXPECT_EQ(LoadF32(record + 96 + 28), 8.0f);
        } else {
            EXPECT_EQ(LoadI32(record + 220), 5);
            EXPECT_EQ(LoadF32(record + 140 + 28), 8.0f);
            EXPECT_EQ(LoadF32(record + 140 + 32), 0.0f);
            EXPECT_EQ(LoadF32(record + 228), 50.0f);  // a plain model's albedo
            EXPECT_STREQ(ValueForKey(gEntities[0], "type"), "extended");
        }
    }
}

TEST_F(ObjectLumpTest, TextFieldsKeepTheirLimits) {
    // Each text field is cut to its record's room: the start name to 19 characters, the sound file
    // to "a_long_sound", and the extended file to 32 and its action to 19. The volume numbers come
    // back as float text except the last.
    SetEntities({{{"type", "start"}, {"name", "a_start_position_named_long"}},
                 {{"type", "sound"}, {"file", "a_long_sound_name.wav"}, {"volume", "50 1.5 1 2000"}},
                 {{"type", "extended"},
                  {"file", std::string(40, 'e')},
                  {"action", std::string(25, 'a')},
                  {"ent1", "3"},
                  {"ent2", "7"}}});
    std::vector<uint8_t> lump = WritePlaceWrite();
    EXPECT_STREQ(ValueForKey(gEntities[0], "name"), "a_start_position_na");
    EXPECT_STREQ(ValueForKey(gEntities[1], "file"), "a_long_sound");
    EXPECT_STREQ(ValueForKey(gEntities[1], "volume"), "50.000000 1.500000 1.000000 2000");
    EXPECT_EQ(ValueForKey(gEntities[2], "file"), std::string(32, 'e'));
    EXPECT_EQ(ValueForKey(gEntities[2], "action"), std::string(19, 'a'));
    const uint8_t* extended = Record(lump, 2);
    EXPECT_EQ(LoadI32(extended + 232), 3);
    EXPECT_EQ(LoadI32(extended + 236), 7);
    EXPECT_EQ(LoadF32(extended + 228), 0.0f);  // no albedo pair
}

TEST_F(ObjectLumpTest, LaterPairsOverwriteEarlierOnes) {
    // Where a key repeats, the later pair decides. Origin "4 x 6" sets x to 4 but cannot parse y,
    // so y keeps the 2 from the earlier pair. Name "pos" replaces "first_name" and zero-fills the
    // rest of the field at offset 36.
    SetEntities({{{"type", "start"},
                  {"angle", "45"},
                  {"mangle", "90 10"},
                  {"name", "first_name"},
                  {"name", "pos"},
                  {"origin", "1 2 3"},
                  {"origin", "4 x 6"}}});
    WriteObjects();
    std::vector<uint8_t> lump = ObjectLumpBytes();
    const uint8_t* start = Record(lump, 0);
    EXPECT_EQ(LoadF32(start + 4), 4.0f);
    EXPECT_EQ(LoadF32(start + 8), 2.0f);  // the second number is missing: kept
    EXPECT_EQ(LoadF32(start + 16), 90.0f);
    EXPECT_EQ(LoadF32(start + 20), 10.0f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(start + 36)), "pos");
    EXPECT_EQ(start[36 + 4], 0);  // the longer name before it is gone
}

TEST_F(ObjectLumpTest, APathStoresThePointsItHas) {
    // Each origin pair becomes one 12-byte point, so two pairs give 4 + 4 + 44 + 24 bytes with the
    // count 2 at offset 40. After placing, "range" reads back as that count rather than 5, and the
    // row's origin is the first point.
    SetEntities({{{"type", "path"},
                  {"name", "p"},
                  {"ambient", "0.5"},
                  {"range", "5"},
                  {"origin", "1 2 3"},
                  {"origin", "4 5 6"}}});
    std::vector<uint8_t> lump = WritePlaceWrite();
    ASSERT_EQ(lump.size(), 4u + 4 + 44 + 24);
    EXPECT_EQ(LoadI32(Record(lump, 0) + 40), 2);
    EXPECT_STREQ(ValueForKey(gEntities[0], "range"), "2");
    EXPECT_EQ(gEntities[0].origin[2], 3.0f);
}

TEST_F(ObjectLumpTest, FloatsSurvivePlacingExactly) {
    // Values that need every float digit, such as 1.0000001 and 1e-8, must come back bit-identical
    // after being turned into pair text and read again.
    SetEntities({{{"type", "light"},
                  {"origin", "1.0000001 1234.5678 -0.0000001"},
                  {"brightness", "3.1415927 1e-8 100.00000164 299.99997"}}});
    std::vector<uint8_t> lump = WritePlaceWrite();
    EXPECT_EQ(LoadF32(Record(lump, 0) + 4), 1.0000001f);
    EXPECT_EQ(LoadF32(Record(lump, 0) + 12), -0.0000001f);
    EXPECT_EQ(LoadF32(Record(lump, 0) + 20), 1e-8f);
}

TEST_F(ObjectLumpTest, WriteErrors) {
    SetEntities({{{"type", "start"}}});
    WriteObjects();
    // Type numbers 8 and -1 are outside the known record kinds and raise E02B.
    EXPECT_EQ(CriticalMessage([] { WriteObjectRecord(gEntities[0], 8, 100); }),
              "E02B: Can\u00b4t write Unknown entity type");
    EXPECT_EQ(CriticalMessage([] { WriteObjectRecord(gEntities[0], -1, 100); }),
              "E02B: Can\u00b4t write Unknown entity type");
    // The level has no record.
    EXPECT_EQ(WriteObjectRecord(gEntities[0], 0, 100), 100u);

    // A path too large for the lump.
    Pairs path = {{"type", "path"}};
    // Ninety thousand 12-byte points cannot fit in the lump, so writing stops with E011.
    for (int i = 0; i < 90000; ++i) path.push_back({"origin", "0 0 0"});
    SetEntities({path});
    EXPECT_EQ(CriticalMessage([] { WriteObjects(); }), "E011: Map size - too many objects");
}

TEST_F(ObjectLumpTest, RowsWithoutAKnownTypeWriteNothing) {
    // The first row has no type, and "Light" does not match "light", so only the middle row writes
    // a record; its later "light" pair makes it type 2.
    SetEntities({{{"name", "x"}}, {{"type", "door"}, {"type", "light"}}, {{"type", "Light"}}});
    WriteObjects();
    std::vector<uint8_t> lump = ObjectLumpBytes();
    EXPECT_EQ(LoadI32(lump.data()), 1);
    EXPECT_EQ(LoadI32(Record(lump, 0)), 2);
}

}  // namespace
