// The document's edits of an object's attributes: an entity's file, face
// textures and the material table, the name and the display flags.

#include <strings.h>

#include <cstring>
#include <string>

#include "level/blocks/face_surface.h"
#include "level/editing/level_tree_state.h"
#include "level/entities/entity_object.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/material_entry.h"

namespace {

// The display flags the Objects-tree render-style commands toggle.
constexpr uint32_t kToggleableFlags = 0x370007;
// When any of these bits is being turned on, ToggleObjectFlags puts the whole group in the mask.
constexpr uint32_t kStyleGroupFlags = kObjStyleMask | kObjDrawAsBox;
// If the object has any of these after a toggle and the selection lies in its subtree, the
// selection is cleared.
constexpr uint32_t kDeselectingFlags = kObjHidden | kObjHighlight | kObjLocked;

// The file part of a path (after the last '/' or '\').
const char* FilePart(const char* path) {
    // Returns the path itself when it has no separator; a/b\c.mdl gives c.mdl.
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

bool NamesAFile(const char* name) {
    // Null, empty and "ndef" in any case name no file, so nothing is released or loaded for them.
    return name && *name && strcasecmp(name, "ndef") != 0;
}

// The texture name the object's faces share; null for none, an empty name
// or mixed textures.
const char* CommonTextureName(CLevelObj& object) {
    // The returned name points into a surface, so callers copy it before the material table
    // changes.
    const CSurface* surface = object.GetFaceSurface(-1);
    if (!surface || !surface->textureName[0]) return nullptr;
    if (strcmp(surface->textureName, kMixedTexturesMarker) == 0) return nullptr;
    return surface->textureName;
}

}  // namespace

int CLevelDocument::SetEntityFile(CLevelObj* object, const char* fileName, bool copyFile) {
    auto* entity = dynamic_cast<CEntityObj*>(object);
    if (!entity || !fileName) return 0;
    // Copied into a string before SetFileName runs, so the comparison reads the name as it was;
    // null reads as empty.
    const std::string oldName = entity->GetFileName() ? entity->GetFileName() : "";
    entity->SetFileName(FilePart(fileName));
    const std::string newName = entity->GetFileName() ? entity->GetFileName() : "";
    // Only the file part is stored, so setting models/A.mdl over a.mdl matches case-insensitively
    // and returns 1 with no reload or redraw.
    if (strcasecmp(oldName.c_str(), newName.c_str()) == 0) return 1;
    if (NamesAFile(oldName.c_str())) ReleaseResourceByName(oldName.c_str());
    if (NamesAFile(newName.c_str())) {
        // copyFile copies from the full path given, while the resource is added under the file
        // part.
        if (copyFile) CopyResourceFile(fileName);
        if (CResourceEntry* entry = AddResource(newName.c_str())) LoadResource(entry, 0);
    }
    ApplyObjectColors(entity);
    entity->Update(entity->GetParentMatrix(), 0);
    if (CGroupObj* parent = ParentGroup(entity)) {
        parent->UpdateBounds();
        parent->changed = 1;
    }
    RedrawAllViews();
    SetModifiedFlag(1);
    return 1;
}

int CLevelDocument::ApplyTextureToObject(CLevelObj* object, const CMaterialEntry* entry) {
    if (!object || !entry) return 0;
    // If the texture cannot be set, nothing else is applied and 0 is returned. Shading and mapping
    // then follow with the same index, -1.
    if (!object->SetFaceTexture(entry->key, -1)) return 0;
    const CTextureApply& a = entry->apply;
    object->SetFaceShading(a.ambient, a.albedo, a.flags, -1);
    // The entry keeps offsets as floats, and they are truncated here, so 12.7 becomes 12.
    object->SetFaceMapping(int(a.xOffset), int(a.yOffset), a.xScale, a.yScale, a.angle, -1);
    if (object == gLevelState.currentObject) Reselect(object);
    return 1;
}

namespace {

// The material entry of the texture, made with the texture's defaults when
// the table has none.
CMaterialEntry* MaterialFor(CLevelDocument& doc, const char* textureName) {
    // An existing entry is returned as found. Otherwise a new one, keyed by the name and filled by
    // Init, goes into the table, and the table's entry is returned.
    if (CMaterialEntry* found = doc.FindMaterial(textureName)) return found;
    CMaterialEntry entry;
    CopyNameField(entry.key, textureName, sizeof entry.key);
    entry.apply.Init(textureName);
    return doc.SetMaterial(entry);
}

}  // namespace

int CLevelDocument::SetMaterialMapping(CLevelObj* object, int xOffset, int yOffset, float xScale,
                                       float yScale, float angle) {
    if (!object) return 0;
    // Zero scales become 1 before they reach both the entry and the faces.
    if (xScale == 0.0f) xScale = 1.0f;
    if (yScale == 0.0f) yScale = 1.0f;
    const char* name = CommonTextureName(*object);
    if (!name) return 0;
    const std::string texture = name;
    CMaterialEntry* entry = MaterialFor(*this, texture.c_str());
    CTextureApply& a = entry->apply;
    a.xOffset = float(xOffset);
    a.yOffset = float(yOffset);
    a.xScale = xScale;
    a.yScale = yScale;
    a.angle = angle;
    int flags = 0;
    // The entry also takes the faces' current shading, so it records the texture's whole look.
    object->GetFaceShading(a.ambient, a.albedo, flags, -1);
    a.flags = flags;
    object->SetFaceMapping(xOffset, yOffset, xScale, yScale, angle, -1);
    Redraw3DViews();
    return 1;
}

int CLevelDocument::SetMaterialFlags(CLevelObj* object, float ambient, float albedo, int flags, int mask) {
    if (!object) return 0;
    const char* name = CommonTextureName(*object);
    if (!name) return 0;
    const std::string texture = name;
    CMaterialEntry* entry = MaterialFor(*this, texture.c_str());
    CTextureApply& a = entry->apply;
    int xOffset = 0, yOffset = 0;
    // The entry first takes the faces' current mapping and shading. The mask then picks what the
    // arguments replace: 1 for ambient, 2 for albedo, 4 for flags. Mask 5 sets ambient and flags
    // and keeps the faces' albedo.
    object->GetFaceMapping(xOffset, yOffset, a.xScale, a.yScale, a.angle, -1);
    a.xOffset = float(xOffset);
    a.yOffset = float(yOffset);
    int faceFlags = 0;
    object->GetFaceShading(a.ambient, a.albedo, faceFlags, -1);
    a.flags = faceFlags;
    if (mask & 1) a.ambient = ambient;
    if (mask & 2) a.albedo = albedo;
    if (mask & 4) a.flags = flags;
    object->SetFaceShading(a.ambient, a.albedo, a.flags, -1);
    Redraw3DViews();
    return 1;
}

int CLevelDocument::RenameObject(CLevelObj* object, const char* text) {
    if (!object) return 0;
    object->SetName(text);
    // A null text is passed on to SetName and shown as an empty tree label.
    SetTreeItemText(object->treeItem, text ? text : "");
    SetModifiedFlag(1);
    return 1;
}

int CLevelDocument::ToggleObjectFlags(CLevelObj* object, uint32_t value) {
    if (!object) return 0;
    // Bits outside kToggleableFlags are ignored; a value with no toggleable bits returns 1 without
    // touching the object.
    const uint32_t toggled = value & kToggleableFlags;
    if (!toggled) return 1;
    const uint32_t setNow = object->flags & toggled;
    const uint32_t turnOn = toggled & ~setNow;
    // turnOn holds the requested bits that are now off, and setNow those that are now on. The mask
    // names what SetFlags may change, and it widens to the whole style group when a style bit is
    // being turned on.
    const uint32_t mask = (turnOn & kStyleGroupFlags) ? (setNow | kStyleGroupFlags) : setNow;
    object->SetFlags(turnOn, mask);
    UpdateObjectTreeMarks(object);
    // IsInSubtree checks whether the selection is this object or lies below it.
    if ((object->flags & kDeselectingFlags) && IsInSubtree(gLevelState.currentObject, object))
        ClearSelection();
    return 1;
}

int CLevelDocument::ClearObjectFlags(CLevelObj* object) {
    if (!object) return 0;
    // Passes the value 0 with the full toggleable mask.
    object->SetFlags(0, kToggleableFlags);
    UpdateObjectTreeMarks(object);
    return 1;
}
