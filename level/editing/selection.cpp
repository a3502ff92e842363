/*
 * Keeps the single current object, the multiple selection, the properties object and the preview
 * texture of one document in step with the Objects tree, the properties window, the status bar and
 * the views. Members and savedColors are parallel lists. Adding an object saves its colour index
 * at the same position and may recolour it, and every removal or clear writes the saved index
 * back. Select goes through SelectNoRedraw, which clears the old selection first. ToggleSelect and
 * SelectObjects build multiple selections through AddToMultiSelection, which toggles membership
 * and keeps one parent per selection.
 */
#include "level/editing/selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "level/blocks/face_surface.h"
#include "level/editing/level_tree_state.h"
#include "level/objects/edit_handles.h"
#include "level/services/editor_services.h"
#include "level/services/level_document.h"
#include "level/services/level_state.h"
#include "level/services/model_callbacks.h"
#include "level/services/settings_records.h"

SelectionState gSelection;

void ForgetSelectionLists() {
    // Saved colours are dropped without being written back.
    gSelection.members.clear();
    gSelection.savedColors.clear();
    gSelection.propertiesObject = nullptr;
    gSelection.currentTexture = nullptr;
}

int SelectObjectFace(CLevelObj* object, int face) {
    if (!object) return 0;
    if (object->SelectFace(face)) {
        // The preview is refreshed only when the face belongs to the current object. The return is
        // 1 for any object, whether the face changed or not.
        if (object == gLevelState.currentObject) RefreshSelectedTexture();
        RedrawDocumentViews();
    }
    return 1;
}

int EditorColorIndex(int record) {
    if (record < 0 || record >= kEditorColorCount) return -1;
    return gSettings.colors.rows[size_t(record)].paletteIndex;
}

namespace {

int MemberIndex(const CLevelObj* object) {
    const auto& m = gSelection.members;
    const auto at = std::find(m.begin(), m.end(), object);
    return at == m.end() ? -1 : int(at - m.begin());
}

// The texture of the object's selected face or the one its faces share, or
// null (none, mixed or unknown).
const ITextureEntry* CommonFaceTexture(CLevelObj* object) {
    const CSurface* surface = object->GetFaceSurface(-1);
    if (!surface || !surface->textureName[0]) return nullptr;
    // The marker means the faces disagree, so no texture is shown.
    if (strcmp(surface->textureName, kMixedTexturesMarker) == 0) return nullptr;
    return FindTexture(surface->textureName);
}

}  // namespace

void RefreshSelectedTexture() {
    CLevelObj* object = gLevelState.currentObject;
    gSelection.currentTexture = object ? CommonFaceTexture(object) : nullptr;
    // The preview cell is updated only when the document has one; the stored texture changes
    // regardless.
    if (theDocument && theDocument->HasPreviewCell())
        theDocument->ShowPreviewTexture(gSelection.currentTexture);
}

void CLevelDocument::InitSelection() {
    gSelection.propertiesObject = nullptr;
    // The window is given the field's address, and the multiple selection starts empty with the
    // object-mode filter at -1.
    CreatePropertiesWindow(&gSelection.propertiesObject);
    gSelection.members.clear();
    gSelection.savedColors.clear();
    gLevelState.objectModeFilter = -1;
}

void CLevelDocument::ReleaseSelection() {
    // The lists are emptied before ClearSelection, so it finds no members to unbold or recolour.
    gSelection.members.clear();
    gSelection.savedColors.clear();
    ClearSelection();
    SetPropertiesObject(nullptr);
    gLevelState.objectModeFilter = -1;
}

int CLevelDocument::ShowPropertiesWindow(int force) {
    if (!force && !IsPropertiesWindowVisible()) return 0;
    ShowPropertyPages();
    return 1;
}

void CLevelDocument::RefreshPropertiesWindow() {
    RefreshPropertyPage();
}

void CLevelDocument::SetPropertiesObject(CLevelObj* object) {
    CLevelObj* old = gSelection.propertiesObject;
    // The old object's tree item is unselected and its face selection is reset with -1 before the
    // new object is shown.
    if (object == old) return;
    if (old) {
        SelectTreeItem(old->treeItem, 0);
        old->SelectFace(-1);
        gSelection.propertiesObject = nullptr;
        ShowPropertiesWindow(0);
    }
    if (object) {
        gSelection.propertiesObject = object;
        SelectTreeItem(object->treeItem, 1);
        ShowPropertiesWindow(0);
    }
}

