/*
 * Builds and maintains one object's edit-handle list. Build fills one EditHandle per vertex, edge
 * midpoint or face centre, read through the object's vertex, edge and face accessors. Refresh
 * recomputes those positions in place for the mode last built. Pick and IsPicked compare a point
 * against the screen coordinates that the drawing view writes into each handle. DestroyEditHandles
 * frees the global list.
 */
#include "level/objects/edit_handles.h"

#include <cstdlib>

#include "level/objects/level_object.h"
#include "level/services/level_state.h"

namespace {

// How far from a handle's screen position a click still takes it.
constexpr int kPickDistance = 3;

bool VertexAt(CLevelObj& object, int index, CVec3& out) {
    const RenderVertex* v = object.GetVertex(index);
    if (!v) return false;
    out = v->pos;
    return true;
}

bool EdgeMidpoint(CLevelObj& object, int a, int b, CVec3& out) {
    CVec3 pa, pb;
    if (!VertexAt(object, a, pa) || !VertexAt(object, b, pb)) return false;
    out.SetSum(pa, pb).Scale(0.5f);
    return true;
}

// The mean of the face's corners; false when the object reports no such face.
bool FaceCentre(CLevelObj& object, int face, CVec3& out) {
    int count = 0;
    const int32_t* list = nullptr;
    if (!object.GetFaceVertices(face, count, list)) return false;
    // The list lives in a shared buffer: read it before anything refills it.
    CVec3 sum;
    for (int i = 0; i < count; ++i) {
        CVec3 p;
        if (VertexAt(object, list[i], p)) sum.Add(p);
    }
    // Corners that cannot be read are left out of the sum but still count in the divisor. A face
    // of 4 listed corners with one unreadable divides the sum of 3 by 4. A face with no corners
    // gives the origin.
    if (count > 0) sum.Set(sum.x / float(count), sum.y / float(count), sum.z / float(count));
    out = sum;
    return true;
}

bool Near(int a, int b) {
    // The difference is taken in 64 bits so that extreme int coordinates cannot overflow. The test
    // is inclusive: a handle at x 100 is near 103 but not 104.
    return std::llabs(int64_t(a) - int64_t(b)) <= kPickDistance;
}

}  // namespace

// The type code is copied once here and is 0 for a null object.
CEditHandles::CEditHandles(CLevelObj* object_) : type(object_ ? object_->type : 0), object(object_) {}

CEditHandles::~CEditHandles() = default;

int CEditHandles::Build(int newMode) {
    handles.clear();
    picked = -1;
    count = 0;
    // The old list and the pick are cleared even when this returns early, but mode is left as it
    // was.
    if (!object || object->GetVertexCount() == 0) return 0;
    mode = newMode;
    switch (mode) {
        case 4:
            for (int i = 0; i < object->GetVertexCount(); ++i) {
                EditHandle h;
                // If the vertex cannot be read, the handle keeps its default position at the
                // origin.
                VertexAt(*object, i, h.position);
                h.index = i;
                handles.push_back(h);
            }
            break;
        case 5:
            for (int i = 0; i < object->GetEdgeCount(); ++i) {
                const MeshEdge* e = object->GetEdge(i);
                EditHandle h;
                h.index = e->v[0];
                h.secondIndex = e->v[1];
                EdgeMidpoint(*object, h.index, h.secondIndex, h.position);
                handles.push_back(h);
            }
            break;
        case 6:
            // Faces are not counted up front; the loop asks for face after face until FaceCentre
            // reports no such face.
            for (int face = 0;; ++face) {
                EditHandle h;
                if (!FaceCentre(*object, face, h.position)) break;
                h.index = face;
                handles.push_back(h);
            }
            break;
        default:
            break;
    }
    count = int(handles.size());
    return count;
}

void CEditHandles::Refresh() {
    if (!object) return;
    for (size_t i = 0; i < handles.size(); ++i) {
        EditHandle& h = handles[i];
        // The handle's slot in the list is used as the vertex, edge or face index. This matches
        // the order Build pushed them in, so it holds only while the list is the one Build made
        // for the current mode.
        if (mode == 4) {
            VertexAt(*object, int(i), h.position);
        } else if (mode == 5) {
            if (const MeshEdge* e = object->GetEdge(int(i)))
                EdgeMidpoint(*object, e->v[0], e->v[1], h.position);
        } else if (mode == 6) {
            FaceCentre(*object, int(i), h.position);
        }
    }
}

int CEditHandles::Pick(int x, int y) {
    picked = -1;
    for (size_t i = 0; i < handles.size(); ++i) {
        // The catch area is a square of ±3 pixels on each axis. When several handles fall inside
        // it, the earliest one in the list wins.
        if (Near(x, handles[i].screenX) && Near(y, handles[i].screenY)) {
            picked = int(i);
            return 1;
        }
    }
    return 0;
}

int CEditHandles::IsPicked(int x, int y) const {
    // A pick that is unset or lies outside the list gives 0.
    if (picked < 0 || size_t(picked) >= handles.size()) return 0;
    const EditHandle& h = handles[size_t(picked)];
    return Near(x, h.screenX) && Near(y, h.screenY) ? 1 : 0;
}

void DestroyEditHandles() {
    // Deleting a null pointer does nothing, so this can run when no list exists.
    delete gLevelState.editHandles;
    gLevelState.editHandles = nullptr;
}
