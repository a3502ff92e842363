/*
 * Keeps the icon meshes of entities: a cube built during static initialisation, a registry vector
 * that owns every shape added by name, and a per-kind table of raw pointers into that registry.
 * Register checks and builds a shape, stores it, and points any kind of the same name at it.
 * KindShape reads the table and falls back to the cube. ClearAll empties the registry and the
 * table together, so the table never points at a freed shape.
 */
#include "level/entities/entity_shapes.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kKindNames[kEntityShapeKindCount] = {"light", "player", "sound", "mdl", "path"};

// The cube: (+-8, +-8, +-8), top four first.
CEntityShape* MakeCube() {
    static constexpr float kCorners[8][3] = {{8, 8, 8},  {-8, 8, 8},  {-8, -8, 8},  {8, -8, 8},
                                             {8, 8, -8}, {-8, 8, -8}, {-8, -8, -8}, {8, -8, -8}};
    static constexpr uint16_t kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    RenderVertex vertices[8];
    MeshEdge edges[12];
    for (int i = 0; i < 8; ++i) vertices[i].pos.Set(kCorners[i][0], kCorners[i][1], kCorners[i][2]);
    for (int i = 0; i < 12; ++i) {
        edges[i].v[0] = kEdges[i][0];
        edges[i].v[1] = kEdges[i][1];
    }
    // Build appends vertices and edges, so the cube may be built only once; defaultShape's
    // initialiser is the one caller.
    static CEntityShape cube;
    cube.Build(8, vertices, 12, edges);
    return &cube;
}

// Built at program start, like every static object of the level model, so
// that the first entity made does not take the cube's serial id in passing.
CEntityShape* const defaultShape = MakeCube();

// A function-local static exists on first use, whatever order static objects are initialised in.
std::vector<std::unique_ptr<CEntityShape>>& Registry() {
    static std::vector<std::unique_ptr<CEntityShape>> shapes;
    return shapes;
}

CEntityShape* kindShapes[kEntityShapeKindCount] = {};

}  // namespace

CEntityShape::CEntityShape() = default;

CEntityShape::~CEntityShape() = default;

void CEntityShape::Build(int vertexCount, const RenderVertex* vertexRecords, int edgeCount,
                         const MeshEdge* edgeRecords) {
    for (int i = 0; i < vertexCount; ++i) {
        const CVec3& p = vertexRecords[i].pos;
        AddVertex(p.x, p.y, p.z);
    }
    for (int i = 0; i < edgeCount; ++i) AddEdge(edgeRecords[i].v[0], edgeRecords[i].v[1]);
    // An identity parent and all flags (-1) put the bounds in the shape's own coordinates before
    // thin extents are widened.
    Update(CMat4(), -1);
    WidenThinBounds();
    BuildBoxMesh();
}

CEntityShape* CEntityShape::Register(const char* name, int vertexCount, int edgeCount,
                                     const RenderVertex* vertexRecords, const MeshEdge* edgeRecords) {
    if (!name || vertexCount <= 0 || edgeCount <= 0 || !vertexRecords || !edgeRecords) return nullptr;
    // The buffer is zero-filled and strncpy leaves its last byte alone, so the cut name always
    // ends in a terminator: "lightbulb_large_x" becomes "lightbulb_large".
    char cut[sizeof shapeName] = {};
    std::strncpy(cut, name, sizeof cut - 1);
    if (Find(cut)) return nullptr;
    // Checked before anything is allocated, so a bad shape file leaves the registry unchanged.
    for (int i = 0; i < edgeCount; ++i)
        if (edgeRecords[i].v[0] >= vertexCount || edgeRecords[i].v[1] >= vertexCount) return nullptr;

    std::unique_ptr<CEntityShape> shape(new (std::nothrow) CEntityShape);
    if (!shape) return nullptr;
    std::memcpy(shape->shapeName, cut, sizeof cut);
    shape->Build(vertexCount, vertexRecords, edgeCount, edgeRecords);
    CEntityShape* added = shape.get();
    Registry().push_back(std::move(shape));
    for (int k = 0; k < kEntityShapeKindCount; ++k)
        if (strcasecmp(cut, kKindNames[k]) == 0) kindShapes[k] = added;
    return added;
}

void CEntityShape::ClearAll() {
    Registry().clear();
    for (CEntityShape*& shape : kindShapes) shape = nullptr;
}

CEntityShape& CEntityShape::DefaultShape() {
    return *defaultShape;
}

CEntityShape* CEntityShape::KindShape(EntityShapeKind kind) {
    const int k = int(kind);
    // A kind outside the table, or one with no registered shape, gets the cube, so callers never
    // receive null.
    if (k < 0 || k >= kEntityShapeKindCount || !kindShapes[k]) return defaultShape;
    return kindShapes[k];
}

int CEntityShape::RegisteredCount() {
    return int(Registry().size());
}

CEntityShape* CEntityShape::Registered(int index) {
    if (index < 0 || index >= RegisteredCount()) return nullptr;
    return Registry()[size_t(index)].get();
}

CEntityShape* CEntityShape::Find(const char* name) {
    if (!name) return nullptr;
    for (const auto& shape : Registry())
        if (strcasecmp(shape->shapeName, name) == 0) return shape.get();
    return nullptr;
}
