// Type names and codes of the level objects.

#include <gtest/gtest.h>

#include <string>

#include "tests/level/test_level_objects.h"

namespace {

// Pairs a 32-bit type code with its expected name. The same shape serves the name lookup, the code
// lookup and the index table below.
struct NameCase {
    uint32_t code;
    const char* name;
};

// Expected names pair codes with extra low bits with their base name (0x80880 and 0x80840 give
// Model, 0x100042 gives Block). 0x80100 and 0x82000 give Entity, and codes such as 0x30000,
// 0x200000, 0 and 0xFFFFFFFF give Undef.
TEST(ObjectTypes, TypeNameByCode) {
    const NameCase cases[] = {
        {0x10000, "Group"},  {0x20000, "Group"},  {0x40000, "Mesh"},     {0x80000, "Entity"},
        {0x80200, "Start"},  {0x80400, "Light"},  {0x80800, "Model"},    {0x80880, "Model"},
        {0x80840, "Model"},  {0x81000, "Sound"},  {0x84000, "Path"},     {0x100000, "Block"},
        {0x100042, "Block"}, {0x80100, "Entity"}, {0x82000, "Entity"},   {0x200000, "Undef"},
        {0x30000, "Undef"},  {0, "Undef"},        {0xFFFFFFFF, "Undef"},
    };
    // The hex code is streamed into the failure message, so a failing case names its code.
    for (const NameCase& c : cases) EXPECT_STREQ(CLevelObj::TypeName(c.code), c.name) << std::hex << c.code;
}

// Matching ignores case but must be exact: "Groups" gives 0. "Group" yields 0x20000, never
// 0x10000, although both codes are named Group. "Undef", "Root" and the empty name all answer 0.
TEST(ObjectTypes, TypeCodeIgnoresCase) {
    const NameCase cases[] = {{0x20000, "Group"},
                              {0x20000, "GROUP"},
                              {0x40000, "mesh"},
                              {0x100000, "Block"},
                              {0x80000, "entity"},
                              {0x80200, "Start"},
                              {0x80400, "light"},
                              {0x80800, "MoDeL"},
                              {0x81000, "sound"},
                              {0x84000, "PATH"},
                              {0, "Undef"},
                              {0, "Root"},
                              {0, ""},
                              {0, "Groups"}};
    for (const NameCase& c : cases) EXPECT_EQ(CLevelObj::TypeCode(c.name), c.code) << c.name;
    // A null name is answered with 0 rather than dereferenced.
    EXPECT_EQ(CLevelObj::TypeCode(nullptr), 0u);
}

// The index table has exactly ten entries in this order. Index 0 is Undef with code 0, and only
// 0x20000 of the two Group codes appears.
TEST(ObjectTypes, TypeNameByIndexWalksTheTable) {
    const NameCase table[] = {
        {0, "Undef"},       {0x20000, "Group"}, {0x40000, "Mesh"},  {0x100000, "Block"}, {0x80000, "Entity"},
        {0x80200, "Start"}, {0x80400, "Light"}, {0x80800, "Model"}, {0x81000, "Sound"},  {0x84000, "Path"}};
    for (int i = 0; i < 10; ++i) {
        // Seeding 0xDEAD proves the call writes the code for every valid index.
        uint32_t code = 0xDEAD;
        EXPECT_STREQ(CLevelObj::TypeNameByIndex(i, &code), table[i].name);
        EXPECT_EQ(code, table[i].code) << i;
        // A null out-pointer still yields the name.
        EXPECT_STREQ(CLevelObj::TypeNameByIndex(i, nullptr), table[i].name);
    }
    // Indices outside 0..9 return null and still reset the code to 0.
    for (int i : {-1, 10, 1000}) {
        uint32_t code = 0xDEAD;
        EXPECT_EQ(CLevelObj::TypeNameByIndex(i, &code), nullptr);
        EXPECT_EQ(code, 0u);
    }
}

// GetTypeLabel returns the type name. It sets *own to the object's own name only when that name
// differs from the type name ignoring case, so "LIGHT" gives null and "lamp 1" gives itself.
TEST(ObjectTypes, TypeLabelGivesTheOwnNameOnlyWhenItDiffers) {
    TestLeaf leaf(OBJ_LIGHT);
    // The "stale" seed shows *own is overwritten in both cases.
    const char* own = "stale";
    leaf.SetName("LIGHT");
    EXPECT_STREQ(CLevelObj::GetTypeLabel(&leaf, &own), "Light");
    EXPECT_EQ(own, nullptr);

    leaf.SetName("lamp 1");
    EXPECT_STREQ(CLevelObj::GetTypeLabel(&leaf, &own), "Light");
    EXPECT_STREQ(own, "lamp 1");
    EXPECT_STREQ(CLevelObj::GetTypeLabel(&leaf, nullptr), "Light");

    own = "stale";
    // A null object returns null and also clears *own.
    EXPECT_EQ(CLevelObj::GetTypeLabel(nullptr, &own), nullptr);
    EXPECT_EQ(own, nullptr);
}

}  // namespace
