/*
 * Holds the face index given as the binding's value and looks up the block and its face again on
 * every call, so nothing goes stale when the bound object changes. SelectShownFace makes that face
 * the block's selected one before an edit.
 */
#include "editor/ui/pages/surface_sub_page.h"

#include "level/blocks/block_object.h"
#include "level/editing/selection.h"
#include "level/objects/object_types.h"

void CSurfaceSubPage::SetObject(CLevelObj** binding, int value) {
    // Stored before the base call, so the new index is already in place when the base class acts
    // on the binding.
    face_ = value;
    CObjPropPage::SetObject(binding, value);
}

CBlockObj* CSurfaceSubPage::Block() const {
    CLevelObj* object = Object();
    return object && object->type == OBJ_BLOCK ? static_cast<CBlockObj*>(object) : nullptr;
}

CSurface* CSurfaceSubPage::GetFace() const {
    CBlockObj* block = Block();
    CSurface* surface = nullptr;
    CFacePoly* polygon = nullptr;
    int second = 0;
    // Only the surface is wanted; the polygon and second index are discarded. Null for a missing
    // block or a face GetFace rejects.
    if (!block || !block->GetFace(face_, &polygon, &second, &surface)) return nullptr;
    return surface;
}

CSurface* CSurfaceSubPage::TexturedFace() const {
    CSurface* surface = GetFace();
    return surface && surface->HasTexture() ? surface : nullptr;
}

void CSurfaceSubPage::SelectShownFace() const {
    CBlockObj* block = Block();
    // Selects only when another face is selected, so a repeated edit makes no extra selection
    // call.
    if (block && block->selectedFace != face_) SelectObjectFace(block, face_);
}
