// The textures of a block's faces: names looked up through the document,
// texture coordinates from the planar projection, the texture lock, and the
// face-addressed getters and setters that the pages and tools use.

#include <cmath>
#include <cstring>

#include "level/blocks/block_object.h"
#include "level/files/level_text_format.h"
#include "level/services/model_callbacks.h"
#include "level/blocks/texture_projection.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Texture names compare without regard to case, within their field.
bool SameTextureName(const char* a, const char* b) {
    return LevelNamesEqual(a, b, sizeof CSurface::textureName);
}

// The nearest whole number (halves away from zero) modulo size, keeping the
// sign of the value.
int32_t WrapOffset(double value, int32_t size) {
    // Infinity or NaN would make the conversion to int undefined, so such values give 0 instead.
    if (!std::isfinite(value)) return 0;
    // For example, 1029.6 with size 256 rounds to 1030 and wraps to 6, while -3.5 rounds to -4 and
    // stays -4.
    return int32_t(std::fmod(std::round(value), double(size)));
}

}  // namespace

// A negative face means the selected face. The result is -1 when there is no usable face, which
// the face-addressed setters take to mean every face.
int CBlockObj::AddressedFace(int face) const {
    if (face < 0) face = selectedFace;
    return face >= 0 && size_t(face) < faces.size() ? face : -1;
}

// The face index must be valid in all three parallel arrays before any of them is indexed.
bool CBlockObj::HasFaceRecords(int face) const {
    return face >= 0 && size_t(face) < faces.size() && size_t(face) < surfaces.size() &&
           size_t(face) < planes.size();
}

// Takes the first vertex of edge i and puts it in world space. It gives false for a vertex index
// outside the array, so callers keep their default values.
bool CBlockObj::WorldCorner(const CFacePoly& polygon, int i, CVec3& out) const {
    const int32_t v = polygon.GetEdge(i)->first;
    if (v < 0 || size_t(v) >= vertices.size()) return false;
    worldMatrix.TransformPointTo(out, vertices[size_t(v)].pos);
    return true;
}

void CBlockObj::SetFaceTextureName(int face, const char* name) {
    if (face < 0 || size_t(face) >= faces.size() || size_t(face) >= surfaces.size()) return;
    CSurface& surface = surfaces[size_t(face)];
    FaceTextureRecord record = textureRecords.Record(face);
    // True when the caller passed the surface's own name buffer, as RefreshTextures does. The name
    // is then already set, and the texture and shading bits are left as they are.
    const bool ownText = name == surface.textureName;
    // A copy, so that clearing the surface cannot pull the name away.
    char text[sizeof surface.textureName] = {};
    // The array is zeroed and at most its size less one is copied, so the copy always ends in a
    // terminator.
    if (name) std::strncpy(text, name, sizeof text - 1);

    // Only a different name, or none, clears the texture and resets the face's texture record; the
    // same name keeps what the surface holds.
    if (!name || !SameTextureName(text, surface.textureName)) {
        surface.ClearTexture();
        if (record) record.Reset();
    }
    if (!name) return;
    if (!ownText) {
        surface.SetTexture(text);
        // Keeps the other flag bits and replaces only the shading bits with the default for this
        // name.
        surface.faceFlags = (surface.faceFlags & ~kFaceShadingMask) | DefaultFaceShading(text);
    }
    if (const ITextureEntry* texture = FindTexture(text)) {
        surface.textureWidth = texture->GetTextureWidth();
        surface.textureHeight = texture->GetTextureHeight();
        if (record) record.SetHandle(texture->GetRendererHandle());
        // When the texture is not found, the handle is set to zero below, so no handle from an
        // earlier texture is kept.
        if (const uint8_t* display = texture->GetDisplayBytes()) std::memcpy(shades, display, sizeof shades);
    } else if (record) {
        record.SetHandle(0);
    }
}

// Returns the face's vertex count even when it writes nothing. It returns 0 only for a face index
// that the parallel arrays do not all hold.
int CBlockObj::ComputeFaceTexCoords(int face) {
    if (!HasFaceRecords(face)) return 0;
    const CFacePoly& polygon = faces[size_t(face)];
    CSurface& surface = surfaces[size_t(face)];
    const int count = polygon.GetCount();
    FaceTextureRecord record = textureRecords.Record(face);
    // The records are sized by FinishGeometry. A face whose corner count has changed since then is
    // skipped until the records are built again.
    if (!record || record.VertexCount() != count) return count;

    if (!surface.HasTexture() || surface.textureWidth == 0 || surface.textureHeight == 0) {
        for (int i = 0; i < count; ++i) record.SetUV(i, 0.0f, 0.0f);
        return count;
    }
    CVec3 worldNormal;
    planes[size_t(face)].normal.Rotated(worldNormal, worldMatrix);
    record.SetMapping(surface.xOffset, surface.yOffset, surface.xScale, surface.yScale, surface.rotation);
    // This sets the projection state that ProjectTexCoords reads, so it must come before the
    // corner loop.
    SetTextureProjection(surface.xOffset, surface.yOffset, surface.xScale, surface.yScale, surface.rotation,
                         worldNormal);
    surface.SetExtra(GetTextureProjection());
    for (int i = 0; i < count; ++i) {
        float u = 0.0f, t = 0.0f;
        CVec3 world;
        // A corner with a bad vertex index gets (0, 0).
        if (WorldCorner(polygon, i, world)) ProjectTexCoords(world, u, t);
        record.SetUV(i, u, t);
    }
    return count;
}

