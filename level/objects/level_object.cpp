/*
 * Gives every level object its shared bookkeeping and the defaults of its virtual interface.
 * Construction counts live objects in the global level state and hands out a serial that seeds the
 * object's grey shades. Numbering passes go through AssignIndex and TakeNumber with a per-pass bit
 * word, and GetDrawFlags brackets each draw with a saved word that holds the outer render style
 * and colour override. Most geometry, face and texture operations here answer 0 or null; the
 * transform setters forward to CBody, and the vertex and edge accessors work on the inherited
 * vertex and edge arrays.
 */
#include "level/objects/level_object.h"

#include <cmath>
#include <cstring>
#include <new>

#include "level/objects/edit_handles.h"
#include "level/services/level_state.h"
#include "level/objects/view_renderer.h"

// GetPropertyPages appends these same two records to every list it fills.
PropertyPageRef CLevelObj::objectPage{kPageObject, "object"};
PropertyPageRef CLevelObj::positionPage{kPagePosition, "position"};

namespace {

// Different objects get different greys between 100 and 180, taken from
// their serial id: the same level built the same way draws the same in every
// run (an object's address changes from run to run).
uint8_t ShadeFromSerial(int32_t serial) {
    // Starts at an odd value from 1 to 29, and each step of 17 from below 100 lands no higher than
    // 116, so the loop ends inside 100..180. Serial 1: 1 % 15 = 1, v = 3, then 20, 37, 54, 71, 88,
    // 105.
    uint8_t v = uint8_t((uint32_t(serial) % 15) * 2 + 1);
    while (v < 100 || v > 180) v = uint8_t(v + 17);
    return v;
}

// Static, so the reference that GetParentMatrix hands out stays valid after the call; it is built
// on first use and shared by every caller.
const CMat4& IdentityMatrix() {
    static const CMat4 identity;
    return identity;
}

// Render-style bits that the draw-state bracket keeps free for its own
// record, and the marks of a recorded outer colour override.
constexpr uint32_t kStyleReservedBits = 0x7F0000;
// Bit 23 marks that an outer colour override was active at begin, and bits 24..31 carry that
// override's colour.
constexpr uint32_t kSavedOverride = 0x800000;
constexpr int kSavedColorShift = 24;

}  // namespace

// Each object counts itself into the live object count and takes the next serial, so the first
// object made gets serial 1. All eight shades start as the one grey of that serial.
CLevelObj::CLevelObj() {
    ++gLevelState.objectCount;
    serial = ++gLevelState.serialCounter;
    std::memset(name, 0, sizeof name);
    std::memset(shades, ShadeFromSerial(serial), sizeof shades);
}

CLevelObj::~CLevelObj() {
    --gLevelState.objectCount;
}

void CLevelObj::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    // The name is zeroed first, so copying at most 19 characters always leaves a terminator in the
    // 20-byte array; a longer text is cut.
    if (text) std::strncpy(name, text, sizeof name - 1);
}

int CLevelObj::Renumber() {
    // A fresh numbering word of 0 has no pass bit set, so every counter that TakeNumber meets
    // restarts at 0.
    int numbering = 0;
    return AssignIndex(numbering);
}

// On begin it records the current style and any colour override in saved, then narrows the style
// and applies the highlight. On end it puts back what saved recorded. An object with flags 0
// changes nothing either way and only hands out the current style.
void CLevelObj::GetDrawFlags(IViewRenderer& renderer, int begin, uint32_t& saved) const {
    LevelModelState& st = gLevelState;
    if (flags == 0) {
        saved = st.renderStyle;
        return;
    }
    if (begin) {
        saved = st.renderStyle & ~kStyleReservedBits;
        // The object's allowed styles are intersected with the active ones; when the two share no
        // bit, the object draws in wireframe.
        if (flags & kObjStyleMask) {
            uint32_t style = flags & st.renderStyle & kObjStyleMask;
            if (!style) style = kRenderWireframe;
            st.renderStyle = (st.renderStyle & ~kObjStyleMask) | style;
        }
        // An outer override, say colour 40, is recorded as kSavedOverride | 40 << 24 so that end
        // can bring it back; without one the mark stays clear.
        if (flags & kObjHighlight) {
            if (st.displayFlags & kDisplayColorOverride)
                saved |= kSavedOverride | uint32_t(st.overrideColor) << kSavedColorShift;
            st.displayFlags |= kDisplayColorOverride;
            st.overrideColor = kHighlightColor;
            renderer.SetColor(kHighlightColor);
        }
        return;
    }
    if (flags & kObjStyleMask) {
        // Only the style bits come back from the saved word: its top bits may
        // hold the record of an outer override, which must not stay in the
        // style word and be taken for a live record by the next object.
        st.renderStyle = (saved & 0xFFFF) | (st.renderStyle & 0xFF800000);
    }
    if (flags & kObjHighlight) {
        // With a recorded outer override, its colour becomes current again for the objects still
        // to draw; otherwise the override is switched off entirely.
        if (saved & kSavedOverride) {
            st.displayFlags |= kDisplayColorOverride;
            st.overrideColor = uint8_t(saved >> kSavedColorShift);
            renderer.SetColor(st.overrideColor);
        } else {
            st.overrideColor = 0;
            st.displayFlags &= ~kDisplayColorOverride;
        }
    }
}

