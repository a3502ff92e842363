#include "level/blocks/block_object.h"

#include <array>
#include <cstring>
#include <new>

#include "level/blocks/block_pages.h"
#include "level/objects/edit_handles.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "level/services/model_callbacks.h"

int32_t CBlockObj::liveCount = 0;

PropertyPageRef CBlockObj::blockPage{kPageBlock, "properties"};
SurfacesPageRef CBlockObj::surfacesPage{kPageSurfaces, "surface"};
PropertyPageRef CBlockObj::surfaceTexturePage{kPageSurfaceTexture, "texture"};
PropertyPageRef CBlockObj::surfaceFlagsPage{kPageSurfaceFlags, "flags"};
MultiBlockPageRef CBlockObj::multiBlockPage{kPageMultiBlock, "<blocks>"};

namespace {

// Shared by drawing, GetFaceVertices and ForEachFace; valid until the next
// call that fills it.
std::array<int32_t, CBlockObj::kDrawBufferWords> drawBuffer;

bool VertexInRange(int32_t v, size_t count) {
    return v >= 0 && size_t(v) < count;
}

// Copies one face's corners into the buffer at out (count word first when
// asked); false when the face is too large or names a missing vertex.
bool ListFace(const CFacePoly& face, size_t vertexCount, int32_t* out, bool withCount) {
    const int n = face.GetCount();
    if (n > CBlockObj::kMaxFaceVertices) return false;
    if (withCount) *out++ = n;
    for (int i = 0; i < n; ++i) {
        const int32_t v = face.GetEdge(i)->first;
        if (!VertexInRange(v, vertexCount)) return false;
        out[i] = v;
    }
    return true;
}

}  // namespace

CBlockObj::CBlockObj() {
    type = OBJ_BLOCK;
    SetName("Block");
    ++liveCount;
}

CBlockObj::~CBlockObj() {
    --liveCount;
    // Nothing may keep pointing at a block that is gone.
    multiBlockPage.RemoveBlock(this);
    if (gLevelState.editHandles && gLevelState.editHandles->object == this) DestroyEditHandles();
}

void CBlockObj::SetPropertyName(const char* text) {
    propertyName_.reset();
    if (!text) return;
    const size_t n = std::strlen(text);
    propertyName_ = std::make_unique<char[]>(n + 1);
    std::memcpy(propertyName_.get(), text, n + 1);
}

void CBlockObj::ClearFaces() {
    faces.clear();
    planes.clear();
    surfaces.clear();
    readPoints_.clear();
}

void CBlockObj::SetFaceReadPoints(int face, const CVec3 points[3]) {
    if (face < 0 || size_t(face) >= faces.size() || !points) return;
    if (readPoints_.size() <= size_t(face)) readPoints_.resize(size_t(face) + 1);
    FaceReadPoints& read = readPoints_[size_t(face)];
    read.set = true;
    for (int k = 0; k < 3; ++k) read.points[k] = points[k];
}

bool CBlockObj::GetFaceReadPoints(int face, CVec3 out[3]) const {
    if (face < 0 || size_t(face) >= readPoints_.size() || size_t(face) >= planes.size()) return false;
    const FaceReadPoints& read = readPoints_[size_t(face)];
    if (!read.set) return false;
    // Any edit that moved, turned or rebuilt the face gives another plane.
    CPlane fromPoints;
    fromPoints.FromPoints(read.points[0], read.points[1], read.points[2]);
    const CPlane& plane = planes[size_t(face)];
    if (!(fromPoints.normal == plane.normal && fromPoints.point == plane.point && fromPoints.d == plane.d))
        return false;
    for (int k = 0; k < 3; ++k) out[k] = read.points[k];
    return true;
}

// --- Limits and the draw buffer.

bool CBlockObj::FacesWithinLimits() const {
    if (faces.size() > size_t(kMaxFaces) || planes.size() != faces.size() || surfaces.size() != faces.size())
        return false;
    for (const CFacePoly& face : faces) {
        if (face.GetCount() > kMaxFaceVertices) return false;
        for (int i = 0; i < face.GetCount(); ++i) {
            const CFaceEdge* e = face.GetEdge(i);
            if (!VertexInRange(e->first, vertices.size()) || !VertexInRange(e->second, vertices.size()))
                return false;
        }
    }
    return true;
}

std::vector<int> CBlockObj::FaceVertexCounts() const {
    std::vector<int> counts;
    counts.reserve(faces.size());
    for (const CFacePoly& face : faces) counts.push_back(face.GetCount());
    return counts;
}

// Every draw lists the faces: one walk over the edge records checks what
// FacesWithinLimits checks while it lists them.
const int32_t* CBlockObj::FillDrawBuffer() const {
    if (faces.size() > size_t(kMaxFaces) || planes.size() != faces.size() || surfaces.size() != faces.size())
        return nullptr;
    // Each edge record is an allocation of its own, long out of the cache
    // when a redraw comes: all are asked for before they are read in turn.
    for (const CFacePoly& face : faces)
        for (int i = 0, n = face.GetCount(); i < n; ++i) __builtin_prefetch(face.GetEdge(i));
    const size_t vertexCount = vertices.size();
    int32_t* out = drawBuffer.data();
    for (const CFacePoly& face : faces) {
        const int n = face.GetCount();
        if (n > kMaxFaceVertices) return nullptr;
        *out++ = n;
        for (int i = 0; i < n; ++i) {
            const CFaceEdge* e = face.GetEdge(i);
            if (!VertexInRange(e->first, vertexCount) || !VertexInRange(e->second, vertexCount))
                return nullptr;
            out[i] = e->first;
        }
        out += n;
    }
    return drawBuffer.data();
}

