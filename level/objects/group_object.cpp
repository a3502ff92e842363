/*
 * The group node of the level tree. Its children are owned in a vector; AppendChild sets each
 * child's parent and RemoveChild clears it. Most virtuals recurse over the children in list order:
 * Update computes the group's world matrix, then updates the children, then rebuilds the group's
 * bounds from their local boxes. Visitors stop at the first 0, and face edits reach the children
 * with face -1. Drawing can send children listed in gLevelState.drawAside to another renderer, and
 * can impose a wireframe colour through the shared display flags.
 */
#include "level/objects/group_object.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "level/objects/view_renderer.h"
#include "level/services/level_state.h"

PropertyPageRef CGroupObj::groupPage{kPageGroup, "properties"};

CGroupObj::CGroupObj() {
    type = OBJ_GROUP;
    SetName("Group");
    colorIndex = 0;  // no colour imposed on the children
}

CGroupObj::~CGroupObj() {
    DeleteChildren();
}

void CGroupObj::DeleteChildren() {
    // The vector holds dangling pointers until it is cleared on the next line.
    for (CLevelObj* child : children) delete child;
    children.clear();
}

CLevelObj* CGroupObj::GetChild(int i) const {
    // Negative and too-large indices both give null.
    return i >= 0 && size_t(i) < children.size() ? children[i] : nullptr;
}

void CGroupObj::AppendChild(CLevelObj* object) {
    // Nothing here takes the object out of another group's list or refuses an object that is
    // already a child.
    if (!object) return;
    children.push_back(object);
    object->parent = this;
}

CLevelObj* CGroupObj::RemoveChild(CLevelObj* object) {
    if (!object) return nullptr;
    const auto it = std::find(children.begin(), children.end(), object);
    if (it == children.end()) return nullptr;
    children.erase(it);
    object->parent = nullptr;
    return object;
}

void CGroupObj::UpdateBounds() {
    // An empty group ends with a zero box, centroid and radius.
    boxMax = boxMin = centroid = CVec3();
    radius = 0.0f;
    if (children.empty()) return;
    // Two corners per child, moved into this group's space: a rotated child
    // contributes its turned corner points, not its whole turned box.
    bool first = true;
    // The first child's two transformed corners seed the box; later corners only widen it.
    for (const CLevelObj* child : children) {
        CVec3 hi, lo;
        child->localMatrix.TransformPointTo(hi, child->boxMax);
        child->localMatrix.TransformPointTo(lo, child->boxMin);
        if (first) {
            boxMax = hi;
            boxMin = lo;
            first = false;
        } else {
            hi.ExtendBounds(boxMin, boxMax);
            lo.ExtendBounds(boxMin, boxMax);
        }
    }
    // The radius is half the box diagonal. A box from (0, 0, 0) to (2, 4, 4) has centroid (1, 2,
    // 2) and radius 3.
    centroid.SetSum(boxMin, boxMax).Scale(0.5f);
    CVec3 half;
    radius = half.SetDiff(boxMax, centroid).Length();
}

namespace {

// Whether every child of the group has its counterpart of the same class at
// the same place in the source.
bool ChildrenMatch(const CGroupObj& group, const CGroupObj& source) {
    if (group.children.size() != source.children.size()) return false;
    for (size_t i = 0; i < group.children.size(); ++i) {
        const CLevelObj* mine = group.children[i];
        const CLevelObj* theirs = source.children[i];
        // A null child on either side, or a differing type code or dynamic class, counts as a
        // mismatch.
        if (!mine || !theirs || mine->type != theirs->type || typeid(*mine) != typeid(*theirs)) return false;
    }
    return true;
}

}  // namespace

CGroupObj* CGroupObj::CopyGroup(const CGroupObj& source) {
    // Copying a group onto itself would delete the children it is to copy.
    if (&source == this) return this;
    // Children that match the source's take its copy in place: they stay
    // the objects the tree items, the selection and the undo steps name
    // (undoing a group's rotation must not swap its children for strangers).
    if (!children.empty() && ChildrenMatch(*this, source)) {
        // The group's own fields are copied first; then each child copies the source child at the
        // same index.
        CopyObject(source);
        for (size_t i = 0; i < children.size(); ++i) children[i]->CopyFrom(source.children[i]);
        return this;
    }
    // Otherwise the children are rebuilt from clones. A source child whose Clone returns null is
    // skipped, so the copy can end with fewer children than the source.
    DeleteChildren();
    CopyObject(source);
    for (CLevelObj* child : source.children)
        if (CLevelObj* copy = child->Clone()) AppendChild(copy);
    return this;
}

