/*
 * Keeps a path's nodes in the entity's own space and draws and bounds them through nodeMatrix, the
 * full world matrix with scale, while the entity's own world matrix loses its scale. Update
 * recomputes the world box from the nodes; the vertex tools reach the nodes through the current
 * edit handles in gLevelState, and node removal ends in CheckGeometry, which merges close nodes
 * and moves the entity so that the first node sits at its origin. liveCount follows construction
 * and destruction.
 */
#include "level/entities/path_entity.h"

#include <algorithm>
#include <cmath>

#include "level/objects/edit_handles.h"
#include "level/entities/entity_names.h"
#include "level/entities/entity_shapes.h"
#include "level/services/level_state.h"
#include "level/objects/view_renderer.h"

// Raised by each constructor and lowered by each destructor, so it is the number of path entities
// in existence.
int32_t CPathEntity::liveCount = 0;
PropertyPageRef CPathEntity::pathPage{kPagePath, "properties"};

namespace {

// Nodes closer than this to their predecessor on every axis are one node.
constexpr float kSameNode = 0.005f;

}  // namespace

// MakeDefaultEntityName moves gLevelState.pathNameCounter on, so every construction uses up one
// default number.
CPathEntity::CPathEntity() : entityName(MakeDefaultEntityName(kPathNamePrefix, gLevelState.pathNameCounter)) {
    type = OBJ_PATH;
    iconShape = CEntityShape::KindShape(EntityShapeKind::kPath);
    ++liveCount;
}

CPathEntity::~CPathEntity() {
    --liveCount;
}

const CVec3* CPathEntity::GetNode(int i) const {
    return i >= 0 && i < GetNodeCount() ? &nodes[size_t(i)].pos : nullptr;
}

int CPathEntity::AddNode(const CVec3& position) {
    RenderVertex node;
    node.pos = position;
    nodes.push_back(node);
    // The count after appending, which is the new node's index plus one: with two nodes already,
    // the result is 3.
    return GetNodeCount();
}

void CPathEntity::SetEntityName(const char* name) {
    AssignEntityName(*this, entityName, name, kNameLength, kPathNamePrefix, gLevelState.pathNameCounter);
}

int CPathEntity::UpdateWorldMatrix(const CMat4& parentMatrix) {
    CBody::UpdateWorldMatrix(parentMatrix);
    // The copy is taken before RemoveScale, so the nodes keep the scale: under a scale of 2, a
    // node at (1,0,0) is drawn 2 units from the origin while worldMatrix stays unscaled.
    nodeMatrix = worldMatrix;
    worldMatrix.RemoveScale();
    return 1;
}

CEditHandles* CPathEntity::CreateEditHandles() {
    return ReplaceEditHandles();
}

void CPathEntity::Update(const CMat4& parentMatrix, int updateFlags) {
    CEntityObj::Update(parentMatrix, updateFlags);
    // The first transformed node seeds both corners so that no earlier box survives. With fewer
    // than two nodes, the entity's own box goes through the unscaled world matrix instead.
    if (nodes.size() > 1) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            CVec3 w;
            nodeMatrix.TransformPointTo(w, nodes[i].pos);
            if (i == 0)
                worldBoxMin = worldBoxMax = w;
            else
                w.ExtendBounds(worldBoxMin, worldBoxMax);
        }
    } else {
        worldMatrix.TransformPointTo(worldBoxMin, boxMin);
        worldMatrix.TransformPointTo(worldBoxMax, boxMax);
        // A rotation can swap the corners: turned 180 degrees about y, a min x of -1 becomes +1.
        SortCorners(worldBoxMin, worldBoxMax);
    }
}

RenderVertex* CPathEntity::GetVertex(int index) {
    return index >= 0 && index < GetNodeCount() ? &nodes[size_t(index)] : nullptr;
}

void CPathEntity::BakeTransform(int) {
    if (nodes.size() > 1) {
        // The nodes take the full transform and become offsets from the first node. Resetting
        // scale and rotation keeps that transform from being applied a second time; only the last
        // call passes 1 to rebuild.
        for (RenderVertex& node : nodes) nodeMatrix.TransformPoint(node.pos);
        const CVec3 first = nodes.front().pos;
        for (RenderVertex& node : nodes) node.pos.Sub(first);
        SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
        SetRotation(CVec3(), 1);
    } else {
        CEntityObj::BakeTransform(0);
    }
}

int CPathEntity::Normalize() {
    return CLevelObj::Normalize();
}

int CPathEntity::CanEdit(int kind) {
    // Accepts the whole range of edit kinds from kEditMove to kEditVertexMove inclusive.
    return kind >= kEditMove && kind <= kEditVertexMove ? 1 : 0;
}

CLevelObj* CPathEntity::Clone() {
    return CloneByCopyFrom(*this);
}

