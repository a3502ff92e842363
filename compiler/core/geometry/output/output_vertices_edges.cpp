#include "compiler/core/geometry/output/output_vertices_edges.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/run/options.h"
#include "compiler/core/geometry/output/output_tables.h"
#include "compiler/core/geometry/polygons/point_hash.h"
#include "compiler/core/common/vec_helpers.h"

namespace {

constexpr int32_t kVertexHashCells = 8192;

struct VertexEntry {
    int32_t next;  // next entry of the cell, -1 at the end
    float point[3];
    int32_t vertex;  // output vertex number
};

struct EdgeOwners {
    Face* first = nullptr;
    Face* second = nullptr;
};

struct ModelEdges {
    PointHashGrid grid{kVertexHashCells, 0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int32_t> cellHeads;
    std::vector<VertexEntry> vertices;
    int32_t firstEdge = 0;
    // Owners of the model's edges, by edge number minus firstEdge.
    std::vector<EdgeOwners> owners;
    // The model's edges by (start, end), oldest first: the edges that a side
    // walked the other way may share are found here rather than by walking
    // all of them.
    std::unordered_map<uint64_t, std::vector<int32_t>> byEnds;
    // The table sizes after this model's last appends; tables found shorter
    // were emptied behind the model's back, and its numbers are void.
    size_t vertexTableSize = 0;
    size_t edgeTableSize = 0;
    bool started = false;
};

ModelEdges& Model() {
    static ModelEdges model;
    return model;
}

uint64_t EndsKey(int32_t start, int32_t end) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(start)) << 32) | static_cast<uint32_t>(end);
}

float SnapToWhole(float c) {
    const float rounded = RoundNearest(c);
    return std::fabs(c - rounded) < 0.001f ? rounded : c;
}

// Starts the model when nothing did, or when the tables it numbers into
// were emptied since.
void EnsureModel() {
    const ModelEdges& model = Model();
    if (!model.started || gLevel.geometry.vertices.size() < model.vertexTableSize ||
        gLevel.geometry.edges.size() < model.edgeTableSize)
        StartModelEdges();
}

void EnsureDummyEdge() {
    std::vector<EdgeRecord>& edges = gLevel.geometry.edges;
    if (edges.empty())
        AppendOutputRecord(&edges, EdgeRecord{}, EdgeRecord::kSize, "E023: Map size - too many edges");
}

}  // namespace

void StartModelEdges() {
    ModelEdges& model = Model();
    const float bound = gOptions.bound;
    model.grid = PointHashGrid(kVertexHashCells, -bound, -bound, 2.0f * bound, 2.0f * bound);
    model.cellHeads.assign(kVertexHashCells, -1);
    model.vertices.clear();
    EnsureDummyEdge();
    model.firstEdge = static_cast<int32_t>(gLevel.geometry.edges.size());
    model.owners.clear();
    model.byEnds.clear();
    model.vertexTableSize = gLevel.geometry.vertices.size();
    model.edgeTableSize = gLevel.geometry.edges.size();
    model.started = true;
}

int32_t GetVertex(const float pointIn[3]) {
    EnsureModel();
    ModelEdges& model = Model();
    float point[3];
    for (int a = 0; a < 3; ++a) point[a] = SnapToWhole(pointIn[a]);

    const int32_t cell = model.grid.Cell(point[0], point[1]);
    for (int32_t i = model.cellHeads[cell]; i != -1; i = model.vertices[i].next)
        if (VecEqualEps(model.vertices[i].point, point, 0.1)) return model.vertices[i].vertex;

    VertexRecord record;
    for (int a = 0; a < 3; ++a) record.point[a] = point[a];
    const int32_t vertex = AppendOutputRecord(&gLevel.geometry.vertices, record, VertexRecord::kSize,
                                              "E015: Map size - too many vertices");
    VertexEntry entry{model.cellHeads[cell], {point[0], point[1], point[2]}, vertex};
    model.vertices.push_back(entry);
    model.cellHeads[cell] = static_cast<int32_t>(model.vertices.size() - 1);
    model.vertexTableSize = gLevel.geometry.vertices.size();
    return vertex;
}

int32_t GetEdge(const float p1[3], const float p2[3], Face* face) {
    if (face->contents[0] == 0) CriticalError("E09A");
    EnsureModel();
    const int32_t a = GetVertex(p1);
    const int32_t b = GetVertex(p2);
    ModelEdges& model = Model();

    auto reverse = model.byEnds.find(EndsKey(b, a));
    if (reverse != model.byEnds.end()) {
        for (int32_t edge : reverse->second) {
            EdgeOwners& owners = model.owners[static_cast<size_t>(edge - model.firstEdge)];
            if (owners.second || owners.first->contents[0] != face->contents[0]) continue;
            owners.second = face;
            return -edge;
        }
    }

    EdgeRecord record;
    record.v[0] = a;
    record.v[1] = b;
    const int32_t edge = AppendOutputRecord(&gLevel.geometry.edges, record, EdgeRecord::kSize,
                                            "E023: Map size - too many edges");
    // Edges appended by other code since the model started are never
    // shared, but the owner table must still line up with edge numbers.
    model.owners.resize(static_cast<size_t>(edge - model.firstEdge) + 1);
    model.owners.back().first = face;
    model.byEnds[EndsKey(a, b)].push_back(edge);
    model.edgeTableSize = gLevel.geometry.edges.size();
    return edge;
}

void Face::EmitEdges() {
    surfaceNum = -1;
    if (numPoints > kMaxPoints) CriticalError("E09C - Block %i has too many edges", blockNum - 1);
    for (int i = 0; i < numPoints; ++i) edges[i] = GetEdge(points[i], points[(i + 1) % numPoints], this);
}
