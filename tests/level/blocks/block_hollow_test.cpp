/*
 * Checks MakeHollow, which builds a group of wall blocks of a given thickness from a box block and
 * leaves the block itself unchanged. One table of thicknesses decides which values give six walls.
 * For those, the walls must each be convex, lie inside the box and together fill exactly the
 * shell. The other tests check that the group takes the block's placement and each piece its name,
 * flags and property name. They also check that outer faces under the texture lock keep their
 * offsets once the caller places the group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "level/objects/group_object.h"
#include "level/services/settings_records.h"
#include "tests/level/block_edit_fixtures.h"

namespace {

using BlockHollow = BlockEditTest;

// The dynamic_cast turns a child that is not a block into null, which the callers' assertions
// catch.
CBlockObj* Piece(const CGroupObj& group, int i) {
    return dynamic_cast<CBlockObj*>(group.GetChild(i));
}

// Every corner of the piece, in the block's own space, lies within lo..hi.
::testing::AssertionResult InsideBox(const CBlockObj& piece, const CVec3& lo, const CVec3& hi) {
    // Each vertex is taken through the piece's local matrix into the block's own space, and is
    // compared with a tolerance of 0.01 on each side.
    for (const RenderVertex& v : piece.vertices) {
        CVec3 p;
        piece.localMatrix.TransformPointTo(p, v.pos);
        if (p.x < lo.x - 0.01f || p.y < lo.y - 0.01f || p.z < lo.z - 0.01f || p.x > hi.x + 0.01f ||
            p.y > hi.y + 0.01f || p.z > hi.z + 0.01f)
            return ::testing::AssertionFailure() << VecText(p) << " lies outside the box";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(BlockHollow, WallsOfTheSettingsThicknessAndOthers) {
    // The first row uses this settings value, so the table assumes the default of 16.
    EXPECT_EQ(gSettings.editor.hollowWall, 16);
    const struct {
        float thickness;
        int pieces;  // 0: no group
    } table[] = {
        {float(gSettings.editor.hollowWall), 6},
        {8.0f, 6},
        {0.5f, 6},
        {0.4f, 0},
        {32.0f, 0},
        {40.0f, 0},
        {-8.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // For the 64-wide box, thicknesses 16, 8 and 0.5 give six walls. The thicknesses 0.4, 32 (half
    // the width, leaving no inside), 40, -8 and NaN give no group.
    for (const auto& row : table) {
        std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(0, 0, 0), CVec3(64, 64, 64)));
        const std::vector<CVec3> corners = SortedWorldCorners(*block);
        std::unique_ptr<CGroupObj> walls(block->MakeHollow(row.thickness));
        // The block itself is left for the caller to replace.
        EXPECT_EQ(block->GetFaceCount(), 6) << row.thickness;
        // A tolerance of 0 means the block's corners must be exactly as they were before the call.
        EXPECT_TRUE(SameCorners(SortedWorldCorners(*block), corners, 0.0f)) << row.thickness;
        if (row.pieces == 0) {
            EXPECT_EQ(walls, nullptr) << row.thickness;
            continue;
        }
        ASSERT_NE(walls, nullptr) << row.thickness;
        ASSERT_EQ(walls->GetChildCount(), row.pieces) << row.thickness;
        double volume = 0.0;
        for (int i = 0; i < walls->GetChildCount(); ++i) {
            CBlockObj* piece = Piece(*walls, i);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->parent, walls.get());
            EXPECT_EQ(piece->GetFaceCount(), 6);
            EXPECT_TRUE(IsConvexSolid(*piece)) << row.thickness << " piece " << i;
            EXPECT_TRUE(InsideBox(*piece, CVec3(0, 0, 0), CVec3(64, 64, 64))) << row.thickness;
            volume += BlockVolume(*piece);
        }
        // The walls fill the shell and nothing else: they do not overlap.
        const double inner = 64.0 - 2.0 * row.thickness;
        EXPECT_NEAR(volume, 64.0 * 64 * 64 - inner * inner * inner, 1.0) << row.thickness;
    }
}

TEST_F(BlockHollow, TheWallsStandWhereTheBlockStood) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(-32, -32, -32), CVec3(32, 32, 32)));
    block->SetPosition(CVec3(200, 64, -16), 0);
    block->SetRotation(CVec3(0.7f, 0.0f, 0.0f), 0);
    block->Update(CMat4(), 0);
    // These attributes are set after the update so the test can see them copied onto each piece.
    block->blockFlags = kBlockDetail;
    block->SetPropertyName("walls");
    block->SetName("Room");

    std::unique_ptr<CGroupObj> walls(block->MakeHollow(8.0f));
    ASSERT_NE(walls, nullptr);
    // The group takes the block's placement, so the pieces carry it through their parent.
    EXPECT_EQ(walls->position, block->position);
    EXPECT_EQ(walls->rotation, block->rotation);
    EXPECT_EQ(walls->scale, block->scale);
    ASSERT_EQ(walls->GetChildCount(), 6);
    // World corners of the walls lie in the block's world box, on its faces
    // or 8 inside them.
    CMat4 toBlock;
    // Points are taken back into the block's space with the inverse of its world matrix. There,
    // each coordinate of a wall corner must be ±32 (the block's faces) or ±24 (8 inside them).
    CMat4::AffineInverse(toBlock, block->worldMatrix);
    for (int i = 0; i < 6; ++i) {
        CBlockObj* piece = Piece(*walls, i);
        EXPECT_STREQ(piece->name, "Room");
        EXPECT_EQ(piece->blockFlags, kBlockDetail);
        EXPECT_STREQ(piece->GetPropertyName(), "walls");
        for (const RenderVertex& v : piece->vertices) {
            CVec3 p;
            piece->worldMatrix.TransformPointTo(p, v.pos);
            toBlock.TransformPoint(p);
            for (float c : {p.x, p.y, p.z}) {
                const float a = std::fabs(c);
                EXPECT_TRUE(std::fabs(a - 32.0f) < 0.01f || std::fabs(a - 24.0f) < 0.01f) << VecText(p);
            }
        }
    }
}

TEST_F(BlockHollow, LockedTexturesOfTheOuterFacesStayPut) {
    std::unique_ptr<CBlockObj> block(MakeBoxBlock(CVec3(-32, -32, -32), CVec3(32, 32, 32)));
    block->SetPosition(CVec3(100, 36, 20), 0);
    block->Update(CMat4(), 0);
    block->SetFaceTexture("stone", -1);
    block->SetFaceMapping(5, 9, 1.0f, 1.0f, 0.0f, -1);
    block->SetTextureLock(1);
    // The lock is applied with the block where it stands. Since the texture and mapping were set
    // after the move, face 0's offset is still 5.
    block->Update(CMat4(), kUpdateTextureLock);
    ASSERT_EQ(block->surfaces[0].xOffset, 5);

    std::unique_ptr<CGroupObj> walls(block->MakeHollow(16.0f));
    ASSERT_NE(walls, nullptr);
    // The caller puts the group in the block's place with the lock applied.
    walls->SetPosition(block->position, 0);
    walls->Update(CMat4(), kUpdateTextureLock);
    int outer = 0;
    for (int i = 0; i < walls->GetChildCount(); ++i) {
        CBlockObj* piece = Piece(*walls, i);
        EXPECT_EQ(piece->GetTextureLock(), 1);
        for (size_t f = 0; f < piece->faces.size(); ++f) {
            // A face on one of the block's own faces shows the texture as
            // the block did there.
            CVec3 corner = piece->vertices[size_t(piece->faces[f].GetEdge(0)->first)].pos;
            piece->localMatrix.TransformPoint(corner);
            // A face with no coordinate at ±32 on its first corner lies inside the block and is
            // skipped.
            if (std::fabs(std::fabs(corner.x) - 32) > 0.01f && std::fabs(std::fabs(corner.y) - 32) > 0.01f &&
                std::fabs(std::fabs(corner.z) - 32) > 0.01f)
                continue;
            CPlane own = piece->planes[f];
            own.Transform(piece->localMatrix);
            // Faces whose plane is not one of the block's face planes are also skipped, so only
            // faces lying on the block's outside are checked.
            if (FindFaceOnPlane(*block, own) < 0) continue;
            ++outer;
            EXPECT_EQ(piece->surfaces[f].xOffset, 5) << i << " " << f;
            EXPECT_EQ(piece->surfaces[f].yOffset, 9) << i << " " << f;
        }
    }
    // Each of the block's six faces must be covered by at least one piece face. The count can be
    // higher because one block face may be split among several pieces.
    EXPECT_GE(outer, 6);
}
