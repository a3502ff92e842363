#pragma once
// Element layouts of the level model's meshes. Vertex, triangle and edge
// arrays go to the view renderer exactly as they lie in memory.

#include <cstdint>

#include "level/math/vec.h"

// A new vertex faces up (+z) with no texture coordinates.
struct RenderVertex {
    CVec3 pos;
    CVec3 normal{0.0f, 0.0f, 1.0f};
    float u = 0.0f;
    float v = 0.0f;
};

// Three 16-bit vertex indices.
struct MeshTriangle {
    uint16_t v[3] = {0, 0, 0};
};

// Two 16-bit vertex indices.
struct MeshEdge {
    uint16_t v[2] = {0, 0};
};

static_assert(sizeof(RenderVertex) == 32, "renderer vertices are 32 bytes");
static_assert(sizeof(MeshTriangle) == 6 && alignof(MeshTriangle) == 2,
              "triangles are three packed 16-bit indices");
static_assert(sizeof(MeshEdge) == 4 && alignof(MeshEdge) == 2, "edges are two packed 16-bit indices");

// The arrays above seen as the flat index lists the renderer takes.
inline const uint16_t* TriangleIndices(const MeshTriangle* t) {
    return reinterpret_cast<const uint16_t*>(t);
}
inline const uint16_t* EdgeIndices(const MeshEdge* e) {
    return reinterpret_cast<const uint16_t*>(e);
}