int CGroupObj::AssignIndex(int& numbering) {
    // Numbering is pre-order: the group first, then each child's subtree in list order. The count
    // returned covers the whole subtree.
    int count = CLevelObj::AssignIndex(numbering);
    for (CLevelObj* child : children) count += child->AssignIndex(numbering);
    return count;
}

int CGroupObj::SetFlags(uint32_t value, uint32_t mask) {
    // When the group's own flag change reports 0, the children are left untouched.
    if (!CLevelObj::SetFlags(value, mask)) return 0;
    for (CLevelObj* child : children) child->SetFlags(value, mask);
    return 1;
}

void CGroupObj::Update(const CMat4& parentMatrix, int updateFlags) {
    // The world matrix must be current before the children read it. The bounds are rebuilt last,
    // from the children's refreshed boxes.
    UpdateWorldMatrix(parentMatrix);
    for (CLevelObj* child : children) child->Update(worldMatrix, updateFlags);
    UpdateBounds();
}

int CGroupObj::ForEach(LevelObjVisitor visit, void* user) {
    // Pre-order visit; the first visitor result of 0 stops the whole walk and is returned up the
    // tree.
    if (!visit(this, user)) return 0;
    for (CLevelObj* child : children)
        if (!child->ForEach(visit, user)) return 0;
    return 1;
}

int CGroupObj::ForEachWithMatrix(LevelObjMatrixVisitor visit, void* user, const CMat4& matrix) {
    // The visitor receives this group's world matrix, while the matrix argument is passed down to
    // the children unchanged.
    if (!visit(this, worldMatrix, user)) return 0;
    for (CLevelObj* child : children)
        if (!child->ForEachWithMatrix(visit, user, matrix)) return 0;
    return 1;
}

int CGroupObj::RefreshTextures(int event) {
    // Returns 1 whatever the children report.
    for (CLevelObj* child : children) child->RefreshTextures(event);
    return 1;
}

void CGroupObj::DrawWith(IViewRenderer& renderer, const CMat4& matrix, bool world) {
    // A hidden or empty group returns before touching the renderer. Culling then tests the group's
    // own box under the given matrix.
    if ((flags & kObjHidden) || children.empty()) return;
    renderer.SetWorldMatrix(matrix);
    if (!renderer.IsBoxVisible(boxMin, boxMax)) return;
    LevelModelState& st = gLevelState;
    // In wireframe a coloured group lends its colour to everything below it,
    // unless an outer override is already in force.
    bool started = false;
    // The override is taken only when this group has a colour, the view is in wireframe and no
    // outer group has already set the override flag.
    if (colorIndex && (st.renderStyle & kRenderWireframe) && !(st.displayFlags & kDisplayColorOverride)) {
        st.overrideColor = colorIndex;
        renderer.SetColor(colorIndex);
        st.displayFlags |= kDisplayColorOverride;
        started = true;
    }
    // The current group is always drawn through its children, even when it is marked to be drawn
    // as a box.
    if ((flags & kObjDrawAsBox) && st.currentGroup != this) {
        DrawBox(renderer);
    } else {
        DrawAside* aside = st.drawAside;
        for (CLevelObj* child : children) {
            IViewRenderer* target = &renderer;
            // binary_search requires aside->objects to be sorted in pointer order. Each child
            // found there is recorded in met and drawn by the aside renderer instead.
            if (aside && aside->renderer &&
                std::binary_search(aside->objects.begin(), aside->objects.end(), child)) {
                aside->met.push_back(child);
                target = aside->renderer;
            }
            if (world)
                child->DrawWorld(*target);
            else
                child->Draw(*target, matrix);
        }
    }
    // Only the group that set the override clears it, so an outer group's colour stays in force.
    if (started) st.displayFlags &= ~kDisplayColorOverride;
}

void CGroupObj::Draw(IViewRenderer& renderer, const CMat4& parentMatrix) {
    CMat4 m;
    // The draw matrix is the product of the local and the parent matrix, computed afresh on each
    // draw, so it does not depend on the stored worldMatrix.
    m.Multiply(localMatrix, parentMatrix);
    DrawWith(renderer, m, false);
}

void CGroupObj::DrawWorld(IViewRenderer& renderer) {
    DrawWith(renderer, worldMatrix, true);
}

int CGroupObj::GetPropertyPages(PropertyPageList& list, int nested) {
    // Nested requests collect only the children's pages. A top-level request adds the group page,
    // hence the + 1.
    if (nested) {
        int count = 0;
        for (CLevelObj* child : children) count += child->GetPropertyPages(list, 1);
        return count;
    }
    list.Append(groupPage);
    return CLevelObj::GetPropertyPages(list, 0) + 1;
}

int CGroupObj::CountKind(uint32_t code, uint32_t mask) {
    // Counts this object, then each child's subtree.
    int count = CLevelObj::CountKind(code, mask);
    for (CLevelObj* child : children) count += child->CountKind(code, mask);
    return count;
}

