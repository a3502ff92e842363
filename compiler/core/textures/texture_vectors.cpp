/*
 * Computes a face's texture vectors. TextureAxisFromPlane picks base s and t axes from a six-entry
 * table by dot product. ComputeTextureVectors rotates both axes within the two coordinates of the
 * face's plane, divides them by the scales, and stores the offsets unscaled as the fourth
 * components.
 */
#include "compiler/core/textures/texture_vectors.h"

#include <cmath>

namespace {

struct BaseAxes {
    float normal[3];
    float s[3];
    float t[3];
};

// The ceiling reuses the floor's s and t; each wall pair shares its s and t.
const BaseAxes kBaseAxes[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},   // floor
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},  // ceiling
    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   // walls
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// The axis the rotation works on: x when the base axis has x, else z when it
// has no y, else y.
int RotationAxis(const float v[3]) {
    // For the floor, s (1,0,0) gives 0 and t (0,-1,0) gives 1. For the x walls, s gives 1 and t
    // gives 2. So the rotation always acts on the two coordinates the base axes span.
    if (v[0] != 0.0f) return 0;
    if (v[1] == 0.0f) return 2;
    return 1;
}

}  // namespace

int TextureAxisFromPlane(const float normal[3], float s[3], float t[3]) {
    int best = 0;
    // Only a strictly positive dot replaces entry 0, so a zero normal keeps the floor.
    float bestDot = 0.0f;
    for (int i = 0; i < 6; ++i) {
        const float* n = kBaseAxes[i].normal;
        float dot = normal[0] * n[0] + normal[1] * n[1] + normal[2] * n[2];
        // Strict comparison keeps the earlier entry on ties, e.g. (0.7,0,0.7) picks the floor over
        // the x wall.
        if (dot > bestDot) {
            bestDot = dot;
            best = i;
        }
    }
    for (int i = 0; i < 3; ++i) {
        s[i] = kBaseAxes[best].s[i];
        t[i] = kBaseAxes[best].t[i];
    }
    return best;
}

void ComputeTextureVectors(Texinfo& texinfo, const float normal[3], int xOffset, int yOffset, float xScale,
                           float yScale, float rotation) {
    float axes[2][3];
    TextureAxisFromPlane(normal, axes[0], axes[1]);
    if (xScale == 0.0f) xScale = 1.0f;
    if (yScale == 0.0f) yScale = 1.0f;

    // The right angles are exact, so that axis-aligned mappings stay exact.
    double sine, cosine;
    if (rotation == 0.0f) {
        sine = 0.0, cosine = 1.0;
    } else if (rotation == 90.0f) {
        sine = 1.0, cosine = 0.0;
    } else if (rotation == 180.0f) {
        sine = 0.0, cosine = -1.0;
    } else if (rotation == 270.0f) {
        sine = -1.0, cosine = 0.0;
    } else {
        double radians = rotation / 180.0 * M_PI;
        sine = std::sin(radians);
        cosine = std::cos(radians);
    }

    int sv = RotationAxis(axes[0]);
    int tv = RotationAxis(axes[1]);
    // At 90 degrees on the floor, s (1,0,0) becomes (0,1,0) and t (0,-1,0) becomes (1,0,0).
    for (float* v : {axes[0], axes[1]}) {
        double ns = cosine * v[sv] - sine * v[tv];
        double nt = sine * v[sv] + cosine * v[tv];
        v[sv] = static_cast<float>(ns);
        v[tv] = static_cast<float>(nt);
    }

    const float scales[2] = {xScale, yScale};
    // A scale of 2 turns s (1,0,0) into (0.5,0,0).
    for (int axis = 0; axis < 2; ++axis)
        for (int i = 0; i < 3; ++i) texinfo.vecs[axis][i] = axes[axis][i] / scales[axis];
    texinfo.vecs[0][3] = static_cast<float>(xOffset);
    texinfo.vecs[1][3] = static_cast<float>(yOffset);
}
