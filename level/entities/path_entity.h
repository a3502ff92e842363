#pragma once
// CPathEntity (type 0x84000): a path of nodes in the entity's own space,
// drawn as a closed line through them. Its nodes are its vertices for the
// vertex move tool, which also inserts and deletes nodes through the picked
// edit handle. The first node stays at the origin (CheckGeometry moves the
// entity instead). The path parameter is stored, copied and written with
// the entity, not interpreted here.

#include <string>
#include <vector>

#include "level/entities/entity_object.h"

class CPathEntity : public CEntityObj {
public:
    static constexpr size_t kNameLength = 20;

    std::string entityName;  // at most kNameLength characters
    float pathParameter = 0.0f;
    // Node positions (only pos is used; kept as renderer vertices because
    // the nodes are the path's vertices).
    std::vector<RenderVertex> nodes;
    // The full world matrix, scale included, that the nodes are drawn with.
    CMat4 nodeMatrix;
    // The nodes' box in world coordinates, from the last update.
    CVec3 worldBoxMin;
    CVec3 worldBoxMax;

    static int32_t liveCount;
    static PropertyPageRef pathPage;

    // The next default name; the path-name counter moves on. No nodes yet:
    // the factory gives a new path its first node.
    CPathEntity();
    ~CPathEntity() override;

    int GetNodeCount() const { return int(nodes.size()); }
    // Node i, or null outside the list.
    const CVec3* GetNode(int i) const;
    // Appends a node; returns the node count.
    int AddNode(const CVec3& position);
    void ClearNodes() { nodes.clear(); }

    // Ignores a null or empty name. A "path_<number>" in the name raises the
    // path-name counter; the object name takes the first 19 characters.
    void SetEntityName(const char* name) override;
    const char* GetEntityName() const override { return entityName.c_str(); }

    // The node matrix keeps the full world matrix; the world matrix loses
    // its scale as for every entity.
    int UpdateWorldMatrix(const CMat4& parentMatrix) override;
    // A new, empty handle list for this path, made current.
    CEditHandles* CreateEditHandles() override;
    // The entity update, then the world box.
    void Update(const CMat4& parentMatrix, int flags) override;
    int GetVertexCount() const override { return GetNodeCount(); }
    RenderVertex* GetVertex(int index) override;
    // With several nodes, they take the node matrix (relative to the first
    // node) and the rotation and scale become neutral; else the rotation
    // takes the world matrix's angles.
    void BakeTransform(int flag) override;
    int Normalize() override;
    // Move, rotate, scale and vertex move.
    int CanEdit(int kind) override;
    CLevelObj* Clone() override;
    int CopyFrom(const CLevelObj* source) override;
    // A copy of the picked node right after it; 0 unless the current edit
    // handles belong to this path, are vertex handles and one is picked.
    int InsertPoint(int unused) override;
    // Removes the picked node (one node always stays), then CheckGeometry;
    // 0 on the same conditions as InsertPoint, or with one node.
    int DeletePoint(int unused) override;
    CVec3& GetWorldExtent(CVec3& out) override;
    void GetWorldBox(CVec3& outMin, CVec3& outMax) override;
    int SetScale(const CVec3& v, int rebuild) override;
    // Drops nodes within 0.005 of their predecessor, then moves the entity
    // so that the first node lies at its origin. Always 1.
    int CheckGeometry(int* outMessageId) override;
    // Sets node i; 0 outside the list.
    int MoveVertex(int index, const CVec3& position) override;

protected:
    int AppendClassPages(PropertyPageList& list) override;
    // The nodes: lines between neighbours, one closing the loop, a point
    // on each.
    void DrawWorldExtras(IViewRenderer& renderer) override;

private:
    // The picked node's index when the current handles are this path's
    // picked vertex handles, else -1.
    int PickedNode() const;
    // New vertex handles for the changed nodes, with the given one picked.
    void RemakeHandles(int picked);
};
