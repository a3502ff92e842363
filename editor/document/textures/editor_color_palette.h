#pragma once
// The editor colours as the renderers see them: each row of the editor
// colour table (gSettings.colors) has a reserved entry of the view palette,
// assigned when the palette is built. After the user changed colours they
// are written into those entries and the palette is handed to every view's
// renderer again.

// Each row's colour into the working palette entry reserved for it. Rows
// without a reserved entry (the palette not built yet) are left out.
void StoreEditorColorsInPalette();

// The view palette to the renderer of every registered view.
void SetViewRenderersPalette();

// A colour change made visible: the two above, then the document's views
// redrawn.
void ShowEditorColorChange();