int CLevelDocument::ClearSelection() {
    // Without a tree state, nothing is cleared and 0 is returned.
    if (!treeState) return 0;
    DestroyEditHandles();
    // Members lose their bold tree item and get their saved colours back. The properties window is
    // refreshed, when visible, if no object is shown in it.
    if (gLevelState.multipleSelection) {
        for (CLevelObj* member : gSelection.members) SetTreeItemBold(member->treeItem, 0, 0);
        ClearMultiSelection();
        gLevelState.multipleSelection = 0;
        if (!gSelection.propertiesObject) ShowPropertiesWindow(0);
    }
    CLevelObj* previous = gLevelState.currentObject;
    LeaveCurrentObject();
    if (previous) {
        SetTreeItemBold(previous->treeItem, 0, 0);
        // Otherwise a later SetPropertiesObject of the same object would return at once.
        if (previous == gSelection.propertiesObject) gSelection.propertiesObject = nullptr;
    }
    RefreshSelectedTexture();
    SetStatusPaneText(kSelectionStatusPane, "");
    UpdateAllCommands();
    return 1;
}

CLevelObj* CLevelDocument::SelectNoRedraw(CLevelObj* object) {
    if (object != gLevelState.currentObject) {
        ClearSelection();
        CLevelObj* selected = SetCurrentObject(object);
        // SetCurrentObject may return another object or none. Handles and bold go only to the
        // requested object, while the properties show whatever became current.
        if (selected && selected == object) {
            object->CreateEditHandles();
            SetTreeItemBold(object->treeItem, 1, 1);
        }
        SetPropertiesObject(selected);
        RefreshSelectedTexture();
    }
    // A null request with a multiple selection still clears it.
    if (!object && gLevelState.multipleSelection) ClearSelection();
    ShowMultiSelectionStatus(1);
    UpdateAllCommands();
    return gLevelState.currentObject;
}

CLevelObj* CLevelDocument::Select(CLevelObj* object) {
    CLevelObj* selected = SelectNoRedraw(object);
    RedrawDocumentViews();
    return selected;
}

CLevelObj* CLevelDocument::Reselect(CLevelObj* object) {
    if (!object) object = gLevelState.currentObject;
    if (!object) return nullptr;
    ClearSelection();
    CLevelObj* selected = SelectNoRedraw(object);
    RedrawDocumentViews();
    return selected;
}

void CLevelDocument::SelectObjects(const std::vector<CLevelObj*>& objects) {
    if (objects.empty()) {
        gSelection.propertiesObject = nullptr;
        ClearSelection();
        return;
    }
    if (objects.size() == 1) {
        Select(objects[0]);
        return;
    }
    // The array may be the member list itself.
    const std::vector<CLevelObj*> list = objects;
    gSelection.propertiesObject = nullptr;
    ClearSelection();
    ClearMultiSelection();
    bool joined = false;
    for (size_t i = 0; i < list.size(); ++i) {
        CLevelObj* object = list[i];
        // Objects that cannot become current are skipped, and multipleSelection is set only when
        // at least one joined.
        if (!CanBecomeCurrent(object)) continue;
        if (AddToMultiSelection(object, -1)) {
            SetTreeItemBold(object->treeItem, 1, i == 0 ? 1 : 0);
            joined = true;
        }
    }
    if (joined) gLevelState.multipleSelection = 1;
    ShowMultiSelectionStatus(1);
    ShowPropertiesWindow(0);
    UpdateAllCommands();
}

void CLevelDocument::SetSelection(const std::vector<CLevelObj*>* objects) {
    if (!objects) {
        ClearSelection();
        return;
    }
    SelectObjects(*objects);
    RedrawDocumentViews();
}

CLevelObj* CLevelDocument::ToggleSelect(CLevelObj* object) {
    if (!object || !CanBecomeCurrent(object)) return nullptr;
    gSelection.propertiesObject = nullptr;
    CLevelObj* result = object;
    if (gLevelState.multipleSelection) {
        // AddToMultiSelection removes an object already in the list, so the else branch is a
        // removal.
        if (AddToMultiSelection(object, -1)) {
            SetTreeItemBold(object->treeItem, 1, 1);
        } else {
            SetTreeItemBold(object->treeItem, 0, 0);
            result = nullptr;
            // A removal that leaves one member turns that member into the single selection, and
            // the return is null.
            if (gSelection.members.size() == 1) {
                CLevelObj* last = gSelection.members[0];
                ClearMultiSelection();
                Select(last);
                return nullptr;
            }
        }
    } else {
        CLevelObj* current = gLevelState.currentObject;
        if (!current) {
            Select(object);
        } else if (object != current) {
            // Toggling a second object while one is current makes both members of a new multiple
            // selection, the old one first.
            ClearSelection();
            ClearMultiSelection();
            AddToMultiSelection(current, -1);
            AddToMultiSelection(object, -1);
            SetTreeItemBold(current->treeItem, 1, 0);
            SetTreeItemBold(object->treeItem, 1, 1);
            gLevelState.multipleSelection = 1;
        } else {
            // Toggling the current object again changes nothing.
            return object;
        }
    }
    ShowMultiSelectionStatus(1);
    ShowPropertiesWindow(0);
    UpdateAllCommands();
    RedrawDocumentViews();
    return result;
}

