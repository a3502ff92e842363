/*
 * Checks the face allocator's counts and CopyFace. AllocFace and CopyFace each raise LiveFaceCount
 * by one, FreeFaceList frees a whole chain linked through next, and FreeFace(nullptr) changes
 * nothing. CopyFace carries the plane, side, texture, contents, block and nodeCopy fields but
 * starts surfaceNum and the corners at zero.
 */
#include "compiler/core/geometry/polygons/face.h"

#include <gtest/gtest.h>

namespace {

TEST(Face, AllocCopyAndCount) {
    int32_t before = LiveFaceCount();
    Face* face = AllocFace();
    EXPECT_EQ(LiveFaceCount(), before + 1);
    EXPECT_GE(PeakFaceCount(), before + 1);
    EXPECT_EQ(face->planeNum, -1);
    EXPECT_EQ(face->numPoints, 0);
    EXPECT_EQ(face->next, nullptr);

    face->planeNum = 7;
    face->planeSide = 1;
    face->texinfo = 3;
    face->contents[0] = -256;
    face->contents[1] = -128;
    face->blockNum = 12;
    face->nodeCopy = face;
    face->surfaceNum = 5;
    face->numPoints = 3;
    face->points[2][1] = 4;
    Face* copy = CopyFace(*face);
    EXPECT_EQ(copy->planeNum, 7);
    EXPECT_EQ(copy->planeSide, 1);
    EXPECT_EQ(copy->texinfo, 3);
    EXPECT_EQ(copy->contents[0], -256);
    EXPECT_EQ(copy->contents[1], -128);
    EXPECT_EQ(copy->blockNum, 12);
    EXPECT_EQ(copy->nodeCopy, face);
    EXPECT_EQ(copy->surfaceNum, 0) << "not copied";
    EXPECT_EQ(copy->numPoints, 0) << "no corners";
    EXPECT_EQ(copy->points[2][1], 0.0f);
    EXPECT_EQ(LiveFaceCount(), before + 2);

    // Linking the copy ahead of the face lets one FreeFaceList call free both.
    copy->next = face;
    FreeFaceList(copy);
    FreeFace(nullptr);
    EXPECT_EQ(LiveFaceCount(), before);
}

}  // namespace
