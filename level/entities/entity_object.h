#pragma once
// CEntityObj: the base of the level's non-geometry objects (start position,
// light, model, sound, path). An entity has no geometry of its own: it is
// drawn and picked through an icon shape, or, for a model, through the
// document's loaded resource of its file. Entities of a kind the editor does
// not know are plain CEntityObj of type 0x80000 that keep their level-source
// text and write it back.
//
// Icons never appear scaled: the world matrix of an entity has its scale
// taken out. A model shows its resource scaled by its own entity scale
// instead (see GetDisplayMatrix).
//
// The five entity operations follow the base operations: GetEntityKind,
// SetEntityName, GetEntityName, SetFileName, GetFileName.

#include <cstdint>
#include <optional>
#include <string>

#include "level/objects/level_object.h"

class CEntityShape;

class CEntityObj : public CLevelObj {
public:
    // The mesh drawn for the entity; never null.
    CEntityShape* iconShape;
    // The document's loaded resource a model shows (set by the model's
    // Update); not owned.
    CLevelObj* shownResource = nullptr;
    // The entity's own scale, used for a shown resource.
    CVec3 entityScale{1.0f, 1.0f, 1.0f};
    // The level-source text of an entity of a kind the editor does not
    // know; none for the others.
    std::optional<std::string> freeText;
    int32_t entityIndex = -1;  // from the last numbering pass

    // Live entities of every class; reset and reused by each numbering pass.
    static int32_t liveCount;
    // "properties", the page of a plain entity.
    static PropertyPageRef infoPage;

    CEntityObj();
    ~CEntityObj() override;

    // --- The entity operations.
    // The kind bit of the type code's second byte (0, 2, 4, 8, 16, 64); a
    // model answers 128 when it needs its extended record.
    virtual uint8_t GetEntityKind();
    // Start, model and path entities keep a name of their own; the others
    // ignore it and answer an empty text.
    virtual void SetEntityName(const char* name);
    virtual const char* GetEntityName() const;
    // Models and sounds name a file (without folder); the others ignore it
    // and answer an empty text.
    virtual void SetFileName(const char* name);
    virtual const char* GetFileName() const;

    // The free text, or null for none; null or a text replaces it.
    const char* GetFreeText() const { return freeText ? freeText->c_str() : nullptr; }
    void SetFreeText(const char* text);

    // True when the entity shows its resource: it has one and the display
    // flags ask for entity shapes.
    bool ShowsResource() const;
    // The matrix a shown resource is drawn with: entity scale, then the
    // world matrix, then the resource's world matrix with its offset scaled
    // by the entity scale. Without a shown resource the world matrix.
    void GetDisplayMatrix(CMat4& out) const;

    // --- Base operations.
    // The local matrix, world = local * parent, then the scale is taken out.
    int UpdateWorldMatrix(const CMat4& parentMatrix) override;
    // The object numbering, then the entity number (counter restarted, and
    // bit 2 set, when bit 2 of flags is clear).
    int AssignIndex(int& flags) override;
    // Rebuilds the body and takes the box from the icon shape or the shown
    // resource, in the entity's own coordinates.
    void Update(const CMat4& parentMatrix, int flags) override;
    int GetVertexCount() const override;
    int GetEdgeCount() const override;
    void Draw(IViewRenderer& renderer, const CMat4& parentMatrix) override;
    void DrawWorld(IViewRenderer& renderer) override;
    // Nothing for a multiple selection; else the class's page(s), then the
    // position and object pages.
    int GetPropertyPages(PropertyPageList& list, int nested) override;
    // Against a shown resource's box mesh (0 when it has none), else the
    // icon shape's test.
    int HitTest(const CLine3& ray, float minDistance, float maxDistance, float& outDistance) override;
    void GetWorldMatrix(CMat4& out) override;
    // The rotation takes the world matrix's angles.
    void BakeTransform(int flag) override;
    // Nothing to normalise: returns 0.
    int Normalize() override;
    // Move and rotate.
    int CanEdit(int kind) override;
    CLevelObj* Clone() override;
    // From an entity of the same class only (0 otherwise).
    int CopyFrom(const CLevelObj* source) override;
    // Icons have one size: ignored, returns 0.
    int SetScale(const CVec3& v, int rebuild) override;
    int MoveVertex(int index, const CVec3& position) override;
    int MoveEdge(int a, int b, const CVec3& midpoint) override;

protected:
    // The base entity part of CopyFrom: the object part, type code, icon
    // shape, shown resource, entity scale and a copy of the free text.
    void CopyEntity(const CEntityObj& source);
    // The colour and shades of the object, unless a colour override is on.
    void SetOwnColor(IViewRenderer& renderer) const;
    // Drawn in world coordinates after the icon, inside the draw-state
    // bracket (the path's nodes).
    virtual void DrawWorldExtras(IViewRenderer& renderer);
    // The page(s) shown before the position and object pages; returns how
    // many were appended.
    virtual int AppendClassPages(PropertyPageList& list);
};