int CLevelDocument::AddToMultiSelection(CLevelObj* object, int colorRecord) {
    if (!object) return 0;
    if (MemberIndex(object) >= 0) {
        RemoveFromMultiSelection(object);
        return 0;
    }
    // An object of another parent starts a new multiple selection, and the old members get their
    // colours back first.
    if (!gSelection.members.empty() && object->parent != gSelection.members[0]->parent) ClearMultiSelection();
    gSelection.savedColors.push_back(object->colorIndex);
    // Colour record -1 keeps the object's colour. A record outside the colour table does too,
    // since EditorColorIndex gives -1.
    const int color = colorRecord == -1 ? -1 : EditorColorIndex(colorRecord);
    if (color >= 0) object->colorIndex = uint8_t(color);
    gSelection.members.push_back(object);
    return 1;
}

int CLevelDocument::RemoveFromMultiSelection(CLevelObj* object) {
    const int i = MemberIndex(object);
    if (i < 0) return 0;
    // Removing the only member also ends the multiple selection.
    const bool last = gSelection.members.size() == 1;
    object->colorIndex = gSelection.savedColors[size_t(i)];
    gSelection.members.erase(gSelection.members.begin() + i);
    gSelection.savedColors.erase(gSelection.savedColors.begin() + i);
    if (last) gLevelState.multipleSelection = 0;
    return 1;
}

void CLevelDocument::ClearMultiSelection() {
    for (size_t i = 0; i < gSelection.members.size(); ++i)
        gSelection.members[i]->colorIndex = gSelection.savedColors[i];
    gSelection.members.clear();
    gSelection.savedColors.clear();
}

void CLevelDocument::ShowSelectionStatus(CLevelObj* object, int withPosition) {
    const char* ownName = nullptr;
    const char* typeName = CLevelObj::GetTypeLabel(object, &ownName);
    if (!typeName) return;
    int handle = -1;
    const CEditHandles* handles = gLevelState.editHandles;
    // A point number shows only while handles are shown, belong to this object and have one
    // picked.
    if (gTreeState.handlesShown && handles && handles->object == object && handles->picked >= 0)
        handle = handles->picked;
    // snprintf truncates a longer text to 255 characters.
    char text[256];
    if (handle >= 0) {
        if (ownName)
            snprintf(text, sizeof text, "Selected: %s (%s)\t(point # %d)", typeName, ownName, handle);
        else
            snprintf(text, sizeof text, "Selected: %s\t(point # %d)", typeName, handle);
    } else if (withPosition) {
        CVec3 p;
        object->GetWorldPosition(p);
        if (ownName)
            snprintf(text, sizeof text, "Selected: %s (%s) at pos:\t\t%.6f %.6f %.6f", typeName, ownName,
                     double(p.x), double(p.y), double(p.z));
        else
            snprintf(text, sizeof text, "Selected: %s at pos:\t\t%.6f %.6f %.6f", typeName, double(p.x),
                     double(p.y), double(p.z));
    } else if (ownName) {
        snprintf(text, sizeof text, "Selected: %s (%s)", typeName, ownName);
    } else {
        snprintf(text, sizeof text, "Selected: %s", typeName);
    }
    SetStatusPaneText(kSelectionStatusPane, text);
}

void CLevelDocument::ShowMultiSelectionStatus(int withPosition) {
    // The current object's status takes precedence over the multiple-selection count.
    if (gLevelState.currentObject) {
        ShowSelectionStatus(gLevelState.currentObject, withPosition);
        return;
    }
    if (gLevelState.multipleSelection) {
        char text[64];
        snprintf(text, sizeof text, "Multiple selection (%d objects)", int(gSelection.members.size()));
        SetStatusPaneText(kSelectionStatusPane, text);
    } else {
        SetStatusPaneText(kSelectionStatusPane, " ");
    }
}
