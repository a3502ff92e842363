// The compiler takes the generated exports: its level-source reader accepts
// every block and object, and its outside fill finds the levels sealed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "compiler/core/common/vec_helpers.h"
#include "compiler/core/common/warning.h"
#include "compiler/core/geometry/brushes/csg.h"
#include "compiler/core/geometry/brushes/hull_box_table.h"
#include "compiler/core/geometry/bsp/bsp_build.h"
#include "compiler/core/geometry/bsp/outside_fill.h"
#include "compiler/core/geometry/bsp/plane_face_list.h"
#include "compiler/core/geometry/bsp/portals.h"
#include "compiler/core/geometry/polygons/face_merge.h"
#include "compiler/core/geometry/polygons/plane_table.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/source/open_level_source.h"
#include "compiler/core/source/source_block.h"
#include "compiler/core/textures/texture_archive.h"
#include "level/blocks/block_object.h"
#include "level/entities/sound_entity.h"
#include "tests/compiler/core/geometry_fixture.h"
#include "tests/compiler/core/source_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/palette.h"
#include "tools/levelgen/procedural_textures.h"

namespace {

using namespace levelgen;

class GeneratedLevelCompileTest : public GeometryTest {
protected:
    // Writes the level's export and reads it back into the entity table.
    std::unique_ptr<LvxReader> Read(GeneratedLevel& level) {
        const std::vector<TextureImage> textures = StandardTextures();
        LevelDocumentSetup setup;
        setup.paletteFileName = "gen.raw";
        setup.palette = LevelPalette().data();
        setup.textures = &textures;
        const std::string path = temp_.file("gen.$$M");
        EXPECT_TRUE(WriteLevelExport(*level.root, temp_.file("gen.lvx"), path, setup).written);
        std::unique_ptr<LvxReader> reader;
        const std::string error = source_test::CriticalMessage([&] {
            reader = OpenLevelSource(path);
            reader->ReadAll(false);
        });
        EXPECT_EQ(error, "");
        return reader;
    }

    // Hull 0 up to the outside fill; whether the fill found a leak.
    static bool Leaks() {
        BlockListPtr brushes(BuildEntityBlocks(gEntities[0].blocks, 0));
        BspNode* root = BuildBspTree(CsgEntityBlocks(brushes.get(), false), true, 0, brushes.get());
        PortalizeTree(root, 0, brushes.get());
        const int warnings = WarningCount;
        const bool filled = FillOutside(root, 0);
        const bool leaked = WarningCount != warnings;
        EXPECT_TRUE(filled);
        BspNode::FreePortals(root);
        FreeBspTree(root);
        return leaked;
    }

