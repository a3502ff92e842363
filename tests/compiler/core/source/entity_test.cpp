/*
 * Tests the object-type names and their lookup, the search of the entity table by type and of a
 * row by key, the length limits of key-value pairs, and clearing of the table. AddRow fills rows
 * of the global gEntities in order and raises gEntityCount. CleanLevelState gives each test that
 * touches the table an empty start.
 */
#include "compiler/core/source/entity.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/core/source/object_types.h"
#include "compiler/core/source/source_block.h"
#include "tests/compiler/core/source_test_support.h"

namespace {

using source_test::CleanLevelState;

// AddRow takes the row at gEntityCount and then raises the count, so rows are numbered in call
// order starting at 0.
Entity& AddRow(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Entity& entity = gEntities[gEntityCount++];
    for (const auto& [key, value] : pairs) AddKeyValue(entity, key, value);
    return entity;
}

TEST(ObjectTypes, NamesAndIndices) {
    const char* names[] = {"level", "start", "light", "model", "sound", "sun", "path", "extended"};
    // Each name's index is its position in kObjectTypeNames.
    for (int i = 0; i < kObjectTypeCount; ++i) {
        EXPECT_STREQ(kObjectTypeNames[i], names[i]);
        EXPECT_EQ(ObjectTypeIndex(names[i]), i);
    }
    // Null, empty, differently cased and longer names all give -1, so matching is exact.
    EXPECT_EQ(ObjectTypeIndex(nullptr), -1);
    EXPECT_EQ(ObjectTypeIndex(""), -1);
    EXPECT_EQ(ObjectTypeIndex("Sun"), -1);
    EXPECT_EQ(ObjectTypeIndex("model_ex"), -1);
}

TEST(Entities, FindsRowsByTypeAndValuesByKey) {
    CleanLevelState state;
    AddRow({{"type", "level"}, {"wad", "a.$$w"}});
    AddRow({{"name", "x"}, {"type", "sun"}, {"type", "light"}});
    Entity& light =
        AddRow({{"type", "light"}, {"origin", "1 2.5"}, {"origin", "7 8 9"}, {"Origin", "3 3 3"}});
    AddRow({{"type", "sun"}});

    EXPECT_EQ(FindEntityOfType(kObjectLevel), 0);
    EXPECT_EQ(FindEntityOfType(kObjectSun), 1);
    // Row 1's second "type" pair is "light", so row 1 is found before row 2, whose only type is
    // light.
    EXPECT_EQ(FindEntityOfType(kObjectLight), 1);  // any "type" pair of the row counts
    EXPECT_EQ(FindEntityOfType(kObjectPath), -1);

    // When a key appears twice the first value wins, and "Origin" is a separate key, so lookup is
    // case-sensitive.
    EXPECT_STREQ(ValueForKey(light, "origin"), "1 2.5");
    EXPECT_STREQ(ValueForKey(light, "Origin"), "3 3 3");
    EXPECT_STREQ(ValueForKey(light, "missing"), "");
    float vector[3] = {9, 9, 9};
    // "1 2.5" holds only two numbers; the third component becomes 0 and is not left at 9. A
    // missing key gives 0 as well.
    GetVectorForKey(light, "origin", vector);
    EXPECT_EQ(vector[0], 1.0f);
    EXPECT_EQ(vector[1], 2.5f);
    EXPECT_EQ(vector[2], 0.0f);
    GetVectorForKey(light, "missing", vector);
    EXPECT_EQ(vector[0], 0.0f);

    // Rows beyond the count are not searched.
    gEntityCount = 1;
    EXPECT_EQ(FindEntityOfType(kObjectSun), -1);
}

TEST(Entities, PairsKeepTheirLimits) {
    Entity entity;
    // A 40-character key is cut to 31 characters and a 2000-character value to 1023.
    AddKeyValue(entity, std::string(40, 'k'), std::string(2000, 'v'));
    // NewKeyValue appends an empty pair after the first one.
    KeyValue& pair = NewKeyValue(entity);
    EXPECT_TRUE(pair.key.empty());
    EXPECT_TRUE(pair.value.empty());
    ASSERT_EQ(entity.pairs.size(), 2u);
    EXPECT_EQ(entity.pairs[0].key, std::string(31, 'k'));
    EXPECT_EQ(entity.pairs[0].value, std::string(1023, 'v'));
    FreeKeyValueList(entity.pairs);
    EXPECT_TRUE(entity.pairs.empty());
}

TEST(Entities, ClearingFreesBlocksAndEveryField) {
    CleanLevelState state;
    Entity& entity = AddRow({{"type", "light"}});
    auto* block = new SourceBlock;
    block->faces = new BlockFace;
    block->next = new SourceBlock;
    entity.blocks = block;
    entity.origin[0] = 1;
    entity.lightRange = 300;
    entity.typeName = "light";
    gPlacedObjectSlots = 5;

    // ClearEntities frees the block list with its faces, resets every field of the row, and sets
    // both counters to 0.
    ClearEntities();  // the sanitizer would report the blocks if they leaked
    EXPECT_EQ(gEntityCount, 0);
    EXPECT_EQ(gPlacedObjectSlots, 0);
    EXPECT_EQ(entity.blocks, nullptr);
    EXPECT_TRUE(entity.pairs.empty());
    EXPECT_EQ(entity.origin[0], 0.0f);
    EXPECT_EQ(entity.lightRange, 0.0f);
    EXPECT_TRUE(entity.typeName.empty());
}

}  // namespace
