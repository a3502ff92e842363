#include "editor/document/textures/editor_color_palette.h"

#include "editor/document/textures/view_palette.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_view.h"
#include "level/services/editor_services.h"
#include "level/services/settings_records.h"

void StoreEditorColorsInPalette() {
    CViewPalette& palette = TheViewPalette();
    for (const EditorColor& row : gSettings.colors.rows) {
        const int entry = row.paletteIndex;
        // Index 0 is what a row holds before the palette was ever built; the
        // level's own entries must not take an editor colour.
        if (entry < RenderPalette::kReservedFirst || entry >= RenderPalette::kReservedEnd) continue;
        palette.workingPalette[entry * 3] = static_cast<uint8_t>(row.rgb & 0xFF);
        palette.workingPalette[entry * 3 + 1] = static_cast<uint8_t>((row.rgb >> 8) & 0xFF);
        palette.workingPalette[entry * 3 + 2] = static_cast<uint8_t>((row.rgb >> 16) & 0xFF);
    }
}

void SetViewRenderersPalette() {
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        if (!view->renderer) continue;
        try {
            view->renderer->SetPalette(&TheViewPalette());
        } catch (...) {
            // A plug-in that fails here fails again in its next frame, where
            // the view deals with it.
        }
    }
}

void ShowEditorColorChange() {
    StoreEditorColorsInPalette();
    SetViewRenderersPalette();
    RedrawDocumentViews();
}
