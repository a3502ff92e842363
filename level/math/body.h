#pragma once
// The geometric core under every level object: triangles, vertices and edges
// in the object's own coordinates, the data derived from them, the placement
// with its local and world matrices, and a lazily built mesh of the bounding
// box for drawing boxes and exact picking.

#include <memory>
#include <vector>

#include "level/math/line.h"
#include "level/math/matrix.h"
#include "level/math/mesh_buffer.h"
#include "level/math/mesh_elements.h"
#include "level/math/plane.h"
#include "level/math/vec.h"

class IViewRenderer;

// Rebuild flags.
inline constexpr int kRebuildNormals = 0x2;
inline constexpr int kRebuildEdges = 0x4;

class CBody {
public:
    // The owning group, null for none. Set by the group; read through
    // GetParentMatrix and by the placement walk of GetWorldScale.
    CBody* parent = nullptr;
    std::vector<MeshTriangle> triangles;
    std::vector<RenderVertex> vertices;
    std::vector<MeshEdge> edges;
    CVec3 centroid;
    CVec3 position;
    CVec3 rotation;  // (heading, pitch, roll) in radians
    CVec3 scale{1.0f, 1.0f, 1.0f};
    CMat4 localMatrix;  // Scaling * RotationXYZ * Translation
    CMat4 worldMatrix;  // local * parent's world
    // Object coordinates; stored maximum first, but every operation taking a
    // box as two arguments takes the minimum first.
    CVec3 boxMax;
    CVec3 boxMin;
    float radius = 0.0f;  // largest distance from the centroid to a vertex
    // Null until BuildBoxMesh; dropped by Clear and CopyBody.
    std::unique_ptr<CMeshBuffer> boxMesh;

    CBody() = default;
    virtual ~CBody() = default;
    CBody(const CBody&) = delete;
    CBody& operator=(const CBody&) = delete;

    virtual void ComputeCentroid();
    virtual void ComputeBounds();
    // Vertex normals point away from the vertices' mean (not face normals).
    virtual void ComputeNormals();
    // The undirected triangle edges in order of first appearance.
    virtual void ComputeEdges();
    virtual void UpdateLocalMatrix();
    // UpdateLocalMatrix, then world = local * parentMatrix. Returns 1.
    virtual int UpdateWorldMatrix(const CMat4& parentMatrix);
    virtual const CMat4& GetParentMatrix() const = 0;

    // Recomputes centroid and bounds (normals and edges by flag) and the
    // world matrix; returns UpdateWorldMatrix's result.
    int Rebuild(const CMat4& parentMatrix, int flags);

    // Store the placement; with rebuild non-zero update the world matrix
    // against GetParentMatrix and return its result, else return 0.
    int SetPosition(const CVec3& v, int rebuild);
    int SetRotation(const CVec3& v, int rebuild);
    int SetScale(const CVec3& v, int rebuild);

    CVec3& GetWorldPosition(CVec3& out) const;
    CVec3& GetWorldRotation(CVec3& out) const;
    // Product of the scales up the parent chain, whatever the rotations.
    CVec3& GetWorldScale(CVec3& out) const;
    // Sums of positions and rotations and product of scales up the chain.
    void AccumulatePlacement(CVec3& outPosition, CVec3& outRotation, CVec3& outScale) const;
    // The stored box corners moved by the world matrix (not a world-axis box).
    CVec3& GetWorldBoxMin(CVec3& out) const;
    CVec3& GetWorldBoxMax(CVec3& out) const;
    float GetWorldRadius() const { return 0.0f; }
    // Size along the world axes of the box's eight transformed corners.
    CVec3& GetWorldExtent(CVec3& out) const;
    void GetWorldBox(CVec3& outMin, CVec3& outMax) const;
    // Axes thinner than 4 grow to 8 - extent, about their middle.
    void WidenThinBounds();

    // Builds the box mesh, or refreshes its corners and planes; returns its
    // last plane (null only when memory ran out).
    CPlane* BuildBoxMesh();
    void DrawGeometry(IViewRenderer& renderer) const;
    void DrawBoxMesh(IViewRenderer& renderer, int edgesOnly) const;
    // Nearest box face met by the ray (object coordinates) between the two
    // distances. 1 without a box mesh (outDistance untouched).
    int HitBoxMesh(const CLine3& ray, float minDistance, float maxDistance, float& outDistance) const;

    // Copies geometry, derived data and placement; not the parent. Drops this
    // body's box mesh.
    void CopyBody(const CBody& source);
    void Clear();
    // Re-creates the vertices when the count differs, then sets the positions.
    void SetVertexPositions(const std::vector<CVec3>& points);
};
