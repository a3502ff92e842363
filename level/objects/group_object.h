#pragma once
// CGroupObj, the inner node of the level tree: it owns an ordered list of
// children, places them with its own position, rotation and scale, and
// passes most operations on to them. It has no geometry of its own; its box
// comes from its children's boxes. The level root is a group of type 0x10000
// named "Root"; every other group has type 0x20000 and the name "Group".

#include <vector>

#include "level/objects/level_object.h"

class CGroupObj : public CLevelObj {
public:
    // Owned, in drawing and file order; each child's parent is this group.
    std::vector<CLevelObj*> children;

    // "properties", the group page.
    static PropertyPageRef groupPage;

    CGroupObj();
    // Deletes every child.
    ~CGroupObj() override;

    int GetChildCount() const { return int(children.size()); }
    // Child i, or null outside 0 .. count - 1.
    CLevelObj* GetChild(int i) const;
    // Appends the object and makes this group its parent.
    void AppendChild(CLevelObj* object);
    // Takes a child out (the others keep their order) and clears its parent;
    // null for an object that is not a child.
    CLevelObj* RemoveChild(CLevelObj* object);
    // Box, centroid and radius from the children's boxes in this group's space.
    void UpdateBounds();
    // Deletes the own children, copies the object part, then appends a clone
    // of every source child that can be cloned.
    CGroupObj* CopyGroup(const CGroupObj& source);

    int AssignIndex(int& flags) override;
    int SetFlags(uint32_t value, uint32_t mask) override;
    void Update(const CMat4& parentMatrix, int flags) override;
    int ForEach(LevelObjVisitor visit, void* user) override;
    int ForEachWithMatrix(LevelObjMatrixVisitor visit, void* user, const CMat4& matrix) override;
    int RefreshTextures(int event) override;
    void Draw(IViewRenderer& renderer, const CMat4& parentMatrix) override;
    void DrawWorld(IViewRenderer& renderer) override;
    int GetPropertyPages(PropertyPageList& list, int nested) override;
    int CountKind(uint32_t code, uint32_t mask) override;
    void BakeTransform(int flag) override;
    void Recenter(int flag) override;
    void BakeLocalTransform(int flag) override;
    int CanEdit(int kind) override;
    CLevelObj* Clone() override;
    int CopyFrom(const CLevelObj* source) override;
    int SetFaceTexture(const char* textureName, int face) override;
    int SetFaceMapping(int xOffset, int yOffset, float xScale, float yScale, float rotation,
                       int face) override;
    int SetFaceShading(float ambient, float albedo, int faceFlags, int face) override;
    int GetTextureLock() override;
    int SetTextureLock(int flag) override;

private:
    void DrawWith(IViewRenderer& renderer, const CMat4& matrix, bool world);
    void DeleteChildren();
};
