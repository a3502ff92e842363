#pragma once
// CLevelObj, the base of every node of the level tree: the root, groups,
// meshes, blocks and the entities. It adds to the geometry body the object's
// name, type code, numbering, flags and display colours, and the virtual
// interface through which the document, the views, the tools, the property
// pages, the readers and the writers treat all objects alike. The defaults
// here are those of an object that has nothing to offer for an operation;
// subclasses override what they support.
//
// Subclasses plug in by: setting their type code and name in their
// constructor; overriding the three pure operations (Update, Draw,
// DrawWorld) and whatever else they support; registering a maker for their
// class code with the factory (object_factory.h); keeping static
// PropertyPageRef records for their pages and appending them, then the base
// pages, in GetPropertyPages.

#include <cstdint>
#include <new>

#include "level/math/body.h"
#include "level/objects/object_types.h"
#include "level/objects/property_pages.h"

class CEditHandles;
class CGroupObj;
class CLevelObj;
class CSurface;
class IViewRenderer;
struct TreeItemRecord;

// Object flag bits.
inline constexpr uint32_t kObjStyleMask = 0x7;  // render styles the object allows
inline constexpr uint32_t kObjHidden = 0x10000;
inline constexpr uint32_t kObjDrawAsBox = 0x20000;   // a group drawn as its box
inline constexpr uint32_t kObjHighlight = 0x100000;  // drawn in the fixed highlight colour
inline constexpr uint32_t kObjLocked = 0x200000;

// The fixed palette index of highlighted objects.
inline constexpr uint8_t kHighlightColor = 128;

// Visitors; a result of 0 stops the walk.
using LevelObjVisitor = int (*)(CLevelObj* object, void* user);
using LevelObjMatrixVisitor = int (*)(CLevelObj* object, const CMat4& worldMatrix, void* user);

class CLevelObj : public CBody {
public:
    char name[20];  // at most 19 characters
    uint32_t type = 0;
    TreeItemRecord* treeItem = nullptr;  // the object's item in the Objects tree
    int32_t index = -1;                  // position in the last numbering pass
    int32_t serial = 0;                  // process-wide, never reused
    int32_t textureLock = 0;
    // Set on a group by edits of its children; looked at and cleared when the
    // scope changes.
    int32_t changed = 0;
    uint32_t flags = 0;
    uint8_t shades[8];         // palette indices of eight shade levels
    uint8_t colorIndex = 255;  // palette index of the type colour
    uint8_t faceColorIndex = 128;
    uint8_t axesColorIndex = 32;

    // The two pages every object shows.
    static PropertyPageRef objectPage;
    static PropertyPageRef positionPage;

    CLevelObj();
    ~CLevelObj() override;

    // --- Factory and type names.
    // A new, unparented object for a type code, or null; see object_factory.h.
    static CLevelObj* Create(uint32_t code);
    // The name of the code's class (never null).
    static const char* TypeName(uint32_t code);
    // The code of a type name, compared without case; 0 for none.
    static uint32_t TypeCode(const char* name);
    // Name of table entry 0..9 (null outside), and its TypeCode when asked.
    static const char* TypeNameByIndex(int index, uint32_t* outCode);
    // The object's type name (null for no object); outOwnName gets the
    // object's name when it differs from the type name, else null.
    static const char* GetTypeLabel(const CLevelObj* object, const char** outOwnName);

    // Copies at most 19 characters of text (null gives an empty name).
    void SetName(const char* text);
    // Numbers the sub-tree in pre-order from 0, every counter restarted;
    // returns the count numbered.
    int Renumber();
    // The draw-state bracket around drawing this object in one view pass:
    // begin non-zero before, zero after, with the same saved word.
    void GetDrawFlags(IViewRenderer& renderer, int begin, uint32_t& saved) const;
    // Body, name, type, texture lock, shades and colour index; returns this.
    CLevelObj* CopyObject(const CLevelObj& source);
    // Clears the body; with a source copies name, type, shades and colour index.
    void ResetFrom(const CLevelObj* source);

