/*
 * Builds and draws plain meshes. The model reader sizes the arrays by count and fills them by
 * index, while icon shapes append to them. Update then computes the derived data and, once, the
 * segments that DrawSegments hands to the renderer. SetEdge keeps the untruncated indices of each
 * edge in edgeInfo, and BuildSegments uses them to cut a large wireframe into windows the 16-bit
 * index lists can reach, rewrites the edge array relative to those windows and frees the records.
 */
#include "level/objects/mesh_object.h"

#include <algorithm>
#include <exception>
#include <new>

#include "level/objects/view_renderer.h"

int32_t CMeshObj::liveCount = 0;

namespace {

// Replaces the array by n default elements. Counts come from model files,
// so a count the memory cannot hold leaves the array empty instead of
// throwing through the reader.
template <typename T>
T* ResetArray(std::vector<T>& array, int n) {
    // Cleared first, so a failing n leaves an empty array and never the old contents.
    array.clear();
    if (n < 0) return nullptr;
    try {
        array.resize(size_t(n));
    } catch (const std::exception&) {
        array.clear();
        array.shrink_to_fit();
        return nullptr;
    }
    return array.data();
}

}  // namespace

CMeshObj::CMeshObj() {
    type = OBJ_MESH;
    SetName("Mesh");
    ++liveCount;
}

CMeshObj::~CMeshObj() {
    --liveCount;
}

RenderVertex* CMeshObj::SetVertexCount(int n) {
    return ResetArray(vertices, n);
}

MeshTriangle* CMeshObj::SetTriangleCount(int n) {
    return ResetArray(triangles, n);
}

MeshEdge* CMeshObj::SetEdgeCount(int n) {
    // Old records go first. The two arrays stay in step: if either allocation fails, edges is
    // empty and edgeInfo is null. An n of 0 makes no records.
    edgeInfo.reset();
    if (n > 0) {
        edgeInfo.reset(new (std::nothrow) MeshEdgeInfo[size_t(n)]);
        if (!edgeInfo) {
            edges.clear();
            return nullptr;
        }
    }
    MeshEdge* result = ResetArray(edges, n);
    if (!result) edgeInfo.reset();
    return result;
}

void CMeshObj::SetVertex(int i, float x, float y, float z) {
    if (i < 0 || size_t(i) >= vertices.size()) return;
    // A fresh vertex replaces the old one, so its normal and texture values go back to their
    // defaults.
    RenderVertex v;
    v.pos.Set(x, y, z);
    vertices[i] = v;
}

void CMeshObj::SetTriangle(int i, int a, int b, int c, int, int, int) {
    if (i < 0 || size_t(i) >= triangles.size()) return;
    MeshTriangle& t = triangles[i];
    // Indices are cut to 16 bits without a check; 70000 becomes 4464.
    t.v[0] = uint16_t(a);
    t.v[1] = uint16_t(b);
    t.v[2] = uint16_t(c);
}

void CMeshObj::SetEdge(int i, int a, int b) {
    if (i < 0 || size_t(i) >= edges.size()) return;
    if (edgeInfo) {
        MeshEdgeInfo& info = edgeInfo[i];
        info = MeshEdgeInfo{a, b, 0, -1, 0};
        // When both ends are below 4096, base stays 0 and the edge fits the first window.
        // Otherwise base is the lower end, and an edge whose ends lie 4096 or more apart is
        // dropped: a=5000, b=9000 gives base 5000 and is kept, while a=100, b=5000 gives a
        // distance of −4900 and is dropped.
        if (a >= kMeshSegmentSpan || b >= kMeshSegmentSpan) {
            info.base = std::min(a, b);
            // Widened: the indices come from files and may be anything.
            const int64_t distance = int64_t(a) - int64_t(b);
            info.dropped = (distance > kMeshSegmentSpan - 1 || distance < -(kMeshSegmentSpan - 1)) ? 1 : 0;
        }
    }
    // These stored values are the truncated ones; BuildSegments rewrites them from the records.
    edges[i].v[0] = uint16_t(a);
    edges[i].v[1] = uint16_t(b);
}