void CGroupObj::BakeTransform(int flag) {
    const CVec3 place = position;
    // With flag set, the group is moved to the origin and updated under an identity parent, so
    // worldMatrix holds only its rotation and scale.
    if (flag) {
        SetPosition(CVec3(), 0);
        Update(CMat4(), 0);
    }
    // The children bake their own transforms before their positions are mapped through the
    // group's.
    for (CLevelObj* child : children) child->BakeTransform(0);
    // The group's rotation and scale move into its children's positions.
    CVec3 origin;
    // Subtracting the mapped origin drops any translation from worldMatrix. For a group scaled by
    // 2, a child at (1, 0, 0) moves to (2, 0, 0).
    worldMatrix.TransformPointTo(origin, CVec3());
    for (CLevelObj* child : children) {
        CVec3 moved;
        worldMatrix.TransformPointTo(moved, child->position);
        moved.Sub(origin);
        child->SetPosition(moved, 0);
    }
    SetRotation(CVec3(), 0);
    SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
    // The saved position is put back and the subtree is updated under the real parent matrix.
    if (flag) {
        SetPosition(place, 0);
        Update(GetParentMatrix(), 0);
    }
}

void CGroupObj::Recenter(int flag) {
    if (children.empty()) return;
    UpdateBounds();
    CVec3 c;
    // The centre is rounded to whole units. A box from (0, 0, 0) to (3, 4, 6) gives a centre of
    // (1.5, 2, 3), which rounds to (2, 2, 3).
    c.SetSum(boxMax, boxMin).Scale(0.5f).Round();
    // Only the children's positions move here; their matrices follow on the next Update, which
    // runs below only when flag is set.
    for (CLevelObj* child : children) child->position.Sub(c);
    boxMax.Sub(c);
    boxMin.Sub(c);
    centroid.Sub(c);
    // The shift is in the group's own space; the position lives in the
    // parent's, so it moves by the shift turned and scaled as the group is.
    // (For an unturned, unscaled group the two are the same.)
    UpdateLocalMatrix();
    CVec3 shift;
    localMatrix.RotateVectorTo(shift, c);
    position.Add(shift);
    if (flag) Update(GetParentMatrix(), 0);
}

// Deliberately empty for groups.
void CGroupObj::BakeLocalTransform(int) {}

int CGroupObj::CanEdit(int kind) {
    // Geometry-level edits are refused; a group accepts moves, rotation, scaling, membership
    // changes and face texturing.
    switch (kind) {
        case kEditMove:
        case kEditRotate:
        case kEditScale:
        case kEditObjectAdded:
        case kEditObjectRemoved:
        case kEditFaceTextures:
            return 1;
        default:
            return 0;
    }
}

CLevelObj* CGroupObj::Clone() {
    return CloneByCopyFrom(*this);
}

int CGroupObj::CopyFrom(const CLevelObj* source) {
    // A source that is not a group returns 0 and leaves this group unchanged.
    const auto* group = dynamic_cast<const CGroupObj*>(source);
    if (!group) return 0;
    CopyGroup(*group);
    return 1;
}

int CGroupObj::SetFaceTexture(const char* textureName, int) {
    // The face argument is ignored; every child receives -1, and 1 is returned whatever the
    // children report.
    for (CLevelObj* child : children) child->SetFaceTexture(textureName, -1);
    return 1;
}

int CGroupObj::SetFaceMapping(int xOffset, int yOffset, float xScale, float yScale, float rotation, int) {
    for (CLevelObj* child : children) child->SetFaceMapping(xOffset, yOffset, xScale, yScale, rotation, -1);
    return 1;
}

int CGroupObj::SetFaceShading(float ambient, float albedo, int faceFlags, int) {
    for (CLevelObj* child : children) child->SetFaceShading(ambient, albedo, faceFlags, -1);
    return 1;
}

int CGroupObj::GetTextureLock() {
    // With no children the stored value is returned. Mixed locks give -1, which is also cached:
    // locks 1, 1, 0 give -1.
    if (children.empty()) return textureLock;
    int lock = children.front()->GetTextureLock();
    for (size_t i = 1; i < children.size(); ++i) {
        if (children[i]->GetTextureLock() != lock) {
            lock = -1;
            break;
        }
    }
    textureLock = lock;
    return lock;
}

int CGroupObj::SetTextureLock(int flag) {
    // Any positive flag becomes 1 and anything else becomes 0, including the mixed value -1; every
    // child is then set to the result.
    textureLock = flag > 0 ? 1 : 0;
    for (CLevelObj* child : children) child->SetTextureLock(textureLock);
    return textureLock;
}
