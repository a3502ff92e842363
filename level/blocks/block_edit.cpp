// What a block lets the mouse tools do to it, the corner split that comes
// before a vertex drag, and the face move.

#include <vector>

#include "level/blocks/block_object.h"
#include "level/objects/edit_handles.h"
#include "level/services/level_state.h"

int CBlockObj::CanEdit(int kind) {
    return (kind >= kEditMove && kind <= kEditFaceMove) || kind == kEditFaceTextures ? 1 : 0;
}

int CBlockObj::BeginEdit(int kind) {
    if (!CanEdit(kind)) return 0;
    if (kind != kEditVertexMove && kind != kEditEdgeMove) return 1;

    const CEditHandles* handles = gLevelState.editHandles;
    if (!handles || handles->object != this) return 0;
    // Without a picked handle there is no corner to free yet.
    if (kind == kEditVertexMove && handles->picked >= 0 && size_t(handles->picked) < handles->handles.size())
        SplitCornersAt(handles->handles[size_t(handles->picked)].index);
    return 1;
}

void CBlockObj::SplitCornersAt(int vertex) {
    bool split = false;
    const size_t faceCount = faces.size();
    for (size_t f = 0; f < faceCount && f < planes.size() && f < surfaces.size(); ++f) {
        // Every split adds a face; the block holds no more than its limit.
        if (faces.size() >= size_t(kMaxFaces)) break;
        CFacePoly& face = faces[f];
        if (face.GetCount() <= 3) continue;
        const int at = face.FindEdgeFrom(vertex);
        if (at < 0) continue;
        int32_t before = 0, after = 0;
        if (!face.RemoveVertex(at, before, after)) continue;
        // Copies: appending may move the arrays they sit in.
        const CPlane plane = planes[f];
        const CSurface surface = surfaces[f];
        const int32_t corner[3] = {before, vertex, after};
        AddFace(3, corner, &plane, &surface);
        split = true;
    }
    if (!split) return;
    FinishGeometry();
    RefreshTextures(3);
}

int CBlockObj::MoveFace(int face, const CVec3& centre) {
    int count = 0;
    const int32_t* list = nullptr;
    if (!GetFaceVertices(face, count, list)) return 0;
    if (count <= 0) return 1;
    // The list lives in a shared buffer; keep a copy while moving.
    const std::vector<int32_t> corners(list, list + count);
    CVec3 mean;
    for (int32_t v : corners) mean.Add(vertices[size_t(v)].pos);
    mean.Scale(1.0f / float(count));
    CVec3 shift;
    shift.SetDiff(centre, mean);
    for (int32_t v : corners) vertices[size_t(v)].pos.Add(shift);
    return 1;
}
