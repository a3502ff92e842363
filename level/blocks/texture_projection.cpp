/*
 * Builds the planar texture projection of one face into file-scope state. SetTextureProjection
 * records its inputs in setting and writes the eight projection values to result.
 * GetTextureProjection, GetTextureSetting and ProjectTexCoords then read those values.
 * SetTextureProjection must run first; until then result is zero-initialised and ProjectTexCoords
 * gives 0, 0.
 */
#include "level/blocks/texture_projection.h"

#include <cmath>

namespace {

struct BaseAxes {
    CVec3 normal, s, t;
};

const BaseAxes kBaseAxes[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},   //
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},  //
    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   //
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  //
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   //
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  //
};

TextureSetting setting;
float result[8];

float& Component(CVec3& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

int FirstNonZero(const CVec3& v) {
    if (v.x != 0.0f) return 0;
    if (v.y != 0.0f) return 1;
    return v.z != 0.0f ? 2 : 0;
}

}  // namespace

// Takes the largest positive dot product; a zero normal, or one with no positive match, keeps row
// 0. For example, (0, 0.2, -0.9) scores 0.9 on row 1 and 0.2 on row 4, so row 1 wins.
int BaseAxisIndex(const CVec3& normal) {
    int best = 0;
    float bestDot = 0.0f;
    for (int i = 0; i < 6; ++i) {
        const float dot = normal.Dot(kBaseAxes[i].normal);
        if (dot > bestDot) {
            bestDot = dot;
            best = i;
        }
    }
    return best;
}

void GetBaseAxes(int row, CVec3& outNormal, CVec3& outS, CVec3& outT) {
    // An out-of-range row reads row 0.
    const BaseAxes& axes = kBaseAxes[row >= 0 && row < 6 ? row : 0];
    outNormal = axes.normal;
    outS = axes.s;
    outT = axes.t;
}

void SetTextureProjection(int xOffset, int yOffset, float xScale, float yScale, float rotationDegrees,
                          const CVec3& normal) {
    setting.xOffset = float(xOffset);
    setting.yOffset = float(yOffset);
    setting.xScale = xScale == 0.0f ? 1.0f : xScale;
    setting.yScale = yScale == 0.0f ? 1.0f : yScale;
    setting.rotation = rotationDegrees;

    const BaseAxes& axes = kBaseAxes[BaseAxisIndex(normal)];
    CVec3 s = axes.s;
    CVec3 t = axes.t;

    // The quarter turns are exact so that axis-aligned mappings stay exact.
    float sinR, cosR;
    if (rotationDegrees == 0.0f) {
        sinR = 0.0f, cosR = 1.0f;
    } else if (rotationDegrees == 90.0f) {
        sinR = 1.0f, cosR = 0.0f;
    } else if (rotationDegrees == 180.0f) {
        sinR = 0.0f, cosR = -1.0f;
    } else if (rotationDegrees == 270.0f) {
        sinR = -1.0f, cosR = 0.0f;
    } else {
        // Degrees to radians.
        const float r = rotationDegrees * 0.017453292f;
        sinR = std::sin(r);
        cosR = std::cos(r);
    }
    // sv and tv are the components along which s and t run, so the turn happens in the plane of
    // the face's two axes. With row 0 and 90 degrees, sv is 0 and tv is 1; s (1,0,0) becomes
    // (0,1,0) and t (0,-1,0) becomes (1,0,0).
    const int sv = FirstNonZero(s);
    const int tv = FirstNonZero(t);
    for (CVec3* v : {&s, &t}) {
        const float a = Component(*v, sv);
        const float b = Component(*v, tv);
        Component(*v, sv) = cosR * a - sinR * b;
        Component(*v, tv) = sinR * a + cosR * b;
    }

    // Dividing by the scale means a scale of 2 halves the axis: s.x 1 becomes 0.5, so the texture
    // repeats half as often across the face.
    result[0] = s.x / setting.xScale;
    result[1] = s.y / setting.xScale;
    result[2] = s.z / setting.xScale;
    result[3] = setting.xOffset;
    result[4] = t.x / setting.yScale;
    result[5] = t.y / setting.yScale;
    result[6] = t.z / setting.yScale;
    result[7] = setting.yOffset;
}

const float* GetTextureProjection() {
    return result;
}

const TextureSetting& GetTextureSetting() {
    return setting;
}

// For row 0 with no turn, scale 1 and no offset, the point (3, 4, 5) gives s 3 and t -4.
void ProjectTexCoords(const CVec3& point, float& outS, float& outT) {
    outS = point.x * result[0] + point.y * result[1] + point.z * result[2] + result[3];
    outT = point.x * result[4] + point.y * result[5] + point.z * result[6] + result[7];
}
