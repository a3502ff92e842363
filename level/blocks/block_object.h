#pragma once
// CBlockObj, the level's building brick: a convex solid bounded by planes,
// each face carrying its own texture surface.
//
// Faces, planes and surfaces are parallel arrays of one entry per face. A
// face is a closed ring of edges into the body's vertex array, running
// clockwise seen from outside; its plane's normal points out of the solid
// (face planes from polygons and the hit test rely on both). A finished block
// has 4 to 64 faces, at least 4 vertices, and 3 to 32 corners on every face,
// all of them valid vertex indices: the drawing buffer is sized for that,
// and FinishGeometry and SetFromFaces refuse anything else.
//
// The geometry editing operations live beside this file: the edit kinds,
// corner splitting and face moves in block_edit.cpp, the convexity check in
// block_check.cpp, baking and recentring in block_transform.cpp, hollowing
// in block_hollow.cpp and subtraction in block_subtract.cpp; the face
// texture operations in block_face_textures.cpp. Vertex and edge moves are
// those of the base: a drag moves the corners, the check afterwards rebuilds
// the faces.

#include <cstdint>
#include <memory>
#include <vector>

#include "level/blocks/block_texture_records.h"
#include "level/blocks/face_polygon.h"
#include "level/blocks/face_surface.h"
#include "level/objects/level_object.h"

class SurfacesPageRef;
class MultiBlockPageRef;

// Block flag bits (the flags of the block's property group in level files).
inline constexpr uint32_t kBlockPassable = 0x02;
inline constexpr uint32_t kBlockInvisible = 0x04;
inline constexpr uint32_t kBlockDetail = 0x10;
inline constexpr uint32_t kBlockTextureLock = 0x10000;

// Pending-update bits.
inline constexpr uint32_t kPendingTextureLock = 0x1;
// The texture coordinates of a block without texture lock wait for the end
// of the drag that moves it (see CBlockObj::Update).
inline constexpr uint32_t kPendingTexCoords = 0x2;

// Update flag: mark the texture-lock offsets for recomputation.
inline constexpr int kUpdateTextureLock = 0x10;

// The texture coordinates that drag steps left waiting, computed for every
// block of the level (a block elsewhere computes its own when it is next
// updated or written). The views call it when a drag ends and before
// anything else reaches the level (a key, the next press).
void ComputeDeferredTexCoords();

// One face as the block's writers see it: vertex count and face count of the
// block, its vertices, a count word followed by the face's vertex indices, a
// copy of the face's plane, its surface and the block flags. 0 stops the walk.
using BlockFaceVisitor = int (*)(int vertexCount, int faceCount, const RenderVertex* vertices,
                                 const int32_t* faceList, CPlane plane, const CSurface& surface,
                                 uint32_t blockFlags, void* user);

class CBlockObj : public CLevelObj {
public:
    static constexpr int kMaxFaces = 64;
    static constexpr int kMaxFaceVertices = 32;
    // 64 faces of up to 32 indices, plus a count word each.
    static constexpr int kDrawBufferWords = kMaxFaces * (kMaxFaceVertices + 1);

    std::vector<CFacePoly> faces;
    std::vector<CPlane> planes;
    std::vector<CSurface> surfaces;
    CFaceTextureRecords textureRecords;  // rebuilt by FinishGeometry
    uint32_t blockFlags = 0;
    int32_t selectedFace = -1;  // -1: none
    int32_t blockIndex = -1;    // -1 until numbered
    uint32_t pendingUpdates = 0;

    // Live blocks; reset and reused by each numbering pass.
    static int32_t liveCount;

    // The block's pages: "properties", "surface" (with its "texture" and
    // "flags" sub-pages) and, for a multiple selection, "<blocks>".
    static PropertyPageRef blockPage;
    static SurfacesPageRef surfacesPage;
    static PropertyPageRef surfaceTexturePage;
    static PropertyPageRef surfaceFlagsPage;
    static MultiBlockPageRef multiBlockPage;

    CBlockObj();
    ~CBlockObj() override;

    // --- The property group's name in level files (null for none).
    const char* GetPropertyName() const { return propertyName_.get(); }
    void SetPropertyName(const char* name);