// With the lock on, this moves the offsets so that the texture keeps its place on the moved face.
// It compares the mean of the current world corners with the mean of the UVs stored before the
// move, and always recomputes the coordinates afterwards.
void CBlockObj::ApplyTextureLock(int face) {
    if (!HasFaceRecords(face)) return;
    CSurface& surface = surfaces[size_t(face)];
    const CFacePoly& polygon = faces[size_t(face)];
    const int count = polygon.GetCount();
    FaceTextureRecord record = textureRecords.Record(face);
    if (textureLock && surface.HasTexture() && surface.textureWidth != 0 && surface.textureHeight != 0 &&
        record && record.VertexCount() == count && count > 0) {
        // Where the face is now, and where on the texture it was.
        CVec3 sum;
        double uSum = 0.0, vSum = 0.0;
        for (int i = 0; i < count; ++i) {
            CVec3 world;
            if (WorldCorner(polygon, i, world)) sum.Add(world);
            uSum += record.U(i);
            vSum += record.V(i);
        }
        const CVec3 mean(sum.x / float(count), sum.y / float(count), sum.z / float(count));
        CVec3 worldNormal;
        planes[size_t(face)].normal.Rotated(worldNormal, worldMatrix);
        float a, b;
        // The base axis of the world normal picks which two world coordinates the mean is read on.
        switch (BaseAxisIndex(worldNormal)) {
            case 0:
            case 1:
                a = -mean.x, b = mean.y;
                break;
            case 2:
            case 3:
                a = -mean.y, b = mean.z;
                break;
            default:
                a = -mean.x, b = mean.z;
                break;
        }
        // Turns the point back by the face's rotation, which is in degrees, to match the
        // projection.
        if (surface.rotation != 0.0f) {
            CVec3 p(a, b, 0.0f);
            p.RotateZ(-surface.rotation * kRadiansPerDegree);
            a = p.x;
            b = p.y;
        }
        // A zero scale is left undivided rather than dividing by zero.
        if (surface.xScale != 0.0f) a /= surface.xScale;
        if (surface.yScale != 0.0f) b /= surface.yScale;
        // For example, a mean u of 40 with a of -300 and width 256 gives -260, which wraps to -4.
        surface.xOffset = WrapOffset(uSum / count + a, surface.textureWidth);
        surface.yOffset = WrapOffset(vSum / count + b, surface.textureHeight);
    }
    ComputeFaceTexCoords(face);
}

// The bits run in a fixed order. 8 drops every renderer handle, so a following 1 treats every face
// as having none. 1 applies each name again, reloading sizes and handles. 2 recomputes every face,
// and 4 applies the texture lock.
int CBlockObj::RefreshTextures(int refresh) {
    const int count = int(faces.size());
    if (refresh & 8) {
        for (int i = 0; i < count; ++i)
            if (FaceTextureRecord record = textureRecords.Record(i)) record.SetHandle(0);
    }
    if (refresh & 1) {
        for (int i = 0; i < count && size_t(i) < surfaces.size(); ++i) {
            const FaceTextureRecord record = textureRecords.Record(i);
            // This is read before SetFaceTextureName can set a new handle.
            const bool noHandle = !record || record.Handle() == 0;
            CSurface& surface = surfaces[size_t(i)];
            SetFaceTextureName(i, surface.HasTexture() ? surface.textureName : nullptr);
            // When bit 2 is also set, the loop below computes every face, so the coordinates are
            // not computed twice.
            if (noHandle && !(refresh & 2)) ComputeFaceTexCoords(i);
        }
    }
    if (refresh & 2) {
        for (int i = 0; i < count; ++i) ComputeFaceTexCoords(i);
    }
    if (refresh & 4) {
        for (int i = 0; i < count; ++i) ApplyTextureLock(i);
    }
    return 1;
}

// --- Face-addressed operations.

int CBlockObj::SelectFace(int face) {
    // Any index out of range means no face is selected. The result is 1 only when the selection
    // changes.
    if (face < 0 || size_t(face) >= faces.size()) face = -1;
    if (face == selectedFace) return 0;
    selectedFace = face;
    return 1;
}

int CBlockObj::GetFaceCount() {
    return int(faces.size());
}