int CMeshObj::AddVertex(float x, float y, float z) {
    RenderVertex v;
    v.pos.Set(x, y, z);
    vertices.push_back(v);
    return int(vertices.size()) - 1;
}

int CMeshObj::AddTriangle(int a, int b, int c, int, int, int) {
    MeshTriangle t;
    t.v[0] = uint16_t(a);
    t.v[1] = uint16_t(b);
    t.v[2] = uint16_t(c);
    triangles.push_back(t);
    return int(triangles.size()) - 1;
}

int CMeshObj::AddEdge(int a, int b) {
    MeshEdge e;
    e.v[0] = uint16_t(a);
    e.v[1] = uint16_t(b);
    edges.push_back(e);
    // Unlike AddVertex and AddTriangle, this returns the count, one more than the new edge's
    // index.
    return int(edges.size());
}

void CMeshObj::BuildSegments() {
    const int triangleCount = int(triangles.size());
    const int edgeCount = int(edges.size());
    const int vertexCount = int(vertices.size());
    // Existing segments are never rebuilt, and the records are dropped on every path out.
    if (!segments.empty() || (triangleCount == 0 && edgeCount == 0)) {
        edgeInfo.reset();
        return;
    }
    // One segment covers everything when there are triangles, when the edges were appended (there
    // are no records) or when every vertex index fits in one window.
    if (triangleCount > 0 || !edgeInfo || vertexCount <= kMeshSegmentSpan) {
        segments.push_back(MeshSegment{0, vertexCount, 0, triangleCount, 0, edgeCount});
        edgeInfo.reset();
        return;
    }

    // A large wireframe: each round opens a window at the lowest base among
    // the edges left and takes every edge lying wholly inside it.
    MeshEdgeInfo* info = edgeInfo.get();
    std::vector<int32_t> windowStart;  // per segment
    // Each round either assigns an edge or drops the edge whose base set low, so the loop ends.
    for (int j = 0;; ++j) {
        bool found = false;
        int32_t low = 0;
        for (int e = 0; e < edgeCount; ++e) {
            if (info[e].dropped || info[e].segment >= 0) continue;
            if (!found || info[e].base < low) low = info[e].base;
            found = true;
        }
        if (!found) break;
        const int64_t high = int64_t(low) + kMeshSegmentSpan - 1;
        auto inside = [&](int32_t index) {
            // An index outside the vertex array would send the renderer
            // past the window's end; such an edge fits no window.
            return index >= low && index <= high && index < vertexCount;
        };
        bool any = false;
        for (int e = 0; e < edgeCount; ++e) {
            MeshEdgeInfo& ei = info[e];
            if (ei.dropped || ei.segment >= 0) continue;
            // Assigned edges take this window's start as their base. Example: edges (10,20) with
            // base 0 and (5000,9000) with base 5000. The first window, 0..4095, takes only
            // (10,20); the second, 5000..9095, takes the other.
            if (inside(ei.first) && inside(ei.second)) {
                ei.segment = j;
                ei.base = low;
                any = true;
            } else if (ei.base == low && !(inside(ei.first) && inside(ei.second))) {
                // It set this window's start and still does not fit: it never
                // will (later windows start higher).
                ei.dropped = 1;
            }
        }
        if (!any) {
            // A round that only dropped edges reuses its number, so segment numbers stay dense and
            // match positions in windowStart.
            --j;
            continue;
        }
        windowStart.push_back(low);
    }

    // The edges regrouped by segment, relative to their window; one (0, 0)
    // left over at the end per dropped edge.
    std::vector<MeshEdge> regrouped;
    regrouped.reserve(size_t(edgeCount));
    for (size_t j = 0; j < windowStart.size(); ++j) {
        const int32_t low = windowStart[j];
        // firstEdge is where this segment's edges begin in the regrouped list.
        MeshSegment seg{low, 0, 0, 0, int32_t(regrouped.size()), 0};
        int32_t highest = low;
        for (int e = 0; e < edgeCount; ++e) {
            const MeshEdgeInfo& ei = info[e];
            if (ei.segment != int32_t(j)) continue;
            MeshEdge rel;
            rel.v[0] = uint16_t(ei.first - low);
            rel.v[1] = uint16_t(ei.second - low);
            regrouped.push_back(rel);
            highest = std::max(highest, std::max(ei.first, ei.second));
            ++seg.edgeCount;
        }
        // The count runs from the window start to the highest end used: for (5000,9000) that is
        // 4001 vertices and the edge (0,4000).
        seg.vertexCount = highest - low + 1;
        segments.push_back(seg);
    }
    // Padding with default edges keeps the edge array's length, and no segment reaches the
    // padding.
    regrouped.resize(size_t(edgeCount));
    std::copy(regrouped.begin(), regrouped.end(), edges.begin());
    edgeInfo.reset();
}