    // --- Building.
    // Rebuilds the block as the convex solid bounded by the planes, each face
    // taking its plane's surface. false (the block unchanged) when fewer than
    // four faces come out, a face cannot be chained into a closed ring, or
    // the solid would not fit the block limits.
    bool BuildFromPlanes(const std::vector<CPlane>& planeSet, const std::vector<CSurface>& surfaceSet);
    // Replaces the geometry by deep copies of the lists and finishes it.
    // false (nothing changed) for fewer than 4 vertices or faces, a face of
    // fewer than 3 corners, a bad vertex index, more than the limits, or
    // lists of different lengths.
    bool SetFromFaces(const std::vector<CVec3>& vertexList, const std::vector<CFacePoly>& faceList,
                      const std::vector<CPlane>& planeList, const std::vector<CSurface>& surfaceList);
    // The plane of a face from its corners, the normal following the ring's
    // clockwise turn seen from outside. false for a ring too small or too
    // thin to tell.
    static bool FacePlaneFromPolygon(const std::vector<RenderVertex>& vertexList, const CFacePoly& polygon,
                                     CPlane& outPlane);
    // Every face's plane from its polygon; faces that cannot tell keep theirs.
    void RecomputePlanes();
    // Every face is large enough for a level file to give it its plane again
    // (PlaneOfSavedFace): the block saved reads back.
    bool FacesReadBack() const;

    // --- The points a face was read as (the three-point form of level
    // files). Points made anew from a plane held in single precision wander
    // in their last digits from one save to the next; a face whose plane is
    // still the one read is written with the points it was read as, so a
    // level saved again comes out the same.
    // Remembers the points face's plane was made from (CPlane::FromPoints,
    // in the block's coordinates); nothing for a face that does not exist.
    void SetFaceReadPoints(int face, const CVec3 points[3]);
    // The points of face while its plane is still exactly the plane they
    // make; false when the face was never read so, or its plane has changed.
    bool GetFaceReadPoints(int face, CVec3 out[3]) const;

    // --- Copying.
    // Deep copy of another block.
    void Assign(const CBlockObj& other);
    // Empties the block and takes another's attributes without its geometry.
    void CopyAttributes(const CBlockObj* other);
    // 1 with the polygon and surface of face i (the second output always 0);
    // 0 and the outputs untouched for an index out of range.
    int GetFace(int index, CFacePoly** outPolygon, int* outSecond, CSurface** outSurface);
    // Calls the visitor for every face in order until it returns 0; returns 1
    // when every face was visited, 0 when the walk stopped or a face could not
    // be listed.
    int ForEachFace(BlockFaceVisitor visit, void* user);
    bool AllFacesTextured() const;
    // Every non-empty texture name is found by the texture lookup.
    bool AllTexturesFound() const;

    // --- Face textures (block_face_textures.cpp).
    // Sets or clears a face's texture name and looks the texture up.
    void SetFaceTextureName(int face, const char* name);
    // Fills the face's u, v from its surface; returns its vertex count.
    int ComputeFaceTexCoords(int face);
    // Moves the face's offsets so its texture stays put in the world (when
    // the texture lock is on), then recomputes its coordinates.
    void ApplyTextureLock(int face);
    // The coordinates a drag left waiting (kPendingTexCoords), computed.
    void ComputeWaitingTexCoords();

    // --- Geometry edits (block_edit.cpp, block_transform.cpp).
    // Cuts vertex v out of every face of more than three corners that has
    // it, each such face giving up a corner triangle (its neighbours and v)
    // that becomes a face of its own with the face's plane and surface, so
    // that dragging v afterwards bends only triangles. No split goes beyond
    // the 64 faces a block may have.
    void SplitCornersAt(int vertex);
    // Moves the origin to the rounded mean of the vertices, keeping the
    // world geometry; false when the mean already rounds to the origin.
    bool RecenterOnVertices();

