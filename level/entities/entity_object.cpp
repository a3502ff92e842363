/*
 * Gives every level entity its shared behaviour: boxing, drawing, picking and placing go through
 * the icon shape, or through the shown resource under GetDisplayMatrix when ShowsResource holds.
 * Update, DrawWorld, HitTest and GetWorldMatrix each make that choice first. Constructor and
 * destructor keep liveCount equal to the entities alive. DrawWorld borrows the colour-override
 * fields of gLevelState and puts them back before it returns, with GetDrawFlags bracketing its
 * drawing. Most geometry edits answer 0, since an entity has no vertices or edges of its own.
 */
#include "level/entities/entity_object.h"

#include <cmath>
#include <typeinfo>

#include "level/entities/entity_shapes.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/objects/view_renderer.h"

int32_t CEntityObj::liveCount = 0;
PropertyPageRef CEntityObj::infoPage{kPageEntityInfo, "properties"};

namespace {

// Every rebuild flag.
constexpr int kAllRebuildFlags = -1;

bool EntitiesShown() {
    return gSettings.editor.showEntities != 0;
}

// Edges in wireframe passes, filled faces otherwise.
int BoxEdgesOnly() {
    return (gLevelState.renderStyle & kRenderWireframe) ? 1 : 0;
}

void DrawObjectBox(IViewRenderer& renderer, CLevelObj& object) {
    // A resource without a box mesh is drawn as its plain box instead.
    if (object.boxMesh)
        object.DrawBoxMesh(renderer, BoxEdgesOnly());
    else
        object.DrawBox(renderer);
}

}  // namespace

CEntityObj::CEntityObj() : iconShape(&CEntityShape::DefaultShape()) {
    type = OBJ_ENTITY;
    SetName("Entity");
    ++liveCount;
}

CEntityObj::~CEntityObj() {
    --liveCount;
}

uint8_t CEntityObj::GetEntityKind() {
    // Masked and shifted down one byte, so the kind bit of the second byte comes out as a small
    // number, for example 4 for a light's 0x80400.
    return uint8_t((type & kEntityKindMask) >> 8);
}

void CEntityObj::SetEntityName(const char*) {}

const char* CEntityObj::GetEntityName() const {
    return "";
}

void CEntityObj::SetFileName(const char*) {}

const char* CEntityObj::GetFileName() const {
    return "";
}

void CEntityObj::SetFreeText(const char* text) {
    if (text)
        freeText = text;
    else
        freeText.reset();
}

bool CEntityObj::ShowsResource() const {
    return shownResource && (gLevelState.displayFlags & kDisplayEntityShapes);
}

void CEntityObj::GetDisplayMatrix(CMat4& out) const {
    if (!ShowsResource()) {
        out = worldMatrix;
        return;
    }
    const CVec3& s = entityScale;
    // Scaling applies only when z is non-zero or x and y both are; a scale such as (0, 2, 0) takes
    // the plain world-times-resource product. With scale (2, 2, 2) a resource offset of (10, 0, 5)
    // becomes (20, 0, 10).
    if (s.z != 0.0f || (s.x != 0.0f && s.y != 0.0f)) {
        // The resource's own offset grows with the model, like its shape.
        CMat4 resource = shownResource->worldMatrix;
        resource.m[3][0] *= s.x;
        resource.m[3][1] *= s.y;
        resource.m[3][2] *= s.z;
        out.Scaling(s.x, s.y, s.z);
        out.Multiply(out, worldMatrix);
        out.Multiply(out, resource);
    } else {
        out.Multiply(worldMatrix, shownResource->worldMatrix);
    }
}

int CEntityObj::UpdateWorldMatrix(const CMat4& parentMatrix) {
    CBody::UpdateWorldMatrix(parentMatrix);
    worldMatrix.RemoveScale();
    return 1;
}

int CEntityObj::AssignIndex(int& numbering) {
    CLevelObj::AssignIndex(numbering);
    entityIndex = TakeNumber(numbering, 4, liveCount);
    return 1;
}

void CEntityObj::Update(const CMat4& parentMatrix, int) {
    Rebuild(parentMatrix, kAllRebuildFlags);
    // The shown resource, when there is one, supplies the box; otherwise the icon shape does.
    CLevelObj* reference = ShowsResource() ? shownResource : static_cast<CLevelObj*>(iconShape);
    CVec3 a, b;
    if (reference) {
        // The reference's box as it is drawn, brought back into this
        // entity's own coordinates.
        CMat4 display, inverse, m;
        GetDisplayMatrix(display);
        // The display matrix already contains the world matrix, so multiplying by its inverse
        // leaves the reference's corners relative to the entity.
        CMat4::AffineInverse(inverse, worldMatrix);
        m.Multiply(reference->localMatrix, display);
        m.Multiply(m, inverse);
        m.TransformPointTo(a, reference->boxMin);
        m.TransformPointTo(b, reference->boxMax);
    }
    // A rotated reference can swap the corners; keep minimum below maximum.
    boxMin = a;
    boxMax = b;
    SortCorners(boxMin, boxMax);
    CVec3 diagonal;
    // The length of b - a is the same whichever corner is larger, so the unsorted pair serves. A
    // zero diagonal drops the box mesh instead of building one for a point.
    radius = diagonal.SetDiff(b, a).Length();
    if (radius > 0.0f)
        BuildBoxMesh();
    else
        boxMesh.reset();
}

int CEntityObj::GetVertexCount() const {
    return 0;
}

int CEntityObj::GetEdgeCount() const {
    return 0;
}

void CEntityObj::SetOwnColor(IViewRenderer& renderer) const {
    if (gLevelState.displayFlags & kDisplayColorOverride) return;
    renderer.SetColor(colorIndex);
    renderer.SetFill(shades);
}

