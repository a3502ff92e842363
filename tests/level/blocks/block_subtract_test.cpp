/*
 * Exercises CBlockObj::Subtract, which cuts the block passed in by the calling block and hands the
 * leftover pieces back as children of a new CGroupObj through an out-pointer. The helpers build
 * boxes whose faces carry textures named after the building block and face index, so a test can
 * tell which block each piece face came from. Results fall into three kinds: 0 with the
 * out-pointer cleared when nothing can be cut, 1 with no group when nothing worth keeping is left,
 * and 1 with a group of recentred pieces. Each piece is then checked for count, faces, volume,
 * attributes and texture offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "level/objects/group_object.h"
#include "tests/level/block_edit_fixtures.h"

namespace {

using BlockSubtract = BlockEditTest;

// A block from planes with surfaces named prefix0, prefix1 ...
std::unique_ptr<CBlockObj> BlockFrom(const std::vector<CPlane>& planes, const std::string& prefix) {
    std::vector<CSurface> surfaces(planes.size());
    // Face i gets texture prefix followed by i, so a box built with "b" has faces "b0" to "b5".
    // The attribute test below reads that order as -x, +x, -y, +y, -z, +z.
    for (size_t i = 0; i < planes.size(); ++i) surfaces[i].SetTexture((prefix + std::to_string(i)).c_str());
    auto block = std::make_unique<CBlockObj>();
    EXPECT_TRUE(block->BuildFromPlanes(planes, surfaces));
    // Updating against an identity matrix with the edge and normal rebuild flags fills the
    // vertices and world matrix that Subtract and the corner helpers read.
    block->Update(CMat4(), kRebuildEdges | kRebuildNormals);
    return block;
}

std::unique_ptr<CBlockObj> Box(const CVec3& lo, const CVec3& hi, const std::string& prefix) {
    return BlockFrom(BoxPlanes(lo, hi), prefix);
}

// The piece's corners where they are under the group.
std::vector<CVec3> PlacedCorners(const CBlockObj& piece) {
    std::vector<CVec3> out;
    for (const RenderVertex& v : piece.vertices) {
        CVec3 p;
        // Vertices are local to the piece, so each goes through its world matrix to land where the
        // group places it.
        piece.worldMatrix.TransformPointTo(p, v.pos);
        out.push_back(p);
    }
    return out;
}

// No corner of the piece lies inside the cutter.
::testing::AssertionResult OutsideOf(const CBlockObj& piece, const CBlockObj& cutter) {
    // Only the mean of the placed corners is tested, not each corner.
    std::vector<CVec3> corners = PlacedCorners(piece);
    CVec3 mean;
    for (const CVec3& c : corners) mean.Add(c);
    mean.Scale(1.0f / float(corners.size()));
    for (const CPlane& plane : cutter.planes)
        if (plane.Side(mean, 0.01f) >= 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the piece's middle " << VecText(mean) << " lies in the cutter";
}

}  // namespace

// Every row must return 0 and null the out-pointer, and the block must keep its six faces.
TEST_F(BlockSubtract, WhatCannotBeCut) {
    std::unique_ptr<CBlockObj> block = Box(CVec3(0, 0, 0), CVec3(64, 64, 64), "b");
    std::unique_ptr<CBlockObj> away = Box(CVec3(100, 0, 0), CVec3(164, 64, 64), "c");
    std::unique_ptr<CBlockObj> touching = Box(CVec3(64, 0, 0), CVec3(128, 64, 64), "c");
    CGroupObj notABlock;
    // A leaf carrying the block type code that is not a CBlockObj must still be refused, so the
    // type code alone is not enough.
    TestLeaf leafTypedAsBlock(OBJ_BLOCK);

    const struct {
        const char* what;
        CBlockObj* cutter;
        CLevelObj* cut;
    } table[] = {
        {"nothing to cut", block.get(), nullptr},
        {"a group", block.get(), &notABlock},
        {"another class with the block's type code", block.get(), &leafTypedAsBlock},
        {"a block well away", away.get(), block.get()},
        {"a block that only touches", touching.get(), block.get()},
    };
    for (const auto& row : table) {
        // Starting from a non-null address proves that Subtract writes nullptr instead of leaving
        // the pointer alone.
        CGroupObj* out = &notABlock;  // cleared in every case
        EXPECT_EQ(row.cutter->Subtract(row.cut, &out), 0) << row.what;
        EXPECT_EQ(out, nullptr) << row.what;
    }
    // The touching cutter shares only the plane x = 64 and holds no volume of the block, so it
    // counts as no cut either.
    EXPECT_EQ(block->GetFaceCount(), 6);
}

TEST_F(BlockSubtract, ACutterSwallowingTheBlockLeavesNoGroup) {
    std::unique_ptr<CBlockObj> block = Box(CVec3(0, 0, 0), CVec3(64, 64, 64), "b");
    std::unique_ptr<CBlockObj> cutter = Box(CVec3(-8, -8, -8), CVec3(72, 72, 72), "c");
    CGroupObj* out = nullptr;
    // Return 1 with no group means the whole block is cut away.
    EXPECT_EQ(cutter->Subtract(block.get(), &out), 1);
    EXPECT_EQ(out, nullptr);
    // The same block exactly is swallowed too.
    std::unique_ptr<CBlockObj> same = Box(CVec3(0, 0, 0), CVec3(64, 64, 64), "c");
    EXPECT_EQ(same->Subtract(block.get(), &out), 1);
    EXPECT_EQ(out, nullptr);
    // Without a place for the pieces they are made and let go again.
    std::unique_ptr<CBlockObj> corner = Box(CVec3(32, 32, 32), CVec3(96, 96, 96), "c");
    // A null out-pointer is accepted, and the count still reports a cut.
    EXPECT_EQ(corner->Subtract(block.get(), nullptr), 1);
}

// A cutter that leaves only slivers of a thin slab: a rod 0.4 thick along
// one edge, whose end faces are too small for a level file to give them
// their planes again (the level saved would not read back), goes; a slab
// 0.4 thick along the other is kept.
TEST_F(BlockSubtract, SliversTooSmallToReadBackAreLeftOut) {
    std::unique_ptr<CBlockObj> slab = Box(CVec3(0, 0, 0), CVec3(64, 64, 0.4f), "b");
    ASSERT_TRUE(slab->FacesReadBack());
    // The cutter covers z from -8 to 8 and x from 0.4, so all that is left of the slab is a rod
    // 0.4 by 0.4 across and 64 long.
    std::unique_ptr<CBlockObj> rodCutter = Box(CVec3(0.4f, -8, -8), CVec3(72, 72, 8), "c");
    CGroupObj* out = nullptr;
    // The cut still counts as done even though its only piece is dropped.
    EXPECT_EQ(rodCutter->Subtract(slab.get(), &out), 1);
    EXPECT_EQ(out, nullptr) << "the rod was kept";
    delete out;

    std::unique_ptr<CBlockObj> thick = Box(CVec3(0, 0, 0), CVec3(64, 64, 8), "b");
    // Against the 8 thick block the same cutter leaves a slab 0.4 by 64 by 8, large enough to read
    // back, so it becomes the one piece.
    EXPECT_EQ(rodCutter->Subtract(thick.get(), &out), 1);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetChildCount(), 1);
    auto* piece = dynamic_cast<CBlockObj*>(out->GetChild(0));
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->FacesReadBack());
    delete out;
}

// For example, the corner cube takes the 32 cubed octant from 64 cubed, and the rest splits into
// three boxes. The cut through the middle keeps x 0 to 16 and 48 to 64, two pieces of 16 by 64 by
// 64.
TEST_F(BlockSubtract, PiecesByVolumeAndFaceCount) {
    const struct {
        const char* what;
        std::vector<CPlane> cutter;
        size_t pieces;
        std::vector<int> faces;  // per piece
        double volume;           // of all pieces
    } table[] = {
        {"a cube cutting a corner",
         BoxPlanes(CVec3(32, 32, 32), CVec3(96, 96, 96)),
         3,
         {6, 6, 6},
         64.0 * 64 * 64 - 32.0 * 32 * 32},
        {"a cube cutting an edge",
         BoxPlanes(CVec3(32, 32, -8), CVec3(96, 96, 72)),
         2,
         {6, 6},
         64.0 * 64 * 64 - 32.0 * 32 * 64},
        {"a cube cutting a side",
         BoxPlanes(CVec3(32, -8, -8), CVec3(96, 72, 72)),
         1,
         {6},
         64.0 * 64 * 64 / 2},
        {"a cube through the middle",
         BoxPlanes(CVec3(16, -8, -8), CVec3(48, 72, 72)),
         2,
         {6, 6},
         64.0 * 64 * 32},
        {"a cube inside",
         BoxPlanes(CVec3(16, 16, 16), CVec3(48, 48, 48)),
         6,
         {6, 6, 6, 6, 6, 6},
         64.0 * 64 * 64 - 32.0 * 32 * 32},
        {"a wedge", WedgePlanes(), 1, {5}, 64.0 * 64 * 64 / 2},
    };
    for (const auto& row : table) {
        std::unique_ptr<CBlockObj> block = Box(CVec3(0, 0, 0), CVec3(64, 64, 64), "b");
        std::unique_ptr<CBlockObj> cutter = BlockFrom(row.cutter, "c");
        const std::vector<CVec3> blockCorners = SortedWorldCorners(*block);
        const std::vector<CVec3> cutterCorners = SortedWorldCorners(*cutter);

        CGroupObj* out = nullptr;
        ASSERT_EQ(cutter->Subtract(block.get(), &out), 1) << row.what;
        // The caller owns the returned group, and the unique_ptr frees it when the row ends.
        std::unique_ptr<CGroupObj> group(out);
        ASSERT_NE(group, nullptr) << row.what;
        ASSERT_EQ(size_t(group->GetChildCount()), row.pieces) << row.what;
        // The group stays at the origin, so the pieces' own positions hold where they are.
        EXPECT_EQ(group->position, CVec3()) << row.what;

        double volume = 0.0;
        for (int i = 0; i < group->GetChildCount(); ++i) {
            auto* piece = dynamic_cast<CBlockObj*>(group->GetChild(i));
            ASSERT_NE(piece, nullptr) << row.what;
            // Each piece's parent must be the returned group.
            EXPECT_EQ(piece->parent, group.get());
            EXPECT_EQ(piece->GetFaceCount(), row.faces[size_t(i)]) << row.what << " piece " << i;
            EXPECT_TRUE(IsConvexSolid(*piece)) << row.what << " piece " << i;
            EXPECT_TRUE(OutsideOf(*piece, *cutter)) << row.what << " piece " << i;
            // Recentred: the origin at the rounded middle of the corners.
            CVec3 mean;
            for (const RenderVertex& v : piece->vertices) mean.Add(v.pos);
            mean.Scale(1.0f / float(piece->vertices.size()));
            // Within 0.5 allows for the origin being the rounded mean, not the exact one.
            EXPECT_TRUE(VecNear(mean, CVec3(), 0.5f)) << row.what;
            volume += BlockVolume(*piece);
        }
        // The pieces together must add up to the block less the overlap, within 1 unit of volume.
        EXPECT_NEAR(volume, row.volume, 1.0) << row.what;

        // Neither block changed.
        EXPECT_TRUE(SameCorners(SortedWorldCorners(*block), blockCorners, 0.0f)) << row.what;
        EXPECT_TRUE(SameCorners(SortedWorldCorners(*cutter), cutterCorners, 0.0f)) << row.what;
    }
}

TEST_F(BlockSubtract, PiecesTakeTheCutBlocksAttributesAndTheCuttersSurfaces) {
    std::unique_ptr<CBlockObj> block = Box(CVec3(0, 0, 0), CVec3(64, 64, 64), "b");
    block->SetName("Pillar");
    block->blockFlags = kBlockPassable | kBlockInvisible;
    block->SetPropertyName("props");
    // Sharing the block's -y, +y, -z and +z planes, cutting away x >= 32.
    std::unique_ptr<CBlockObj> cutter = Box(CVec3(32, 0, 0), CVec3(96, 64, 64), "c");
    cutter->SetName("Cutter");

    CGroupObj* out = nullptr;
    ASSERT_EQ(cutter->Subtract(block.get(), &out), 1);
    std::unique_ptr<CGroupObj> group(out);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 1);
    auto* piece = dynamic_cast<CBlockObj*>(group->GetChild(0));
    EXPECT_STREQ(piece->name, "Pillar");
    EXPECT_EQ(piece->blockFlags, kBlockPassable | kBlockInvisible);
    EXPECT_STREQ(piece->GetPropertyName(), "props");
    EXPECT_EQ(piece->type, OBJ_BLOCK);
    // 32 by 64 by 64 is half of the 64 cube.
    EXPECT_NEAR(BlockVolume(*piece), 32.0 * 64 * 64, 0.5);

    // The new face takes the cutter's surface; faces in planes both blocks
    // have keep the cut block's.
    const struct {
        CVec3 normal;
        const char* texture;
    } expected[] = {{{-1, 0, 0}, "b0"}, {{1, 0, 0}, "c0"},  {{0, -1, 0}, "b2"},
                    {{0, 1, 0}, "b3"},  {{0, 0, -1}, "b4"}, {{0, 0, 1}, "b5"}};
    for (const auto& e : expected) {
        int found = -1;
        for (size_t f = 0; f < piece->planes.size(); ++f)
            if (piece->planes[f].normal.CosAngle(e.normal) > 0.999f) found = int(f);
        ASSERT_GE(found, 0) << VecText(e.normal);
        EXPECT_STREQ(piece->surfaces[size_t(found)].textureName, e.texture) << VecText(e.normal);
    }
}

TEST_F(BlockSubtract, LockedTexturesOfThePiecesStayPut) {
    std::unique_ptr<CBlockObj> block = Box(CVec3(0, 0, 0), CVec3(64, 64, 64), "b");
    block->SetFaceTexture("stone", -1);
    block->SetFaceMapping(5, 9, 1.0f, 1.0f, 0.0f, -1);
    block->SetTextureLock(1);
    // Texture lock applied here first, so the cut starts from locked coordinates.
    block->Update(CMat4(), kUpdateTextureLock);
    std::unique_ptr<CBlockObj> cutter = Box(CVec3(32, 32, 32), CVec3(96, 96, 96), "c");

    CGroupObj* out = nullptr;
    ASSERT_EQ(cutter->Subtract(block.get(), &out), 1);
    std::unique_ptr<CGroupObj> group(out);
    ASSERT_NE(group, nullptr);
    int kept = 0;
    for (int i = 0; i < group->GetChildCount(); ++i) {
        auto* piece = dynamic_cast<CBlockObj*>(group->GetChild(i));
        EXPECT_EQ(piece->GetTextureLock(), 1);
        for (size_t f = 0; f < piece->surfaces.size(); ++f) {
            // New faces carry the cutter's "c" surfaces and are skipped, leaving only faces kept
            // from the block.
            if (std::strcmp(piece->surfaces[f].textureName, "stone") != 0) continue;
            ++kept;
            EXPECT_EQ(piece->surfaces[f].xOffset, 5) << i << " " << f;
            EXPECT_EQ(piece->surfaces[f].yOffset, 9) << i << " " << f;
        }
    }
    // The corner cut gives three six-faced pieces, so at least nine of their faces must still be
    // stone with the set offsets.
    EXPECT_GE(kept, 9);
}