CLevelObj* CLevelObj::CopyObject(const CLevelObj& source) {
    // The body is copied even from itself, but the object fields only from another object. Serial,
    // index, flags and tree item stay this object's own.
    CopyBody(source);
    if (&source != this) {
        std::memcpy(name, source.name, sizeof name);
        type = source.type;
        textureLock = source.textureLock;
        std::memcpy(shades, source.shades, sizeof shades);
        colorIndex = source.colorIndex;
    }
    return this;
}

void CLevelObj::ResetFrom(const CLevelObj* source) {
    // Clear runs even without a source, so a null source leaves a cleared body with the old name
    // and type. Unlike CopyObject, the texture lock is not copied.
    Clear();
    if (!source || source == this) return;
    std::memcpy(name, source->name, sizeof name);
    type = source->type;
    std::memcpy(shades, source->shades, sizeof shades);
    colorIndex = source->colorIndex;
}

const CMat4& CLevelObj::GetParentMatrix() const {
    return parent ? parent->worldMatrix : IdentityMatrix();
}

// Example: numbering 0 and passBit 1 set the counter to 0 and numbering to 1, then return 0 and
// leave the counter at 1. The next call in the same pass returns 1. Meshes use bit 8 for their own
// counter, so each class counter restarts once per pass.
int32_t CLevelObj::TakeNumber(int& numbering, int passBit, int32_t& counter) {
    if (!(numbering & passBit)) {
        counter = 0;
        numbering |= passBit;
    }
    return counter++;
}

// The counter is gLevelState.objectCount, the same value the constructor and destructor move, so
// after a full pass it holds the number of objects numbered.
int CLevelObj::AssignIndex(int& numbering) {
    index = TakeNumber(numbering, 1, gLevelState.objectCount);
    return 1;
}

CEditHandles* CLevelObj::ReplaceEditHandles() {
    DestroyEditHandles();
    // The old list is gone first, and the new one becomes current even when it is null.
    gLevelState.editHandles = new (std::nothrow) CEditHandles(this);
    return gLevelState.editHandles;
}

CEditHandles* CLevelObj::CreateEditHandles() {
    // The list is owned through the pointer: dropping it here frees it.
    DestroyEditHandles();
    return nullptr;
}

int CLevelObj::SetFlags(uint32_t value, uint32_t mask) {
    // A locked object refuses every change unless the mask names the lock bit. With kObjLocked
    // set, SetFlags(0, kObjHidden) returns 0 and changes nothing, while SetFlags(0, kObjLocked |
    // kObjHidden) clears both bits.
    if ((flags & kObjLocked) && !(mask & kObjLocked)) return 0;
    flags = value | (flags & ~mask);
    return 1;
}

void CLevelObj::Refresh(int refreshFlags) {
    // Goes through GetParentMatrix, so an object without a parent updates against the identity.
    Update(GetParentMatrix(), refreshFlags);
}

int CLevelObj::ForEach(LevelObjVisitor visit, void* user) {
    // An object with no children visits only itself; the result tells whether the visitor asked to
    // go on.
    return visit(this, user) ? 1 : 0;
}

int CLevelObj::ForEachWithMatrix(LevelObjMatrixVisitor visit, void* user, const CMat4&) {
    return visit(this, worldMatrix, user) ? 1 : 0;
}

int CLevelObj::ForEachWorld(LevelObjMatrixVisitor visit, void* user) {
    return ForEachWithMatrix(visit, user, IdentityMatrix());
}

int CLevelObj::RefreshTextures(int) {
    return 0;
}

int CLevelObj::GetVertexCount() const {
    return int(vertices.size());
}