void CEntityObj::Draw(IViewRenderer& renderer, const CMat4& parentMatrix) {
    if ((flags & kObjHidden) || !EntitiesShown()) return;
    CMat4 m;
    m.Multiply(localMatrix, parentMatrix);
    renderer.SetWorldMatrix(m);
    if (!renderer.IsBoxVisible(boxMin, boxMax)) return;
    SetOwnColor(renderer);
    // While dragging, or with draw-as-box set, only the icon's box mesh is drawn, as edges or
    // faces by render style.
    if ((gLevelState.displayFlags & kDisplayDragging) || (flags & kObjDrawAsBox))
        iconShape->DrawBoxMesh(renderer, BoxEdgesOnly());
    else
        iconShape->DrawGeometry(renderer);
}

void CEntityObj::DrawWorld(IViewRenderer& renderer) {
    if ((flags & kObjHidden) || !EntitiesShown()) return;
    LevelModelState& st = gLevelState;
    uint32_t saved = 0;
    // Called with 1 here and with 0 at the end, sharing saved, so both branches run inside one
    // draw-state bracket.
    GetDrawFlags(renderer, 1, saved);
    if (ShowsResource()) {
        SetOwnColor(renderer);
        // The resource draws in the entity's colour: under an override its
        // own objects leave the colour alone.
        const uint32_t savedDisplay = st.displayFlags;
        const uint8_t savedColor = st.overrideColor;
        // If an override is already on, the outer colour is kept and this entity's colour is not
        // forced on the resource.
        if (!(st.displayFlags & kDisplayColorOverride)) {
            st.displayFlags |= kDisplayColorOverride;
            st.overrideColor = colorIndex;
        }
        CMat4 display;
        GetDisplayMatrix(display);
        if ((savedDisplay & kDisplayDragging) || (flags & kObjDrawAsBox)) {
            CMat4 m;
            m.Multiply(shownResource->localMatrix, display);
            renderer.SetWorldMatrix(m);
            if (renderer.IsBoxVisible(shownResource->boxMin, shownResource->boxMax))
                DrawObjectBox(renderer, *shownResource);
        } else {
            // The resource draws its own objects under the display matrix, so it appears at the
            // entity's place and scale.
            shownResource->Draw(renderer, display);
        }
        // Put back so objects drawn later are not tinted with this entity's colour.
        st.displayFlags = savedDisplay;
        st.overrideColor = savedColor;
    } else {
        renderer.SetWorldMatrix(worldMatrix);
        if (renderer.IsBoxVisible(boxMin, boxMax)) {
            SetOwnColor(renderer);
            if (st.displayFlags & kDisplayDragging)
                iconShape->DrawBoxMesh(renderer, BoxEdgesOnly());
            else
                iconShape->DrawGeometry(renderer);
        }
    }
    DrawWorldExtras(renderer);
    GetDrawFlags(renderer, 0, saved);
}

void CEntityObj::DrawWorldExtras(IViewRenderer&) {}

int CEntityObj::AppendClassPages(PropertyPageList& list) {
    list.Append(infoPage);
    return 1;
}

int CEntityObj::GetPropertyPages(PropertyPageList& list, int nested) {
    // For a single selection the count is this class's pages plus the base's; for a plain entity
    // that is 1 plus whatever CLevelObj appends.
    if (nested) return 0;
    const int own = AppendClassPages(list);
    return own + CLevelObj::GetPropertyPages(list, 0);
}

int CEntityObj::HitTest(const CLine3& ray, float minDistance, float maxDistance, float& outDistance) {
    if (ShowsResource()) {
        // The icon is not tried as a fallback.
        if (!shownResource->boxMesh) return 0;
        return shownResource->HitBoxMesh(ray, minDistance, maxDistance, outDistance);
    }
    return iconShape->HitTest(ray, minDistance, maxDistance, outDistance);
}

void CEntityObj::GetWorldMatrix(CMat4& out) {
    if (!ShowsResource()) {
        out = worldMatrix;
        return;
    }
    CMat4 display;
    GetDisplayMatrix(display);
    // The same product DrawWorld uses when it draws a dragged resource as a box.
    out.Multiply(shownResource->localMatrix, display);
}

void CEntityObj::BakeTransform(int) {
    CVec3 angles;
    // Only the angles are read back; the world matrix carries no scale because UpdateWorldMatrix
    // removes it.
    worldMatrix.GetAngles(angles);
    SetRotation(angles, 1);
}

int CEntityObj::Normalize() {
    return 0;
}

int CEntityObj::CanEdit(int kind) {
    return kind == kEditMove || kind == kEditRotate ? 1 : 0;
}

CLevelObj* CEntityObj::Clone() {
    return CloneByCopyFrom(*this);
}

int CEntityObj::CopyFrom(const CLevelObj* source) {
    // typeid must match exactly, so a light or model passed here is refused; those classes
    // override CopyFrom themselves.
    if (!source || typeid(*source) != typeid(CEntityObj)) return 0;
    CopyEntity(static_cast<const CEntityObj&>(*source));
    return 1;
}

void CEntityObj::CopyEntity(const CEntityObj& source) {
    CopyObject(source);
    // Copying onto itself stops after the object part.
    if (&source == this) return;
    type = source.type;
    iconShape = source.iconShape;
    shownResource = source.shownResource;
    entityScale = source.entityScale;
    freeText = source.freeText;
}

int CEntityObj::SetScale(const CVec3&, int) {
    return 0;
}

int CEntityObj::MoveVertex(int, const CVec3&) {
    return 0;
}

int CEntityObj::MoveEdge(int, int, const CVec3&) {
    return 0;
}