    source_test::CleanLevelState state_;
    testing_support::TempDir temp_;
};

// How far the face's farthest corner lies outside the line of one of its
// edges (edges shorter than 0.1 have no reliable line): 0 for a convex face.
float Concavity(const Face& face) {
    const Plane& plane = WorkingPlane(face.planeNum);
    float normal[3] = {plane.normal[0], plane.normal[1], plane.normal[2]};
    if (face.planeSide) VecNegate(normal);
    float worst = 0.0f;
    for (int i = 0; i < face.numPoints; ++i) {
        const float* a = face.points[i];
        const float* b = face.points[(i + 1) % face.numPoints];
        float edge[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        if (VecLength(edge) < 0.1f) continue;
        float out[3];
        CrossProduct(normal, edge, out);
        VecNormalize(out);
        for (int k = 0; k < face.numPoints; ++k) {
            const float delta[3] = {face.points[k][0] - a[0], face.points[k][1] - a[1],
                                    face.points[k][2] - a[2]};
            worst = std::max(worst, DotProduct(delta, out));
        }
    }
    return worst;
}

TEST_F(GeneratedLevelCompileTest, EveryBlockAndEntityIsRead) {
    LevelParams params;
    params.rooms = 9;
    params.targetBlocks = 120;
    params.seed = 5;
    GeneratedLevel level = GenerateLevel(params);
    std::unique_ptr<LvxReader> reader = Read(level);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Format(), LvxReader::kFormat51);
    EXPECT_EQ(reader->AcceptedBlockCount(), level.blockCount);
    EXPECT_EQ(WarningCount, 0);
    // The level, the sun, one light per room and the start.
    ASSERT_EQ(gEntityCount, 2 + level.lightCount + 1);
    EXPECT_STREQ(ValueForKey(gEntities[0], "type"), "level");
    EXPECT_STREQ(ValueForKey(gEntities[0], "wad"), "gen.$$w");
    EXPECT_STREQ(ValueForKey(gEntities[0], "palette"), "gen.raw");
    EXPECT_STREQ(ValueForKey(gEntities[1], "type"), "sun");
    int lights = 0, starts = 0;
    for (int32_t row = 2; row < gEntityCount; ++row) {
        const std::string type = ValueForKey(gEntities[row], "type");
        lights += type == "light";
        starts += type == "start";
    }
    EXPECT_EQ(lights, level.lightCount);
    EXPECT_EQ(starts, 1);
}

// A level whose name holds a blank builds: the export names the build WAD
// that the build writes, under the level's own name, and file names with
// blanks reach the compiler whole.
TEST_F(GeneratedLevelCompileTest, NamesWithBlanksReachTheCompilerWhole) {
    LevelParams params;
    params.rooms = 2;
    params.targetBlocks = 20;
    params.seed = 3;
    BuildFiles files;
    ASSERT_TRUE(WriteLevelBuildFiles(temp_.path().string(), "my level", params, &files));
    std::unique_ptr<LvxReader> reader;
    EXPECT_EQ(source_test::CriticalMessage([&] {
                  reader = OpenLevelSource(files.exportPath);
                  reader->ReadAll(false);
              }),
              "");
    const std::string wad = ValueForKey(gEntities[0], "wad");
    EXPECT_EQ(temp_.file(wad), files.buildWadPath);
    EXPECT_NO_THROW(TextureArchive::Open(temp_.file(wad)));

    // A sound named with blanks keeps its name and the lines after it.
    GeneratedLevel level = GenerateLevel(params);
    auto* sound = dynamic_cast<CSoundEntity*>(CLevelObj::Create(OBJ_SOUND));
    ASSERT_NE(sound, nullptr);
    sound->SetFileName("wind in trees.wav");
    sound->volume = 77;
    level.root->AppendChild(sound);
    level.root->Refresh(-1);
    reader = Read(level);
    ASSERT_TRUE(reader);
    int sounds = 0;
    for (int32_t row = 0; row < gEntityCount; ++row) {
        if (std::string(ValueForKey(gEntities[row], "type")) != "sound") continue;
        ++sounds;
        EXPECT_STREQ(ValueForKey(gEntities[row], "file"), "wind in trees.wav");
        EXPECT_STREQ(ValueForKey(gEntities[row], "volume"), "77 0 1 2000");
    }
    EXPECT_EQ(sounds, 1);
}

TEST_F(GeneratedLevelCompileTest, LevelsAreSealed) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ClearEntities();
        gLevel.Reset();
        LevelParams params;
        params.rooms = 7;
        params.targetBlocks = 90;
        params.seed = seed;
        GeneratedLevel level = GenerateLevel(params);
        ASSERT_TRUE(Read(level));
        EXPECT_FALSE(Leaks());
    }
}

TEST_F(GeneratedLevelCompileTest, AMissingWallIsFoundAsALeak) {
    // The control for the test above: without one outer wall the level leaks.
    LevelParams params;
    params.rooms = 2;
    GeneratedLevel level = GenerateLevel(params);
    CGroupObj* walls = nullptr;
    for (CLevelObj* child : level.root->children)
        if (std::strcmp(child->name, "walls") == 0) walls = dynamic_cast<CGroupObj*>(child);
    ASSERT_NE(walls, nullptr);
    // The first wall is the west wall of the first room.
    delete walls->RemoveChild(walls->GetChild(0));
    ASSERT_TRUE(Read(level));
    EXPECT_TRUE(Leaks());
}