int CLevelObj::GetEdgeCount() const {
    return int(edges.size());
}

RenderVertex* CLevelObj::GetVertex(int i) {
    // The same bounds test gives null for a negative index.
    return i >= 0 && size_t(i) < vertices.size() ? &vertices[i] : nullptr;
}

MeshEdge* CLevelObj::GetEdge(int i) {
    return i >= 0 && size_t(i) < edges.size() ? &edges[i] : nullptr;
}

int CLevelObj::GetFaceVertices(int, int&, const int32_t*&) {
    return 0;
}

int CLevelObj::AddVertex(float, float, float) {
    return 0;
}

int CLevelObj::AddTriangle(int, int, int, int, int, int) {
    return 0;
}

int CLevelObj::AddFace(int, const int32_t*, const CPlane*, const CSurface*) {
    return 0;
}

int CLevelObj::FinishGeometry() {
    return 1;
}

void CLevelObj::DrawBox(IViewRenderer& renderer) {
    // Corner i takes the low x when bit 0 of i is set, the low y for bit 1 and the low z for bit
    // 2. Each pair here joins two corners that differ in one bit, twelve edges in all.
    static constexpr uint16_t kEdges[24] = {0, 1, 1, 3, 3, 2, 2, 0, 4, 5, 5, 7,
                                            7, 6, 6, 4, 0, 4, 1, 5, 3, 7, 2, 6};
    // Static: one corner buffer is reused by every object's box and refilled before each draw.
    static RenderVertex corners[8];
    const CVec3& hi = boxMax;
    const CVec3& lo = boxMin;
    const CVec3 points[8] = {{hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                             {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}};
    for (int i = 0; i < 8; ++i) {
        corners[i].pos = points[i];
        corners[i].normal = CVec3();
        corners[i].u = corners[i].v = 0.0f;
    }
    renderer.DrawEdges(8, 24, corners, kEdges);
}

int CLevelObj::GetPropertyPages(PropertyPageList& list, int nested) {
    // Nested lists get nothing from the base. Otherwise the root gets only the object page, and
    // any other object gets the position page first, so the result is 1 or 2.
    if (nested) return 0;
    int added = 0;
    if (type != OBJ_ROOT) {
        list.Append(positionPage);
        ++added;
    }
    list.Append(objectPage);
    return added + 1;
}

int CLevelObj::CountKind(uint32_t code, uint32_t mask) {
    // Example: type 0x123 with code 0x100 and mask 0xF00 counts 1.
    return (type & mask) == code ? 1 : 0;
}

int CLevelObj::HitTest(const CLine3& ray, float minDistance, float maxDistance, float& outDistance) {
    // Where the ray meets the plane through the origin square to it: its
    // distance from the origin tells whether the ray passes near at all.
    CVec3 along = ray.direction;
    // along becomes the projection of the ray's point onto its direction, so nearest = point −
    // along is the line's closest point to the origin. Ray point (0,5,0) with direction (1,0,0)
    // gives along 0 and nearest length 5, a miss for radius 2 since 5 > 2.1. A zero direction
    // leaves along at 0 and tests the point itself.
    const float lengthSq = along.LengthSq();
    along.Scale(lengthSq > 0.0f ? ray.point.Dot(ray.direction) / lengthSq : 0.0f);
    CVec3 nearest;
    nearest.SetDiff(ray.point, along);
    if (nearest.Length() > radius + 0.1f) return 0;
    // Without a box mesh, a ray that passes near counts as a hit and outDistance is not written.
    if (!boxMesh) return 1;
    return HitBoxMesh(ray, minDistance, maxDistance, outDistance);
}

void CLevelObj::GetWorldMatrix(CMat4& out) {
    out = worldMatrix;
}

void CLevelObj::BakeTransform(int) {}

int CLevelObj::Normalize() {
    // The order matters: move to the origin, update against the identity so the world matrix
    // carries no translation, bake, then return to the old place against the real parent. The base
    // BakeTransform does nothing.
    const CVec3 place = position;
    SetPosition(CVec3(), 0);
    Update(IdentityMatrix(), 0);
    BakeTransform(0);
    SetPosition(place, 0);
    Update(GetParentMatrix(), 0);
    return 1;
}

void CLevelObj::Recenter(int) {}

void CLevelObj::BakeLocalTransform(int) {}

void CLevelObj::BakeWorldTransform(int) {}

int CLevelObj::CanEdit(int kind) {
    // Only moving is allowed by default, and BeginEdit answers the same.
    return kind == kEditMove ? 1 : 0;
}

int CLevelObj::BeginEdit(int kind) {
    return CanEdit(kind);
}

CLevelObj* CLevelObj::Clone() {
    return nullptr;
}

int CLevelObj::CopyFrom(const CLevelObj* source) {
    // Always 1 for a non-null source, since CopyObject cannot refuse.
    if (!source) return 0;
    CopyObject(*source);
    return 1;
}

int CLevelObj::InsertPoint(int) {
    return 0;
}

int CLevelObj::DeletePoint(int) {
    return 0;
}

CVec3& CLevelObj::GetWorldExtent(CVec3& out) {
    return CBody::GetWorldExtent(out);
}

void CLevelObj::GetWorldBox(CVec3& outMin, CVec3& outMax) {
    CBody::GetWorldBox(outMin, outMax);
}

int CLevelObj::SetPosition(const CVec3& v, int rebuild) {
    return CBody::SetPosition(v, rebuild);
}

int CLevelObj::SetRotation(const CVec3& v, int rebuild) {
    return CBody::SetRotation(v, rebuild);
}

int CLevelObj::SetScale(const CVec3& v, int rebuild) {
    return CBody::SetScale(v, rebuild);
}

CVec3* CLevelObj::GetPosition() {
    return &position;
}

CVec3* CLevelObj::GetRotation() {
    return &rotation;
}

CVec3* CLevelObj::GetScale() {
    return &scale;
}

int CLevelObj::CheckGeometry(int*) {
    return 1;
}

int CLevelObj::MoveVertex(int i, const CVec3& p) {
    // Returns 0 when nothing changes, either for an index outside the array or for a position
    // already there, so callers can tell a real move.
    if (i < 0 || size_t(i) >= vertices.size() || vertices[i].pos == p) return 0;
    vertices[i].pos = p;
    return 1;
}

int CLevelObj::MoveEdge(int a, int b, const CVec3& m) {
    const int count = int(vertices.size());
    if (a < 0 || a >= count || b < 0 || b >= count) return 0;
    CVec3 mid;
    // Both ends shift by m minus the midpoint. With a at (0,0,0), b at (2,0,0) and m at (1,1,0),
    // both move by (0,1,0).
    mid.SetSum(vertices[a].pos, vertices[b].pos).Scale(0.5f);
    if (mid == m) return 0;
    CVec3 shift;
    shift.SetDiff(m, mid);
    vertices[a].pos.Add(shift);
    // An edge from a vertex to itself moves that vertex once.
    if (b != a) vertices[b].pos.Add(shift);
    return 1;
}

int CLevelObj::MoveFace(int, const CVec3&) {
    return 0;
}

CGroupObj* CLevelObj::MakeHollow(float) {
    return nullptr;
}

int CLevelObj::Subtract(CLevelObj*, CGroupObj**) {
    return 0;
}

CLevelObj* CLevelObj::CreateWorldCopy() {
    return nullptr;
}

int CLevelObj::SelectFace(int) {
    return 0;
}

int CLevelObj::GetFaceCount() {
    return 0;
}

int CLevelObj::SetFaceTexture(const char*, int) {
    return 0;
}

int CLevelObj::SetFaceMapping(int, int, float, float, float, int) {
    return 0;
}

int CLevelObj::SetFaceShading(float, float, int, int) {
    return 0;
}

const CSurface* CLevelObj::GetFaceSurface(int) {
    return nullptr;
}

void CLevelObj::GetFaceMapping(int& xOffset, int& yOffset, float& xScale, float& yScale, float& rotation,
                               int) {
    // The neutral mapping for any face: no offset, scale 1, no rotation.
    xOffset = 0;
    yOffset = 0;
    xScale = 1.0f;
    yScale = 1.0f;
    rotation = 0.0f;
}

void CLevelObj::GetFaceShading(float& ambient, float& albedo, int& faceFlags, int) {
    ambient = 0.0f;
    albedo = 50.0f;
    faceFlags = 0;
}

int CLevelObj::HasMixedTextures() {
    return 0;
}

int CLevelObj::GetTextureCount() {
    return 0;
}

const char* CLevelObj::GetTextureName(int) {
    return nullptr;
}

int CLevelObj::GetTextureLock() {
    return textureLock;
}

int CLevelObj::SetTextureLock(int flag) {
    // Any non-zero flag is stored as 1.
    textureLock = flag ? 1 : 0;
    return textureLock;
}
