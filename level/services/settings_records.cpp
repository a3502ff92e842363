/*
 * Resets and copies the live settings sections held in gSettings, keeping the renderer capability
 * words that the plug-in loader owns. It also hands out section 4's view layout slots and keeps
 * its saved view states keyed by view kind and id.
 */
#include "level/services/settings_records.h"

SettingsRecords gSettings;

void CEditorPrefs::SetDefaults() {
    // The words are saved before the reset because the default constructor zeroes them.
    const int32_t caps2D = renderCaps2D;
    const int32_t caps3D = renderCaps3D;
    *this = CEditorPrefs();
    renderCaps2D = caps2D;
    renderCaps3D = caps3D;
}

void CEditorPrefs::Assign(const CEditorPrefs& other) {
    if (&other == this) return;
    // These are read from the live store, not from this object, so assigning into a copy still
    // takes the current capabilities.
    const int32_t caps2D = gSettings.editor.renderCaps2D;
    const int32_t caps3D = gSettings.editor.renderCaps3D;
    *this = other;
    renderCaps2D = caps2D;
    renderCaps3D = caps3D;
}

void CGeneralPrefs::SetDefaults() {
    *this = CGeneralPrefs();
    // For example, renderCaps3D 0x2000 gives 0, and 0 gives 1.
    no3DViewEditing = (gSettings.editor.renderCaps3D & 0x2000) ? 0 : 1;
}

void CGeneralPrefs::Assign(const CGeneralPrefs& other) {
    *this = other;
}

void CViewStatePrefs::SetDefaults() {
    slotCount = 4;
    slots = DefaultSlots();
}

void CViewStatePrefs::ClearViewStates() {
    viewStates.fill(ViewState());
}

int CViewStatePrefs::FindSlot(int32_t kind) {
    // Fixed slots 0 to 3 are returned as they are, keeping their stored rectangle.
    for (int i = 0; i < 4; ++i)
        if (slots[i].kind == kind && !viewTable[i].view) return i;
    for (int i = 4; i < kSlotCount; ++i) {
        if (viewTable[i].view) continue;
        slots[i] = LayoutSlot();
        viewTable[i].frame = nullptr;
        viewTable[i].view = nullptr;
        return i;
    }
    return -1;
}

ViewState* CViewStatePrefs::FindViewState(int32_t viewKind, int32_t viewId) {
    if (viewId <= 0) return nullptr;
    for (ViewState& state : viewStates)
        if (state.viewId == viewId && state.viewKind == viewKind) return &state;
    return nullptr;
}

void CViewStatePrefs::StoreViewState(int32_t viewKind, int32_t viewId, const ViewState& state) {
    if (viewId <= 0) return;
    ViewState* record = FindViewState(viewKind, viewId);
    if (!record) {
        // The loop does not break, so the last record with id 0 is the one taken.
        for (ViewState& free : viewStates) {
            if (free.viewId != 0) continue;
            free = ViewState();
            record = &free;
        }
    }
    if (!record) return;
    *record = state;
    // Id and kind are set after the copy, so the record is keyed as asked even when state carries
    // other values.
    record->viewId = viewId;
    record->viewKind = viewKind;
}

void CColorPrefs::SetDefaults() {
    rows = DefaultRows();
}

EditorColor* CColorPrefs::FindByNameId(int32_t nameId) {
    for (EditorColor& row : rows)
        if (row.nameId == nameId) return &row;
    return nullptr;
}

void CSessionPrefs::SetDefaults() {
    *this = CSessionPrefs();
}
