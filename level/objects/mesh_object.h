#pragma once
// CMeshObj: a level object whose geometry is a plain polygon mesh, vertices
// with triangles or vertices with edges only (a wireframe). Imported models
// and terrains become meshes, and the entity icon shapes are meshes.
//
// A mesh draws in segments, one renderer call each. Renderer index lists are
// 16-bit and the renderers take at most 4096 vertices a call, so a wireframe
// of more than 4096 vertices built with SetEdge is cut into windows of the
// vertex array in which both ends of every edge lie less than 4096 above the
// window's first vertex. Edges that fit no window are dropped.

#include <cstdint>
#include <memory>
#include <vector>

#include "level/objects/level_object.h"

// One renderer call: windows into the vertex, triangle and edge arrays.
struct MeshSegment {
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t firstTriangle = 0;
    int32_t triangleCount = 0;
    int32_t firstEdge = 0;
    int32_t edgeCount = 0;
};

// What SetEdge learnt of an edge, kept until the segments are built.
struct MeshEdgeInfo {
    int32_t first = -1;
    int32_t second = -1;
    int32_t base = 0;      // the first vertex of the edge's window
    int32_t segment = -1;  // -1 while unassigned
    int32_t dropped = 0;   // 1: drawn by no segment
};

// The largest index distance a segment can hold.
inline constexpr int kMeshSegmentSpan = 4096;

class CMeshObj : public CLevelObj {
public:
    std::vector<MeshSegment> segments;
    // One per edge, from SetEdgeCount until the first update; null otherwise.
    std::unique_ptr<MeshEdgeInfo[]> edgeInfo;
    int32_t meshIndex = -1;  // from the last numbering pass

    // Live meshes; reset and reused by each numbering pass.
    static int32_t liveCount;

    CMeshObj();
    ~CMeshObj() override;

    // --- Building by counts (the model import). Each empties its array and
    // makes n default elements; they return the array, or null when n is
    // negative or the memory is not there (the array is then empty).
    RenderVertex* SetVertexCount(int n);
    MeshTriangle* SetTriangleCount(int n);
    // Also makes the n edge work records that SetEdge fills.
    MeshEdge* SetEdgeCount(int n);
    // Element i; an index outside the array is ignored.
    void SetVertex(int i, float x, float y, float z);
    // The neighbour values are not kept.
    void SetTriangle(int i, int a, int b, int c, int n0 = -1, int n1 = -1, int n2 = -1);
    void SetEdge(int i, int a, int b);

    // --- Building by appending (the icon shapes).
    // Returns the new vertex's index.
    int AddVertex(float x, float y, float z) override;
    // Returns the new triangle's index.
    int AddTriangle(int a, int b, int c, int n0, int n1, int n2) override;
    // Returns the new number of edges.
    int AddEdge(int a, int b);

    // Groups the edges into segments; does nothing once segments exist. The
    // edge work records are gone afterwards.
    void BuildSegments();
    // One DrawTriangles (or, without triangles, DrawEdges) per segment.
    void DrawSegments(IViewRenderer& renderer) const;

    int AssignIndex(int& flags) override;
    // Centroid and bounds; normals with kRebuildNormals; edges from the
    // triangles with kRebuildEdges while there are none; segments; then the
    // world matrix.
    void Update(const CMat4& parentMatrix, int flags) override;
    void Draw(IViewRenderer& renderer, const CMat4& parentMatrix) override;
    void DrawWorld(IViewRenderer& renderer) override;
    // A mesh is not edited by vertices or edges: both return 0.
    int MoveVertex(int index, const CVec3& position) override;
    int MoveEdge(int a, int b, const CVec3& midpoint) override;

private:
    void DrawWith(IViewRenderer& renderer, const CMat4& matrix);
};
