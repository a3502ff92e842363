#pragma once
// The grid values of section 3 (grid size, every hi-th line, auto size, the
// 2-D and 3-D grid modes) handed to the views' renderers. The Main page
// calls this while its grid sliders move, so the views follow at once.

struct CEditorPrefs;

// Nothing when values is the live section or its five grid values equal the
// live ones. Otherwise every open view with a renderer gets SetGrid: the
// 2-D views with the 2-D mode, the 3-D view only when its mode is not 0; a
// view whose renderer reports a change is asked to redraw (0x8006). Then the
// five values become the live ones.
void ApplyGridValues(const CEditorPrefs& values);
