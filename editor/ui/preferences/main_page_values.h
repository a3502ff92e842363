#pragma once
// The Main page's six sliders and the section-3 values they set: each
// value is a power of two, a multiple or a plain number of the slider's
// position, and the page clamps the values it edits before it shows them.

#include <array>
#include <string>

struct CEditorPrefs;

enum MainSlider : int {
    kSliderSnap = 0,
    kSliderHollowWall,
    kSliderGridLo,
    kSliderGridHi,
    kSliderRotateSnap,
    kSliderWalkSpeed,
    kMainSliderCount
};

struct MainSliderRange {
    int minimum;
    int maximum;
};

using MainSliderPositions = std::array<int, kMainSliderCount>;

MainSliderRange SliderRange(MainSlider slider);

// The position that shows the value (the values are clamped first).
MainSliderPositions PositionsFromValues(const CEditorPrefs& prefs);
// The values of the positions: snap 2^p, hollow wall 2^p, grid low 4 x 2^p
// (the grid size with it), grid high p, rotate snap p / 2 degrees, walk
// speed p.
void ValuesFromPositions(const MainSliderPositions& positions, CEditorPrefs& prefs);
// "Snap = 16", "Rotate Snap = 7.5", ...
std::string SliderText(MainSlider slider, const CEditorPrefs& prefs);

// Values the page cannot show put back in range: snap 1..128, grid low
// 4..256 (else 16 with the grid size), rotate snap 1..90 degrees (else 15),
// hollow wall 1..64 (else 16), walk speed 5..50 (else 20).
void ClampMainPageValues(CEditorPrefs& prefs);