// --- Building by readers.

int CBlockObj::AddVertex(float x, float y, float z) {
    RenderVertex v;
    v.pos.Set(x, y, z);
    vertices.push_back(v);
    return int(vertices.size()) - 1;
}

int CBlockObj::AddFace(int count, const int32_t* indices, const CPlane* plane, const CSurface* surface) {
    if (count < 0 || (count > 0 && !indices)) return -1;
    CFacePoly polygon;
    for (int i = 0; i < count; ++i) polygon.AddEdge(indices[i], indices[(i + 1) % count]);
    faces.push_back(std::move(polygon));
    // A zero plane is filled from the polygon when the geometry is finished.
    planes.push_back(plane ? *plane : CPlane());
    surfaces.push_back(surface ? *surface : CSurface());
    return int(faces.size()) - 1;
}

int CBlockObj::FinishGeometry() {
    if (faces.size() < 4 || vertices.size() < 4) return 0;
    for (const CFacePoly& face : faces)
        if (face.GetCount() < 3) return 0;
    // Indices and sizes come from files and edits: a block the drawing buffer
    // cannot hold, or whose faces name vertices it does not have, is refused.
    if (!FacesWithinLimits()) return 0;

    textureRecords.Build(FaceVertexCounts());
    for (size_t i = 0; i < faces.size(); ++i) {
        const CVec3& n = planes[i].normal;
        if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) FacePlaneFromPolygon(vertices, faces[i], planes[i]);
    }
    textureLock = (blockFlags & kBlockTextureLock) ? 1 : 0;
    return 1;
}

void CBlockObj::ComputeEdges() {
    edges.clear();
    for (const CFacePoly& face : faces) {
        const std::vector<int32_t> corners = face.Vertices();
        for (size_t i = 0; i < corners.size(); ++i) {
            const int32_t a = corners[i];
            const int32_t b = corners[(i + 1) % corners.size()];
            // Edges are 16-bit pairs into the vertex array; anything else
            // would send the renderer past the vertices.
            if (!VertexInRange(a, vertices.size()) || !VertexInRange(b, vertices.size()) || a > 0xFFFF ||
                b > 0xFFFF)
                continue;
            bool known = false;
            for (const MeshEdge& e : edges) {
                if ((e.v[0] == a && e.v[1] == b) || (e.v[0] == b && e.v[1] == a)) {
                    known = true;
                    break;
                }
            }
            if (!known) {
                MeshEdge e;
                e.v[0] = uint16_t(a);
                e.v[1] = uint16_t(b);
                edges.push_back(e);
            }
        }
    }
}

// --- Numbering, update, placement.

int CBlockObj::AssignIndex(int& numbering) {
    CLevelObj::AssignIndex(numbering);
    blockIndex = TakeNumber(numbering, 2, liveCount);
    return 1;
}

CEditHandles* CBlockObj::CreateEditHandles() {
    return ReplaceEditHandles();
}

void CBlockObj::Update(const CMat4& parentMatrix, int updateFlags) {
    Rebuild(parentMatrix, updateFlags);
    if (updateFlags & kUpdateTextureLock) pendingUpdates |= kPendingTextureLock;
    if (pendingUpdates & kPendingTextureLock) {
        LevelModelState& st = gLevelState;
        if (st.deferTexCoords && !textureLock) {
            // Without the lock the coordinates follow from where the block
            // ends up alone: a drag computes them once, when it ends
            // (ComputeDeferredTexCoords), not at every step.
            pendingUpdates = kPendingTexCoords;
            st.texCoordsDeferred = 1;
            return;
        }
        for (int i = 0; i < int(faces.size()); ++i) ApplyTextureLock(i);
    } else if (pendingUpdates & kPendingTexCoords) {
        ComputeWaitingTexCoords();
    }
    pendingUpdates = 0;
}

void CBlockObj::ComputeWaitingTexCoords() {
    if (!(pendingUpdates & kPendingTexCoords)) return;
    pendingUpdates &= ~kPendingTexCoords;
    for (int i = 0; i < int(faces.size()); ++i) ComputeFaceTexCoords(i);
}

void ComputeDeferredTexCoords() {
    LevelModelState& st = gLevelState;
    if (!st.texCoordsDeferred) return;
    st.texCoordsDeferred = 0;
    if (!st.root) return;
    st.root->ForEach(
        [](CLevelObj* object, void*) {
            if (IsObjFamily(object->type, OBJ_BLOCK))
                static_cast<CBlockObj*>(object)->ComputeWaitingTexCoords();
            return 1;
        },
        nullptr);
}

