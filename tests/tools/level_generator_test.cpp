// Generated levels: the requested size, the same level for the same seed,
// sound blocks and entities in the rooms, and the build files a real build
// writes.
#include "tools/levelgen/level_generator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "level/blocks/block_object.h"
#include "level/entities/entity_object.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/entities/light_entity.h"
#include "level/services/model_callbacks.h"
#include "level/entities/start_entity.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/levelgen_test_support.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/palette.h"
#include "tools/levelgen/procedural_textures.h"

namespace {

using namespace levelgen;
using levelgen_test::Le32;
using levelgen_test::NameField;

// Counts gathered in one walk over the object tree. blockList and entities keep the objects in the
// order they were visited, so blockList.front() is the first block met.
struct Census {
    int blocks = 0, lights = 0, starts = 0;
    std::vector<CBlockObj*> blockList;
    std::vector<CEntityObj*> entities;
};

// The census travels through the void* user pointer because the callback is a lambda without
// captures. The tests are independent, so a light or start that is also a CEntityObj is counted in
// its own tally and also lands in entities.
Census Count(CLevelObj& root) {
    Census census;
    root.ForEach(
        [](CLevelObj* object, void* user) {
            auto& c = *static_cast<Census*>(user);
            if (auto* block = dynamic_cast<CBlockObj*>(object)) {
                ++c.blocks;
                c.blockList.push_back(block);
            }
            if (dynamic_cast<CLightEntity*>(object)) ++c.lights;
            if (dynamic_cast<CStartEntity*>(object)) ++c.starts;
            if (auto* entity = dynamic_cast<CEntityObj*>(object)) c.entities.push_back(entity);
            return 1;
        },
        &census);
    return census;
}

// The comparisons are strict: a point lying exactly on a wall, floor or ceiling plane counts as
// outside the room.
bool Inside(const RoomBox& room, const CVec3& p) {
    return p.x > float(room.x0) && p.x < float(room.x1) && p.y > float(room.y0) && p.y < float(room.y1) &&
           p.z > float(room.z0) && p.z < float(room.z1);
}

TEST(LevelGenerator, RoomsDoorsLightsAndStart) {
    LevelParams params;
    params.rooms = 6;
    params.seed = 7;
    const GeneratedLevel level = GenerateLevel(params);
    ASSERT_TRUE(level.root);
    EXPECT_EQ(level.root->type, OBJ_ROOT);
    EXPECT_EQ(level.rooms.size(), 6u);
    // A spanning tree joins the six rooms: at least five doorways.
    EXPECT_GE(level.doorwayCount, 5);
    EXPECT_EQ(level.crateCount, 0);

    const Census census = Count(*level.root);
    // The count the generator reports must match what a fresh walk of the tree finds.
    EXPECT_EQ(census.blocks, level.blockCount);
    EXPECT_EQ(census.lights, 6);
    EXPECT_EQ(level.lightCount, 6);
    EXPECT_EQ(census.starts, 1);
    for (CBlockObj* block : census.blockList) {
        // Each block must be a six-faced box with a texture on every face. An untextured face
        // would make the export fall back to the default texture, as the LevelFiles test below
        // shows.
        EXPECT_EQ(block->faces.size(), 6u);
        EXPECT_TRUE(block->AllFacesTextured());
    }
    // Every light lights a room of its own; the start stands in the first room.
    int lit = 0;
    for (const RoomBox& room : level.rooms)
        for (CEntityObj* entity : census.entities)
            if (dynamic_cast<CLightEntity*>(entity) && Inside(room, entity->position)) ++lit;
    EXPECT_EQ(lit, 6);
    // The start position is stored as separate integer fields, so it is turned into a float vector
    // before Inside checks it.
    EXPECT_TRUE(Inside(level.rooms[0], CVec3(float(level.startX), float(level.startY), float(level.startZ))));
    // Rooms are boxes of the requested size.
    for (const RoomBox& room : level.rooms) {
        EXPECT_EQ(room.x1 - room.x0, params.roomSize);
        EXPECT_EQ(room.y1 - room.y0, params.roomSize);
        // Only z1 is checked against the height limits, so it is a room's top that must fall
        // within them.
        EXPECT_GE(room.z1, params.minRoomHeight);
        EXPECT_LE(room.z1, params.maxRoomHeight);
    }
    EXPECT_FALSE(level.textureNames.empty());
}

TEST(LevelGenerator, BlockTargetsAreMet) {
    for (int target : {1000, 4000}) {
        LevelParams params;
        params.targetBlocks = target;
        // Each target is met exactly, both by the reported count and by a fresh census. Crates
        // supply the blocks beyond what the rooms need, so both of these large targets must
        // produce some.
        params.seed = uint32_t(target);
        const GeneratedLevel level = GenerateLevel(params);
        EXPECT_EQ(level.blockCount, target);
        EXPECT_EQ(Count(*level.root).blocks, target);
        EXPECT_GT(level.crateCount, 0);
    }
    // A target below what the rooms need gives the rooms alone.
    LevelParams small;
    small.rooms = 4;
    small.targetBlocks = 10;
    const GeneratedLevel level = GenerateLevel(small);
    EXPECT_EQ(level.crateCount, 0);
    // The four rooms alone need more than 10 blocks. The count therefore ends up above the target,
    // and no crates are added.
    EXPECT_GT(level.blockCount, 10);
}

TEST(LevelGenerator, SameSeedSameLevelOtherSeedOtherLevel) {
    testing_support::TempDir a, b, c;
    LevelParams params;
    params.rooms = 5;
    params.targetBlocks = 80;
    BuildFileOptions exportOnly;
    exportOnly.levelSource = false;
    // Runs a and b both keep the default seed, so their files must be identical byte for byte.
    // Only run c changes the seed, to 2.
    ASSERT_TRUE(WriteLevelBuildFiles(a.path().string(), "lvl", params, nullptr, exportOnly));
    ASSERT_TRUE(WriteLevelBuildFiles(b.path().string(), "lvl", params, nullptr, exportOnly));
    params.seed = 2;
    ASSERT_TRUE(WriteLevelBuildFiles(c.path().string(), "lvl", params, nullptr, exportOnly));
    for (const char* file : {"lvl.$$M", "lvl.$$w", "lvl.raw"})
        EXPECT_EQ(testing_support::ReadBytes(a.file(file)), testing_support::ReadBytes(b.file(file))) << file;
    // For another seed, only the export is required to differ; the WAD and the palette may still
    // match.
    EXPECT_NE(testing_support::ReadBytes(a.file("lvl.$$M")), testing_support::ReadBytes(c.file("lvl.$$M")));
}

TEST(LevelFiles, BuildFilesAsARealBuildWritesThem) {
    testing_support::TempDir temp;
    LevelParams params;
    params.rooms = 3;
    BuildFiles files;
    ASSERT_TRUE(WriteLevelBuildFiles(temp.path().string(), "hall", params, &files));
    // Every generated face carries a known texture, so the export had nothing to replace.
    EXPECT_FALSE(files.exported.replacedUntextured);
    EXPECT_FALSE(files.exported.replacedMissing);

    // The export names the build WAD and the palette file.
    const std::string exported = testing_support::ReadText(files.exportPath);
    // rfind at position 0 checks that the text begins with this header. Every line ends in CR LF.
    EXPECT_EQ(exported.rfind("// Ziv (5.33.01)\r\n\r\nversion 510\r\n", 0), 0u);
    // The level's block lists the build WAD name and the palette name, both derived from the base
    // name hall.
    EXPECT_NE(exported.find("{\r\n\t0\r\n\thall.$$w\r\n\thall.raw\r\n"), std::string::npos);

    // The build WAD: the used textures, in first-use order, no palette.
    const std::vector<uint8_t> wad = testing_support::ReadBytes(files.buildWadPath);
    ASSERT_GE(wad.size(), 12u);
    // The WAD header holds the entry count as a little-endian 32-bit value at offset 4 and the
    // directory offset at offset 8. Each directory entry is 32 bytes: entry 2 starts at dir + 64,
    // its byte 12 is at dir + 76, and its name is at dir + 80.
    const int32_t count = Le32(wad, 4);
    ASSERT_EQ(size_t(count), files.level.textureNames.size());
    const size_t dir = size_t(Le32(wad, 8));
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(wad[dir + 32 * size_t(i) + 12], 'D');
        EXPECT_EQ(NameField(wad, dir + 32 * size_t(i) + 16), files.level.textureNames[size_t(i)]);
    }