void CMeshObj::DrawSegments(IViewRenderer& renderer) const {
    const int64_t vertexCount = int64_t(vertices.size());
    auto fits = [](int64_t first, int64_t count, int64_t size) {
        return first >= 0 && count >= 0 && first + count <= size;
    };
    // Triangles take precedence: a mesh with both draws only its triangles. Segments outside the
    // current arrays are skipped, not clipped.
    if (!triangles.empty()) {
        for (const MeshSegment& s : segments) {
            // Segments outlive a later SetVertexCount; never hand out a window
            // past the arrays.
            if (!fits(s.firstVertex, s.vertexCount, vertexCount) ||
                !fits(s.firstTriangle, s.triangleCount, int64_t(triangles.size())))
                continue;
            // Index counts are three per triangle here and two per edge below.
            renderer.DrawTriangles(s.vertexCount, 3 * s.triangleCount, vertices.data() + s.firstVertex,
                                   TriangleIndices(triangles.data() + s.firstTriangle));
        }
    } else if (!edges.empty()) {
        for (const MeshSegment& s : segments) {
            if (!fits(s.firstVertex, s.vertexCount, vertexCount) ||
                !fits(s.firstEdge, s.edgeCount, int64_t(edges.size())))
                continue;
            renderer.DrawEdges(s.vertexCount, 2 * s.edgeCount, vertices.data() + s.firstVertex,
                               EdgeIndices(edges.data() + s.firstEdge));
        }
    }
}

int CMeshObj::AssignIndex(int& numbering) {
    CLevelObj::AssignIndex(numbering);
    // Meshes also get a class number under pass bit 8. The second mesh numbered in a pass gets
    // meshIndex 1, while index keeps running over all objects.
    meshIndex = TakeNumber(numbering, 8, liveCount);
    return 1;
}

void CMeshObj::Update(const CMat4& parentMatrix, int updateFlags) {
    // An empty mesh keeps a zero box and radius and gets no segments, but still gets its world
    // matrix.
    boxMax = boxMin = CVec3();
    radius = 0.0f;
    if (!vertices.empty()) {
        ComputeCentroid();
        ComputeBounds();
        if (updateFlags & kRebuildNormals) ComputeNormals();
        if ((updateFlags & kRebuildEdges) && edges.empty()) ComputeEdges();
        // Runs after ComputeEdges, so computed edges are part of the segment built.
        BuildSegments();
    }
    UpdateWorldMatrix(parentMatrix);
}

void CMeshObj::DrawWith(IViewRenderer& renderer, const CMat4& matrix) {
    if (segments.empty()) return;
    // The matrix is set before the box test, which is given the box in object coordinates.
    renderer.SetWorldMatrix(matrix);
    if (!renderer.IsBoxVisible(boxMin, boxMax)) return;
    DrawSegments(renderer);
}

void CMeshObj::Draw(IViewRenderer& renderer, const CMat4& parentMatrix) {
    CMat4 m;
    // Combines the local matrix with the given parent's and leaves the stored world matrix
    // unchanged.
    m.Multiply(localMatrix, parentMatrix);
    DrawWith(renderer, m);
}

void CMeshObj::DrawWorld(IViewRenderer& renderer) {
    // Uses the world matrix cached by the last Update.
    DrawWith(renderer, worldMatrix);
}

int CMeshObj::MoveVertex(int, const CVec3&) {
    return 0;
}

int CMeshObj::MoveEdge(int, int, const CVec3&) {
    return 0;
}
