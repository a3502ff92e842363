// Unique vertices and edges of model triangles, the edges of terrain grids,
// and the mesh object of a wireframe.

#include <cstring>
#include <exception>
#include <new>

#include "level/objects/mesh_object.h"
#include "level/imports/model_wireframe.h"

namespace {

// The bits of a coordinate as exact comparison sees it: both zeros are
// one value.
uint32_t CoordinateBits(float value) {
    // Comparing -0.0f with 0.0f yields true, so this assignment replaces negative zero with
    // positive zero before the bits are read. Without it the two zeros would give different keys,
    // and one point would become two vertices.
    if (value == 0.0f) value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A NaN coordinate compares unequal to itself, so any NaN component makes this false.
bool IsNumber(const CVec3& p) {
    return p.x == p.x && p.y == p.y && p.z == p.z;
}

// Orders the pair so that (a, b) and (b, a) give one key. For example, (5, 2) and (2, 5) both give
// 5 << 32 | 2.
uint64_t EdgeKey(int32_t a, int32_t b) {
    const uint32_t low = uint32_t(a < b ? a : b), high = uint32_t(a < b ? b : a);
    return uint64_t(high) << 32 | low;
}

}  // namespace

// Mixes the three coordinate bit patterns in x, y, z order, each by xor and then multiply, so
// equal keys always hash equally.
size_t WireframeBuilder::PositionHash::operator()(const PositionKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t part : {k.x, k.y, k.z}) h = (h ^ part) * 1099511628211ull;
    return size_t(h);
}

void WireframeBuilder::Reserve(size_t vertices, size_t edges) {
    out_.vertices.reserve(vertices);
    out_.edges.reserve(edges);
    positions_.reserve(vertices);
    edges_.reserve(edges);
}

// Returns the index of an earlier vertex with bit-identical coordinates, or else appends p and
// returns its index. That index is the vertex count before the call.
int32_t WireframeBuilder::AddUniqueVertex(const CVec3& p) {
    const int32_t next = int32_t(out_.vertices.size());
    // A position that is not a number equals nothing, itself included.
    if (IsNumber(p)) {
        // try_emplace stores next only for a new key. For a key already present, added is false
        // and the stored index is returned without appending.
        const auto [at, added] = positions_.try_emplace(
            PositionKey{CoordinateBits(p.x), CoordinateBits(p.y), CoordinateBits(p.z)}, next);
        if (!added) return at->second;
    }
    // Positions with a NaN coordinate are never put in the map, so each occurrence becomes a
    // vertex of its own.
    out_.vertices.push_back(p);
    return next;
}

void WireframeBuilder::AddUniqueEdge(int32_t a, int32_t b) {
    // Keeps each edge in the direction first given; a later repeat in either direction is dropped.
    if (edges_.insert(EdgeKey(a, b)).second) out_.edges.push_back(ModelEdge{a, b});
}

// Returns 1 and replaces result on success. Returns 0 with result unchanged when there are no
// triangles or positions, or when a standard exception such as an allocation failure is thrown.
int BuildMeshEdges(const std::vector<ModelTriangle>& triangles, const std::vector<CVec3>& positions,
                   ModelWireframe& result) {
    if (triangles.empty() || positions.empty()) return 0;
    ModelWireframe wire;
    try {
        WireframeBuilder builder(wire);
        // Each triangle adds at most three vertices and three edges, so this reserves for the
        // worst case.
        builder.Reserve(3 * triangles.size(), 3 * triangles.size());
        const int64_t count = int64_t(positions.size());
        for (const ModelTriangle& t : triangles) {
            // A triangle with any corner outside the position array is skipped whole.
            if (t.v[0] < 0 || t.v[0] >= count || t.v[1] < 0 || t.v[1] >= count || t.v[2] < 0 ||
                t.v[2] >= count)
                continue;
            int32_t unique[3];
            // Edges join the deduplicated indices, so triangles sharing a position through
            // different source indices also share the edge.
            for (int c = 0; c < 3; ++c) unique[c] = builder.AddUniqueVertex(positions[size_t(t.v[c])]);
            builder.AddUniqueEdge(unique[0], unique[1]);
            builder.AddUniqueEdge(unique[1], unique[2]);
            builder.AddUniqueEdge(unique[2], unique[0]);
        }
    } catch (const std::exception&) {
        return 0;
    }
    // wire is moved in only after the loop, so a failure part way leaves result as it was.
    result = std::move(wire);
    return 1;
}

int BuildGridEdges(int64_t count, int32_t perRow, int32_t rows, ModelWireframe& result) {
    // The grid must hold exactly perRow * rows points, with the product taken in 64 bits. For
    // example, 12 points as 4 per row in 3 rows pass, while 12 as 5 per row fail.
    if (count == 0 || perRow < 1 || rows < 1 || count != int64_t(perRow) * rows) return 0;
    std::vector<ModelEdge> edges;
    try {
        // Row edges, rows * (perRow - 1), plus column edges, perRow * (rows - 1). For 4 per row in
        // 3 rows that is 9 + 8 = 17.
        edges.reserve(size_t(int64_t(rows) * (perRow - 1) + int64_t(perRow) * (rows - 1)));
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c + 1 < perRow; ++c) {
                // Points are numbered row by row, so point k's right neighbour is k + 1 and the
                // point below it is k + perRow.
                const int32_t k = r * perRow + c;
                edges.push_back(ModelEdge{k, k + 1});
            }
        for (int32_t r = 0; r + 1 < rows; ++r)
            for (int32_t c = 0; c < perRow; ++c) {
                const int32_t k = r * perRow + c;
                edges.push_back(ModelEdge{k, k + perRow});
            }
    } catch (const std::exception&) {
        return 0;
    }
    // Only the edges are replaced; result's vertices are left as they were.
    result.edges = std::move(edges);
    return 1;
}

// Returns a new mesh for the caller to own. Returns null when any edge names a vertex out of range
// or when allocation fails.
CMeshObj* BuildWireframeMesh(const ModelWireframe& wireframe) {
    const int vertexCount = int(wireframe.vertices.size());
    const int edgeCount = int(wireframe.edges.size());
    // The renderers index the vertices with the edges as they stand.
    for (const ModelEdge& e : wireframe.edges)
        if (e.first < 0 || e.first >= vertexCount || e.second < 0 || e.second >= vertexCount) return nullptr;
    auto* mesh = new (std::nothrow) CMeshObj;
    if (!mesh) return nullptr;
    // A zero count skips its Set call, so an empty wireframe still yields an empty mesh.
    if ((vertexCount > 0 && !mesh->SetVertexCount(vertexCount)) ||
        (edgeCount > 0 && !mesh->SetEdgeCount(edgeCount))) {
        delete mesh;
        return nullptr;
    }
    for (int i = 0; i < vertexCount; ++i) {
        const CVec3& p = wireframe.vertices[size_t(i)];
        // Coordinates are stored as (-y, x, z); for example, (1, 2, 3) becomes (-2, 1, 3).
        mesh->SetVertex(i, -p.y, p.x, p.z);
    }
    for (int i = 0; i < edgeCount; ++i) {
        const ModelEdge& e = wireframe.edges[size_t(i)];
        mesh->SetEdge(i, e.first, e.second);
    }
    return mesh;
}