    // --- Overrides.
    void ComputeEdges() override;
    int AssignIndex(int& flags) override;
    CEditHandles* CreateEditHandles() override;
    void Update(const CMat4& parentMatrix, int flags) override;
    int RefreshTextures(int flags) override;
    int GetFaceVertices(int face, int& outCount, const int32_t*& outIndices) override;
    int AddVertex(float x, float y, float z) override;
    int AddFace(int count, const int32_t* indices, const CPlane* plane, const CSurface* surface) override;
    int FinishGeometry() override;
    void Draw(IViewRenderer& renderer, const CMat4& parentMatrix) override;
    void DrawWorld(IViewRenderer& renderer) override;
    int GetPropertyPages(PropertyPageList& list, int nested) override;
    int HitTest(const CLine3& ray, float minDistance, float maxDistance, float& outDistance) override;
    CLevelObj* Clone() override;
    // Assign from another block; 0 and nothing copied for any other object.
    int CopyFrom(const CLevelObj* source) override;
    int SetPosition(const CVec3& v, int rebuild) override;
    int SetRotation(const CVec3& v, int rebuild) override;
    int SetScale(const CVec3& v, int rebuild) override;
    CLevelObj* CreateWorldCopy() override;
    int SelectFace(int face) override;
    int GetFaceCount() override;
    int SetFaceTexture(const char* textureName, int face) override;
    int SetFaceMapping(int xOffset, int yOffset, float xScale, float yScale, float rotation,
                       int face) override;
    int SetFaceShading(float ambient, float albedo, int faceFlags, int face) override;
    const CSurface* GetFaceSurface(int face) override;
    void GetFaceMapping(int& xOffset, int& yOffset, float& xScale, float& yScale, float& rotation,
                        int face) override;
    void GetFaceShading(float& ambient, float& albedo, int& faceFlags, int face) override;
    int HasMixedTextures() override;
    int GetTextureCount() override;
    const char* GetTextureName(int index) override;
    int GetTextureLock() override;
    int SetTextureLock(int flag) override;
    // Edit kinds 1 to 6 (move, rotate, scale, vertex, edge and face moves)
    // and 13 (face textures).
    int CanEdit(int kind) override;
    // Vertex and edge drags need this block's edit handles; a vertex drag
    // splits the corners at the picked vertex first.
    int BeginEdit(int kind) override;
    // Moves the face's corners so that their mean lands on centre.
    int MoveFace(int face, const CVec3& centre) override;
    // After vertex, edge and face moves: the faces' planes must still bound
    // a convex solid, which the block is rebuilt from. Otherwise 0 with the
    // message kMsgConcaveBlock (level_messages.h), the block as it was.
    int CheckGeometry(int* outMessageId) override;
    // Rotation and scale, and any rotation and scale of the parents, go into
    // the vertices; the position stays.
    void BakeTransform(int flag) override;
    // Own rotation and scale go into the vertices; the position stays.
    void BakeLocalTransform(int flag) override;
    // The whole world placement goes into the vertices, which are then
    // recentred: the block is expressed in world coordinates.
    void BakeWorldTransform(int flag) override;
    // Rotation and scale baked in, origin on the rounded vertex mean.
    void Recenter(int flag) override;
    // The walls of the block around an inner block thinner by thickness on
    // every face, as a group placed where the block is; null for a thickness
    // below 0.5 or walls that leave no inside. The block is not changed.
    CGroupObj* MakeHollow(float thickness) override;
    // Cuts block (which must be a block in the same space) by this one: the
    // parts of it outside this block come back as a new group of blocks, or
    // no group when nothing is left. false when block is no block or the two
    // do not overlap. Neither block is changed.
    int Subtract(CLevelObj* block, CGroupObj** outGroup) override;

    // --- Shared by the operations above.
    // True when every face fits the limits and names only existing vertices.
    bool FacesWithinLimits() const;
    // The vertex counts of the faces, in order.
    std::vector<int> FaceVertexCounts() const;
    // Fills the static draw buffer with the faces (a count word, then the
    // indices, per face); null when they do not fit or name a vertex that
    // does not exist.
    const int32_t* FillDrawBuffer() const;

private:
    void DrawWith(IViewRenderer& renderer, const CMat4& matrix);
    // The face a face-addressed operation means: the face itself, the
    // selected face for a negative index, or -1 for all faces.
    int AddressedFace(int face) const;
    // The surface the face getters read: the addressed face's or, with all
    // faces addressed, the first face's unless they show different textures;
    // null for none.
    const CSurface* ReadSurface(int face);
    // True when face has its polygon, plane and surface.
    bool HasFaceRecords(int face) const;
    // Corner i of the polygon in world coordinates; false for a corner that
    // names no vertex.
    bool WorldCorner(const CFacePoly& polygon, int i, CVec3& out) const;
    void ClearFaces();
    // Every face's plane after the vertices were moved by m: from its ring,
    // or, for a face too small to tell, its old plane moved by m.
    void MovePlanes(const CMat4& m);

    struct FaceReadPoints {
        bool set = false;
        CVec3 points[3];
    };

    std::unique_ptr<char[]> propertyName_;
    std::vector<FaceReadPoints> readPoints_;  // by face; may be shorter than faces
};