    // --- Virtual operations, in slot order.
    // The parent's world matrix, or the identity without a parent.
    const CMat4& GetParentMatrix() const override;
    // Numbers this object with the object counter (restarted, and bit 0 set,
    // when bit 0 of flags is clear); returns the count numbered.
    virtual int AssignIndex(int& flags);
    // The object's new handle list, made current, or null (nothing to edit).
    virtual CEditHandles* CreateEditHandles();
    // flags = value | (flags & ~mask); 1, or 0 when a locked object is asked
    // without the lock bit in the mask.
    virtual int SetFlags(uint32_t value, uint32_t mask);
    // Recomputes the derived data and the world matrix.
    virtual void Update(const CMat4& parentMatrix, int flags) = 0;
    // Update against the parent's matrix.
    virtual void Refresh(int flags);
    virtual int ForEach(LevelObjVisitor visit, void* user);
    // The matrix argument is not read; each object passes its world matrix.
    virtual int ForEachWithMatrix(LevelObjMatrixVisitor visit, void* user, const CMat4& matrix);
    virtual int ForEachWorld(LevelObjMatrixVisitor visit, void* user);
    virtual int RefreshTextures(int event);
    virtual int GetVertexCount() const;
    virtual int GetEdgeCount() const;
    // Null for an index outside the arrays.
    virtual RenderVertex* GetVertex(int index);
    virtual MeshEdge* GetEdge(int index);
    virtual int GetFaceVertices(int face, int& outCount, const int32_t*& outIndices);
    virtual int AddVertex(float x, float y, float z);
    // Three vertex indices and three neighbour values.
    virtual int AddTriangle(int a, int b, int c, int n0, int n1, int n2);
    virtual int AddFace(int count, const int32_t* indices, const CPlane* plane, const CSurface* surface);
    virtual int FinishGeometry();
    virtual void Draw(IViewRenderer& renderer, const CMat4& parentMatrix) = 0;
    virtual void DrawWorld(IViewRenderer& renderer) = 0;
    // The bounding box's twelve edges in the current matrix.
    virtual void DrawBox(IViewRenderer& renderer);
    // Appends the object's pages (nested: the pages shared by a multiple
    // selection); returns the number appended.
    virtual int GetPropertyPages(PropertyPageList& list, int nested);
    virtual int CountKind(uint32_t code, uint32_t mask);
    // The ray is in object coordinates.
    virtual int HitTest(const CLine3& ray, float minDistance, float maxDistance, float& outDistance);
    virtual void GetWorldMatrix(CMat4& out);
    virtual void BakeTransform(int flag);
    // Bakes rotation and scale into the geometry, keeping the place.
    virtual int Normalize();
    virtual void Recenter(int flag);
    virtual void BakeLocalTransform(int flag);
    virtual void BakeWorldTransform(int flag);
    virtual int CanEdit(int kind);
    virtual int BeginEdit(int kind);
    virtual CLevelObj* Clone();
    // CopyObject (source); 0 for no source.
    virtual int CopyFrom(const CLevelObj* source);
    // Path nodes; the argument is not read.
    virtual int InsertPoint(int unused);
    virtual int DeletePoint(int unused);
    virtual CVec3& GetWorldExtent(CVec3& out);
    virtual void GetWorldBox(CVec3& outMin, CVec3& outMax);
    virtual int SetPosition(const CVec3& v, int rebuild);
    virtual int SetRotation(const CVec3& v, int rebuild);
    virtual int SetScale(const CVec3& v, int rebuild);
    virtual CVec3* GetPosition();
    virtual CVec3* GetRotation();
    virtual CVec3* GetScale();
    // 1 when the geometry is valid; otherwise 0 and, when asked, the id of
    // the message saying why.
    virtual int CheckGeometry(int* outMessageId);
    virtual int MoveVertex(int index, const CVec3& position);
    virtual int MoveEdge(int a, int b, const CVec3& midpoint);
    virtual int MoveFace(int face, const CVec3& centre);
    // A group of walls replacing the object, or null.
    virtual CGroupObj* MakeHollow(float thickness);
    // Cuts block by this object; the pieces come back as a group.
    virtual int Subtract(CLevelObj* block, CGroupObj** outGroup);
    virtual CLevelObj* CreateWorldCopy();
    virtual int SelectFace(int face);
    virtual int GetFaceCount();
    // Face below 0: the selected face, or all faces when none is selected.
    virtual int SetFaceTexture(const char* textureName, int face);
    virtual int SetFaceMapping(int xOffset, int yOffset, float xScale, float yScale, float rotation,
                               int face);
    virtual int SetFaceShading(float ambient, float albedo, int faceFlags, int face);
    virtual const CSurface* GetFaceSurface(int face);
    virtual void GetFaceMapping(int& xOffset, int& yOffset, float& xScale, float& yScale, float& rotation,
                                int face);
    virtual void GetFaceShading(float& ambient, float& albedo, int& faceFlags, int face);
    virtual int HasMixedTextures();
    virtual int GetTextureCount();
    virtual const char* GetTextureName(int index);
    virtual int GetTextureLock();
    virtual int SetTextureLock(int flag);

protected:
    // The class numbering of AssignIndex: the counter restarts at 0 when
    // passBit of the numbering word is clear (the bit is then set); returns
    // the counter's value and moves it on.
    static int32_t TakeNumber(int& numbering, int passBit, int32_t& counter);
    // CreateEditHandles of the objects that can be edited by their handles:
    // a new, empty handle list for this object, made current in place of the
    // old one; null when memory runs out.
    CEditHandles* ReplaceEditHandles();
    // Clone of a class that copies through its CopyFrom: a new T with source
    // copied in; null when memory runs out.
    template <typename T>
    static CLevelObj* CloneByCopyFrom(const T& source) {
        T* copy = new (std::nothrow) T;
        if (copy) copy->CopyFrom(&source);
        return copy;
    }
};