int CPathEntity::CopyFrom(const CLevelObj* source) {
    const auto* other = dynamic_cast<const CPathEntity*>(source);
    // A source that is not a path gives 0 and leaves this object unchanged.
    if (!other) return 0;
    CopyEntity(*other);
    // Goes through AssignEntityName, so the object name and the path-name counter follow the
    // copied name.
    SetEntityName(other->entityName.c_str());
    pathParameter = other->pathParameter;
    if (other != this) {
        nodes = other->nodes;
        // Derived from the copied placement; kept so that the copy draws
        // right before its first update.
        nodeMatrix = other->nodeMatrix;
        worldBoxMin = other->worldBoxMin;
        worldBoxMax = other->worldBoxMax;
    }
    return 1;
}

int CPathEntity::PickedNode() const {
    const CEditHandles* handles = gLevelState.editHandles;
    // The picked index is checked against the node count as well, because the handles can be older
    // than the last change to the nodes.
    if (!handles || handles->object != this || handles->mode != kEditVertexMove) return -1;
    const int picked = handles->picked;
    return picked >= 0 && picked < GetNodeCount() ? picked : -1;
}

void CPathEntity::RemakeHandles(int picked) {
    CEditHandles* handles = CreateEditHandles();
    if (!handles) return;
    handles->Build(kEditVertexMove);
    // Clamped to the last handle: with 3 handles, a picked 3 becomes 2.
    handles->picked = std::min(picked, handles->count - 1);
}

int CPathEntity::InsertPoint(int) {
    const int picked = PickedNode();
    if (picked < 0) return 0;
    // Copied by value, because the insert below may reallocate and leave a reference into nodes
    // dangling.
    const RenderVertex copy = nodes[size_t(picked)];
    // The copy lies exactly on the picked node, so a CheckGeometry run before it is moved merges
    // it back.
    nodes.insert(nodes.begin() + picked + 1, copy);
    RemakeHandles(picked + 1);
    return 1;
}

int CPathEntity::DeletePoint(int) {
    const int picked = PickedNode();
    if (picked < 0 || nodes.size() <= 1) return 0;
    nodes.erase(nodes.begin() + picked);
    // After an erase, former neighbours become adjacent and may merge; erasing node 0 makes
    // CheckGeometry move the entity onto the new first node.
    CheckGeometry(nullptr);
    // The same index now names the next node; past the end, the new last.
    RemakeHandles(picked);
    return 1;
}

CVec3& CPathEntity::GetWorldExtent(CVec3& out) {
    return out.SetDiff(worldBoxMax, worldBoxMin);
}

void CPathEntity::GetWorldBox(CVec3& outMin, CVec3& outMax) {
    outMin = worldBoxMin;
    outMax = worldBoxMax;
}

int CPathEntity::SetScale(const CVec3& v, int rebuild) {
    return CLevelObj::SetScale(v, rebuild);
}

int CPathEntity::CheckGeometry(int*) {
    // Walks backward so that each erase shifts only nodes already visited, and stops at i == 1, so
    // node 0 is never erased. Nodes at x 0, 0.003 and 0.006 all merge into node 0.
    for (size_t i = nodes.size(); i-- > 1;) {
        const CVec3& a = nodes[i].pos;
        const CVec3& b = nodes[i - 1].pos;
        if (std::fabs(a.x - b.x) <= kSameNode && std::fabs(a.y - b.y) <= kSameNode &&
            std::fabs(a.z - b.z) <= kSameNode)
            nodes.erase(nodes.begin() + std::ptrdiff_t(i));
    }
    // Only a first node off the exact origin triggers this. Its position goes through localMatrix
    // into the parent's space, and the entity moves there so the nodes keep their place; Update
    // then refreshes nodeMatrix and the box.
    if (!nodes.empty() && !(nodes.front().pos == CVec3())) {
        const CVec3 first = nodes.front().pos;
        for (RenderVertex& node : nodes) node.pos.Sub(first);
        CVec3 origin;
        localMatrix.TransformPointTo(origin, first);
        SetPosition(origin, 0);
        Update(GetParentMatrix(), -1);
    }
    return 1;
}

int CPathEntity::MoveVertex(int index, const CVec3& position) {
    if (index < 0 || index >= GetNodeCount()) return 0;
    // Neither the box nor the origin change here; they follow the next Update or CheckGeometry.
    nodes[size_t(index)].pos = position;
    return 1;
}

int CPathEntity::AppendClassPages(PropertyPageList& list) {
    list.Append(pathPage);
    return 1;
}

void CPathEntity::DrawWorldExtras(IViewRenderer& renderer) {
    if (nodes.empty()) return;
    renderer.SetWorldMatrix(nodeMatrix);
    // Under the color override flag, the renderer keeps whatever color it already has.
    if (!(gLevelState.displayFlags & kDisplayColorOverride)) renderer.SetColor(colorIndex);
    const size_t n = nodes.size();
    for (size_t i = 1; i < n; ++i) renderer.DrawLine(nodes[i - 1].pos, nodes[i].pos);
    // Closes the loop from the last node back to the first; with exactly two nodes, this draws the
    // same segment again.
    if (n >= 2) renderer.DrawLine(nodes.front().pos, nodes.back().pos);
    for (const RenderVertex& node : nodes) renderer.DrawPoint(node.pos, 3);
}