    // The collection the level source lists holds every texture and the palette.
    const std::vector<uint8_t> collection = testing_support::ReadBytes(files.wadPath);
    EXPECT_EQ(size_t(Le32(collection, 4)), StandardTextures().size() + 1);
    // The collection has one entry more than there are standard textures, and its first directory
    // entry has '@' in byte 12.
    EXPECT_EQ(collection[size_t(Le32(collection, 8)) + 12], '@');
    const std::string source = testing_support::ReadText(files.levelPath);
    // The level source begins with its three fixed header lines and names the collection as
    // hall.wad.
    EXPECT_EQ(source.rfind("// LVX2\r\n// KELZIV V 5.33.01\r\n// Created 01.01.2026\r\n", 0), 0u);
    EXPECT_NE(source.find("\t\t<hall.wad> 1\r\n"), std::string::npos);

    const std::vector<uint8_t> palette = testing_support::ReadBytes(files.palettePath);
    // The palette file holds exactly the bytes of LevelPalette, with nothing added.
    EXPECT_EQ(palette, std::vector<uint8_t>(LevelPalette().begin(), LevelPalette().end()));
}

TEST(LevelFiles, UntexturedAndUnknownFacesGetTheDefaultTexture) {
    testing_support::TempDir temp;
    LevelParams params;
    params.rooms = 1;
    GeneratedLevel level = GenerateLevel(params);
    // One face without texture and one with a texture no WAD holds.
    CBlockObj* block = Count(*level.root).blockList.front();
    // Changes two faces of the first block met: one loses its texture, and the other names a
    // texture that StandardTextures does not hold. Each replaced flag therefore has its own cause.
    block->surfaces[0].ClearTexture();
    block->surfaces[1].SetTexture("nowhere");
    const std::vector<TextureImage> textures = StandardTextures();
    LevelDocumentSetup setup;
    setup.paletteFileName = "one.raw";
    setup.palette = LevelPalette().data();
    setup.textures = &textures;
    const ExportResult result =
        WriteLevelExport(*level.root, temp.file("one.lvx"), temp.file("one.$$M"), setup);
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.replacedUntextured);
    EXPECT_TRUE(result.replacedMissing);
    const std::string exported = testing_support::ReadText(temp.file("one.$$M"));
    // The replaced faces are written with #default, and the unknown name never reaches the export.
    EXPECT_NE(exported.find(": #default "), std::string::npos);
    EXPECT_EQ(exported.find("nowhere"), std::string::npos);

    // The build WAD then holds the default texture after the used ones;
    // the unknown name is skipped.
    ASSERT_TRUE(WriteBuildWad(*level.root, temp.file("one.$$w"), textures, true));
    const std::vector<uint8_t> wad = testing_support::ReadBytes(temp.file("one.$$w"));
    const int32_t count = Le32(wad, 4);
    const size_t dir = size_t(Le32(wad, 8));
    // count - 1 indexes the last entry. With a count of 5, its name lies at dir + 4 * 32 + 16,
    // which is dir + 144.
    EXPECT_EQ(NameField(wad, dir + 32 * size_t(count - 1) + 16), kTexDefault);
    for (int32_t i = 0; i < count; ++i) EXPECT_NE(NameField(wad, dir + 32 * size_t(i) + 16), "nowhere");
}

TEST(LevelFiles, TheEditorStateIsRestoredAfterWriting) {
    testing_support::TempDir temp;
    LevelParams params;
    params.rooms = 1;
    GeneratedLevel level = GenerateLevel(params);
    const std::vector<TextureImage> textures = StandardTextures();
    LevelDocumentSetup setup;
    setup.paletteFileName = "p.raw";
    setup.palette = LevelPalette().data();
    setup.textures = &textures;
    ASSERT_TRUE(SaveLevelSource(*level.root, temp.file("p.lvx"), setup));
    // After saving, the global document, the level root, the replace flag and the texture lookup
    // must all be empty again, so a later test or write starts with nothing left over.
    EXPECT_EQ(theDocument, nullptr);
    EXPECT_EQ(gLevelState.root, nullptr);
    EXPECT_EQ(gLevelState.replaceUntexturedFaces, 0);
    EXPECT_EQ(FindTexture("planks"), nullptr);
    // Writing into a folder that does not exist makes the save return false.
    EXPECT_FALSE(SaveLevelSource(*level.root, temp.file("none/p.lvx"), setup));
}

}  // namespace