// Without a usable face, including an index past the end and no selection, every face gets the
// name.
int CBlockObj::SetFaceTexture(const char* textureName, int face) {
    const int one = AddressedFace(face);
    for (int i = 0; i < int(faces.size()); ++i)
        if (one < 0 || i == one) SetFaceTextureName(i, textureName);
    return 1;
}

int CBlockObj::SetFaceMapping(int xOffset, int yOffset, float xScale, float yScale, float rotation,
                              int face) {
    const int one = AddressedFace(face);
    for (int i = 0; i < int(faces.size()) && size_t(i) < surfaces.size(); ++i) {
        if (one >= 0 && i != one) continue;
        CSurface& s = surfaces[size_t(i)];
        s.xOffset = xOffset;
        s.yOffset = yOffset;
        s.xScale = xScale;
        s.yScale = yScale;
        s.rotation = rotation;
        // The mapping changes the coordinates, so each changed face is recomputed at once.
        // SetFaceShading below needs no such step.
        ComputeFaceTexCoords(i);
    }
    return 1;
}

int CBlockObj::SetFaceShading(float ambient, float albedo, int faceFlags, int face) {
    const int one = AddressedFace(face);
    for (int i = 0; i < int(faces.size()) && size_t(i) < surfaces.size(); ++i) {
        if (one >= 0 && i != one) continue;
        CSurface& s = surfaces[size_t(i)];
        s.ambient = ambient;
        s.albedo = albedo;
        s.faceFlags = faceFlags;
    }
    return 1;
}

// Gives the addressed face's surface. With no addressed face, it gives the first surface when the
// textured faces share one name, and null when they do not.
const CSurface* CBlockObj::ReadSurface(int face) {
    if (faces.empty() || surfaces.empty()) return nullptr;
    const int one = AddressedFace(face);
    if (one >= 0) return &surfaces[size_t(one)];
    return HasMixedTextures() ? nullptr : &surfaces[0];
}

const CSurface* CBlockObj::GetFaceSurface(int face) {
    if (faces.empty() || surfaces.empty()) return nullptr;
    // Whenever the block has faces, the result is never null.
    if (const CSurface* s = ReadSurface(face)) return s;
    // Different textures: a real record, so callers reading more than the
    // name stay inside it.
    return &MixedTexturesSurface();
}

void CBlockObj::GetFaceMapping(int& xOffset, int& yOffset, float& xScale, float& yScale, float& rotation,
                               int face) {
    // The base call fills in values first, and they stay when the block's textures are mixed.
    CLevelObj::GetFaceMapping(xOffset, yOffset, xScale, yScale, rotation, face);
    const CSurface* s = ReadSurface(face);
    if (!s) return;
    xOffset = s->xOffset;
    yOffset = s->yOffset;
    xScale = s->xScale;
    yScale = s->yScale;
    rotation = s->rotation;
}

void CBlockObj::GetFaceShading(float& ambient, float& albedo, int& faceFlags, int face) {
    CLevelObj::GetFaceShading(ambient, albedo, faceFlags, face);
    const CSurface* s = ReadSurface(face);
    if (!s) return;
    ambient = s->ambient;
    albedo = s->albedo;
    faceFlags = s->faceFlags;
}

// Untextured faces are ignored, so a mix of one texture and untextured faces counts as not mixed.
int CBlockObj::HasMixedTextures() {
    const char* first = nullptr;
    for (const CSurface& s : surfaces) {
        if (!s.HasTexture()) continue;
        if (!first)
            first = s.textureName;
        else if (!SameTextureName(first, s.textureName))
            return 1;
    }
    return 0;
}

int CBlockObj::GetTextureCount() {
    int count = 0;
    while (GetTextureName(count)) ++count;
    return count;
}

// Gives the index-th distinct name in the order it first appears, with names compared as
// SameTextureName does. For example, with Stone, an untextured face, STONE and Wood, index 1 is
// Wood and index 2 is null.
const char* CBlockObj::GetTextureName(int index) {
    if (index < 0) return nullptr;
    int seen = 0;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const char* name = surfaces[i].textureName;
        if (!surfaces[i].HasTexture()) continue;
        bool earlier = false;
        for (size_t j = 0; j < i && !earlier; ++j)
            earlier = surfaces[j].HasTexture() && SameTextureName(surfaces[j].textureName, name);
        if (earlier) continue;
        if (seen++ == index) return name;
    }
    return nullptr;
}

int CBlockObj::GetTextureLock() {
    // This reads the flag, not the textureLock field. FinishGeometry copies the flag into that
    // field.
    return (blockFlags & kBlockTextureLock) ? 1 : 0;
}

int CBlockObj::SetTextureLock(int flag) {
    // Both the field and the flag are set, so Update and the next FinishGeometry agree.
    textureLock = flag ? 1 : 0;
    if (flag)
        blockFlags |= kBlockTextureLock;
    else
        blockFlags &= ~kBlockTextureLock;
    return GetTextureLock();
}