int CBlockObj::SetPosition(const CVec3& v, int rebuild) {
    pendingUpdates |= kPendingTextureLock;
    return CLevelObj::SetPosition(v, rebuild);
}

int CBlockObj::SetRotation(const CVec3& v, int rebuild) {
    pendingUpdates |= kPendingTextureLock;
    return CLevelObj::SetRotation(v, rebuild);
}

int CBlockObj::SetScale(const CVec3& v, int rebuild) {
    pendingUpdates |= kPendingTextureLock;
    return CLevelObj::SetScale(v, rebuild);
}

// --- Faces as lists.

int CBlockObj::GetFaceVertices(int face, int& outCount, const int32_t*& outIndices) {
    if (face < 0 || size_t(face) >= faces.size()) return 0;
    if (!ListFace(faces[size_t(face)], vertices.size(), drawBuffer.data(), false)) return 0;
    outCount = faces[size_t(face)].GetCount();
    outIndices = drawBuffer.data();
    return 1;
}

int CBlockObj::GetFace(int index, CFacePoly** outPolygon, int* outSecond, CSurface** outSurface) {
    if (index < 0 || size_t(index) >= faces.size()) return 0;
    if (outPolygon) *outPolygon = &faces[size_t(index)];
    if (outSecond) *outSecond = 0;
    if (outSurface) *outSurface = &surfaces[size_t(index)];
    return 1;
}

int CBlockObj::ForEachFace(BlockFaceVisitor visit, void* user) {
    if (planes.size() != faces.size() || surfaces.size() != faces.size()) return 0;
    // The writers see the coordinates as computed, even if a drag was cut
    // short.
    ComputeWaitingTexCoords();
    const int faceCount = int(faces.size());
    for (int i = 0; i < faceCount; ++i) {
        if (!ListFace(faces[size_t(i)], vertices.size(), drawBuffer.data(), true)) return 0;
        if (!visit(int(vertices.size()), faceCount, vertices.data(), drawBuffer.data(), planes[size_t(i)],
                   surfaces[size_t(i)], blockFlags, user))
            return 0;
    }
    return 1;
}

bool CBlockObj::AllFacesTextured() const {
    for (const CSurface& s : surfaces)
        if (!s.HasTexture()) return false;
    return true;
}

bool CBlockObj::AllTexturesFound() const {
    for (const CSurface& s : surfaces)
        if (s.HasTexture() && !FindTexture(s.textureName)) return false;
    return true;
}

// --- Copies.

void CBlockObj::Assign(const CBlockObj& other) {
    if (&other == this) return;
    ClearFaces();
    textureRecords.Clear();
    propertyName_.reset();
    CopyObject(other);
    faces = other.faces;
    planes = other.planes;
    surfaces = other.surfaces;
    readPoints_ = other.readPoints_;
    textureRecords = other.textureRecords;
    blockFlags = other.blockFlags;
    SetPropertyName(other.GetPropertyName());
    // Coordinates still waiting for a drag's end wait in the copy as well.
    pendingUpdates = other.pendingUpdates & kPendingTexCoords;
}

void CBlockObj::CopyAttributes(const CBlockObj* other) {
    ResetFrom(other);
    ClearFaces();
    textureRecords.Clear();
    propertyName_.reset();
    if (!other || other == this) return;
    blockFlags = other->blockFlags;
    SetPropertyName(other->GetPropertyName());
}

CLevelObj* CBlockObj::Clone() {
    return CloneByCopyFrom(*this);
}

int CBlockObj::CopyFrom(const CLevelObj* source) {
    const auto* block = dynamic_cast<const CBlockObj*>(source);
    // Another class's body would leave the faces pointing at vertices that
    // are not there.
    if (!block) return 0;
    Assign(*block);
    return 1;
}

CLevelObj* CBlockObj::CreateWorldCopy() {
    if (vertices.empty()) return nullptr;
    auto* copy = new (std::nothrow) CBlockObj;
    if (!copy) return nullptr;
    copy->Assign(*this);
    for (RenderVertex& v : copy->vertices) worldMatrix.TransformPoint(v.pos);
    // The placement is baked in; the body's setters leave the texture lock
    // alone, since the world texture does not move.
    copy->CBody::SetPosition(CVec3(), 0);
    copy->CBody::SetRotation(CVec3(), 0);
    copy->CBody::SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
    for (CPlane& plane : copy->planes) plane.Transform(worldMatrix);
    return copy;
}

// --- Pages.

int CBlockObj::GetPropertyPages(PropertyPageList& list, int nested) {
    if (nested) {
        if (list.Contains(multiBlockPage)) {
            multiBlockPage.AddBlock(this);
            return 0;
        }
        multiBlockPage.ClearBlocks();
        list.Append(multiBlockPage);
        multiBlockPage.AddBlock(this);
        return 1;
    }
    if (surfacesPage.subPages.Count() == 0) {
        surfacesPage.subPages.Append(surfaceTexturePage);
        surfacesPage.subPages.Append(surfaceFlagsPage);
    }
    list.Append(blockPage);
    list.Append(surfacesPage);
    return CLevelObj::GetPropertyPages(list, 0) + 2;
}
