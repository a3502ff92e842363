#pragma once
// The planar texture projection of block faces. A face takes one of six
// fixed pairs of texture axes chosen by its normal; the pair is turned by the
// face's rotation and divided by its scales, and the offsets are added. So a
// face is textured as if projected onto the nearest of the three axis planes.
//
// The projection is computed into one process-wide result (the editor draws
// on one thread); GetTextureProjection's address stays valid, its contents
// until the next SetTextureProjection.

#include "level/math/vec.h"

// The values the last projection was computed from. A scale of 0 is stored
// as 1.
struct TextureSetting {
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    float xScale = 1.0f;
    float yScale = 1.0f;
    float rotation = 0.0f;  // degrees
};

// The row 0..5 of the base-axis table whose normal best matches this one
// (ties keep the earlier row).
int BaseAxisIndex(const CVec3& normal);
// Row 0..5 of the base-axis table: face normal, s axis, t axis.
void GetBaseAxes(int row, CVec3& outNormal, CVec3& outS, CVec3& outT);

void SetTextureProjection(int xOffset, int yOffset, float xScale, float yScale, float rotationDegrees,
                          const CVec3& normal);
// s axis x, y, z, s offset, t axis x, y, z, t offset.
const float* GetTextureProjection();
const TextureSetting& GetTextureSetting();
// s and t of a point under the current projection.
void ProjectTexCoords(const CVec3& point, float& outS, float& outT);