TEST_F(GeneratedLevelCompileTest, SlantedPrismsAndOffsetLevelsAreSealedAndExportsMayLeaveOutTheSun) {
    LevelParams params;
    params.rooms = 3;
    params.seed = 9;
    params.prismsPerRoom = 3;
    params.offsetX = 2048;
    params.offsetY = -1024;
    BuildFileOptions options;
    options.levelSource = false;
    options.sunRecord = false;
    BuildFiles files;
    ASSERT_TRUE(WriteLevelBuildFiles(temp_.path().string(), "gen", params, &files, options));
    EXPECT_EQ(files.level.prismCount, 9);
    // The rooms and their blocks are those of the level without prisms, moved.
    LevelParams plain = params;
    plain.prismsPerRoom = 0;
    plain.offsetX = plain.offsetY = 0;
    const GeneratedLevel reference = GenerateLevel(plain);
    EXPECT_EQ(files.level.blockCount, reference.blockCount + 9);
    ASSERT_EQ(files.level.rooms.size(), reference.rooms.size());
    for (size_t r = 0; r < reference.rooms.size(); ++r) {
        EXPECT_EQ(files.level.rooms[r].x0, reference.rooms[r].x0 + 2048);
        EXPECT_EQ(files.level.rooms[r].y0, reference.rooms[r].y0 - 1024);
    }

    std::unique_ptr<LvxReader> reader;
    ASSERT_EQ(source_test::CriticalMessage([&] {
                  reader = OpenLevelSource(files.exportPath);
                  reader->ReadAll(false);
              }),
              "");
    EXPECT_EQ(reader->AcceptedBlockCount(), files.level.blockCount);
    EXPECT_EQ(FindEntityOfType(5), -1) << "no sun";
    EXPECT_EQ(gEntityCount, 1 + files.level.lightCount + 1);
    // Slanted faces with corners off the grid.
    int slanted = 0, fractional = 0;
    for (const SourceBlock* block = gEntities[0].blocks; block; block = block->next)
        for (const BlockFace* face = block->faces; face; face = face->next) {
            const float* n = face->plane.normal;
            slanted += std::max({std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])}) < 0.999f;
            if (!face->polygon) continue;
            for (int i = 0; i < face->polygon->numPoints; ++i)
                for (int axis = 0; axis < 3; ++axis) {
                    const double c = face->polygon->points[i][axis];
                    fractional += c != std::floor(c);
                }
        }
    EXPECT_GT(slanted, 9 * 3);
    EXPECT_GT(fractional, 0);
    EXPECT_FALSE(Leaks());
}

// Overlapping slanted prisms cut the faces of a plane into pieces that meet
// in corners a fraction of a unit apart: merging them back must still give
// convex faces, in the visible hull and in the collision hulls.
TEST_F(GeneratedLevelCompileTest, SlantedPrismsMergeIntoConvexFaces) {
    struct Case {
        int rooms;
        uint32_t seed;
    };
    for (const Case& c : {Case{4, 33}, Case{9, 4049}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        ClearEntities();
        ResetGeometryState();
        LevelParams params;
        params.rooms = c.rooms;
        params.seed = c.seed;
        params.prismsPerRoom = 4;
        GeneratedLevel level = GenerateLevel(params);
        ASSERT_TRUE(Read(level));
        SetupHullBoxes();
        for (int32_t hull = 0; hull < kHullCount; ++hull) {
            SCOPED_TRACE("hull " + std::to_string(hull));
            BlockListPtr brushes(
                BuildEntityBlocks(gEntities[0].blocks, HullBoxKindOfHull(hull), HullBoxOfHull(hull)));
            PlaneFaceListChain lists(CsgEntityBlocks(brushes.get(), false));
            MergePlaneFaces(lists.head());
            int faces = 0;
            for (const PlaneFaceList* list = lists.head(); list; list = list->next)
                for (const Face* face = list->faces; face; face = face->next, ++faces)
                    EXPECT_LT(Concavity(*face), 0.01f) << "a face of block " << face->blockNum - 1;
            EXPECT_GT(faces, 0);
        }
        ClearHullBoxTable();
    }
}

}  // namespace
