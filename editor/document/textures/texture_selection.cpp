/*
 * Keeps the editor's texture selection in one global and lays a texture on level objects. The
 * setters change the selection and, through optional UI hooks, show the texture in the Texture
 * cell; ForgetTexture clears every pointer to a given texture, including the level model's copy.
 * ApplyTexture builds a material record from the texture and the document's material table,
 * applies it to the current object or to the multiple selection, and keeps an undo step only when
 * something changed.
 */
#include "editor/document/textures/texture_selection.h"

#include "editor/document/textures/texture.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/ziv_doc.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"
#include "level/objects/level_object.h"
#include "level/objects/object_types.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"
#include "level/services/material_entry.h"

// The single instance the header declares; every function below reads or writes it.
TextureSelection gTextureSelection;

namespace {

// The hook is optional; when it is unset the cell is simply not updated.
void ShowInCell(const CTexture* texture) {
    if (TextureUiHooks.showTextureCell) TextureUiHooks.showTextureCell(texture);
}

// Groups and the root get no undo record in ApplyTexture.
bool IsGroup(const CLevelObj& object) {
    return IsObjFamily(object.type, OBJ_GROUP) || IsObjFamily(object.type, OBJ_ROOT);
}

}  // namespace

void SelectTexture(CTexture* texture) {
    gTextureSelection.current = texture;
    ShowInCell(texture);
    // Picking a texture drops the right-clicked set, so menu commands on the clicked set no longer
    // see the old click.
    gTextureSelection.clickedSet = nullptr;
}

void ShowHoverTexture(CTexture* texture) {
    gTextureSelection.hover = texture;
    ShowInCell(texture);
}

void ShowCurrentTextureName() {
    ShowInCell(gTextureSelection.current);
}

void ClearTextureSelection() {
    gTextureSelection.current = nullptr;
    gTextureSelection.hover = nullptr;
    gTextureSelection.clickedSet = nullptr;
}

void ClearClickedSet() {
    gTextureSelection.clickedSet = nullptr;
}

// A null texture makes each condition below true, so the object, current and hover pointers are
// all cleared.
void ForgetTexture(const CTexture* texture) {
    TextureSelection& s = gTextureSelection;
    if (!texture || s.objectTexture == texture) {
        s.objectTexture = nullptr;
        // The level model keeps the same texture for the selection.
        gSelection.currentTexture = nullptr;
    }
    if (!texture || s.current == texture) s.current = nullptr;
    if (!texture || s.hover == texture) s.hover = nullptr;
    // The Texture cell may still show it as the hover texture of a right
    // click that led to its removal.
    if (TextureUiHooks.forgetCellTexture) TextureUiHooks.forgetCellTexture(texture);
}

int CZIVDoc::HasPreviewCell() const {
    return 1;
}

void CZIVDoc::ShowPreviewTexture(const ITextureEntry* texture) {
    // The document's texture lookup hands out its own textures.
    gTextureSelection.objectTexture = const_cast<CTexture*>(dynamic_cast<const CTexture*>(texture));
    if (TextureUiHooks.refreshObjectCell) TextureUiHooks.refreshObjectCell();
}

CMaterialEntry BuildMaterialRecord(const CTexture& texture) {
    CMaterialEntry record;
    // The key comes from the texture's name before the lookup, so copying a table entry's apply
    // values cannot change it.
    CopyNameField(record.key, texture.GetName(), sizeof record.key);
    // These defaults stay when there is no document or the table has no entry for the name.
    record.apply.Init(texture.GetName());
    CZIVDoc* doc = ZivDocument();
    if (const CMaterialEntry* entry = doc ? doc->FindMaterial(texture.GetName()) : nullptr)
        record.apply = entry->apply;
    // Written after the copy so the applied name is always the texture's own, even when the table
    // entry carries another.
    CopyNameField(record.apply.name, texture.GetName(), sizeof record.apply.name);
    return record;
}

void ApplyTexture(CTexture* texture) {
    // Selected first, so the current texture changes even when nothing is applied.
    SelectTexture(texture);
    CZIVDoc* doc = ZivDocument();
    if (!doc || !texture) return;
    const CMaterialEntry record = BuildMaterialRecord(*texture);
    if (CLevelObj* object = gLevelState.currentObject) {
        // The third argument is 1, as the loop below passes only for its first recorded member.
        const bool recorded = !IsGroup(*object) && RecordUndo(object, nullptr, 1, kEditFaceTextures);
        if (!doc->ApplyTextureToObject(object, &record)) {
            // Nothing changed: the step must not be left for the next edit.
            if (recorded) DiscardUndoStep();
            return;
        }
        if (recorded) CommitUndoStep();
    } else if (gLevelState.multipleSelection && !gSelection.members.empty()) {
        int count = 0;
        // The loop walks a copy, so changes to gSelection.members during the applies do not
        // disturb it.
        const std::vector<CLevelObj*> members = gSelection.members;
        for (CLevelObj* member : members) {
            const bool recorded =
                !IsGroup(*member) && RecordUndo(member, nullptr, count == 0, kEditFaceTextures);
            if (recorded) ++count;
            if (!doc->ApplyTextureToObject(member, &record) && recorded) {
                // A member that changed nothing loses its record; count goes back, so if A is
                // dropped, B passes 1 again.
                DropNewestUndoAction();
                --count;
            }
        }
        // Committed when at least one recorded member changed; otherwise discarded so the empty
        // step does not linger.
        if (count > 0)
            CommitUndoStep();
        else
            DiscardUndoStep();
    } else {
        // No current object and no multiple selection: nothing applied, the document stays
        // unmodified.
        return;
    }
    doc->SetModifiedFlag(1);
    RedrawAllViews();
}
