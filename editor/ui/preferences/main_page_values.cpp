/*
 * Converts between the Main page's six slider positions and the section-3 editor values they set,
 * formats each slider's caption, and pulls stored values back into the range the sliders can show.
 * kRanges is indexed by MainSlider, so its order must follow the enum: snap, hollow wall, grid
 * low, grid high, rotate snap, walk speed.
 */
#include "editor/ui/preferences/main_page_values.h"

#include <cstdio>

#include "level/services/settings_records.h"

namespace {

constexpr MainSliderRange kRanges[kMainSliderCount] = {
    {0, 7}, {0, 6}, {0, 6}, {2, 10}, {2, 180}, {5, 50},
};

// The smallest n with base x 2^n >= value, counting while base x 2^n is
// below the limit.
int PowerPosition(int32_t value, int32_t base, int32_t limit) {
    // Example: value 16 with base 1 passes 1, 2, 4 and 8, which are below 16, so n = 4. Value 20
    // rounds up to n = 5 (32). Value 300 with base 4 and limit 256 stops at n = 6, where 4 << 6
    // reaches the limit.
    int n = 0;
    while ((base << n) < value && (base << n) < limit) ++n;
    return n;
}

std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

MainSliderRange SliderRange(MainSlider slider) {
    return kRanges[slider];
}

MainSliderPositions PositionsFromValues(const CEditorPrefs& prefs) {
    MainSliderPositions p{};
    p[kSliderSnap] = PowerPosition(prefs.snapSize, 1, 128);
    p[kSliderHollowWall] = PowerPosition(prefs.hollowWall, 1, 64);
    p[kSliderGridLo] = PowerPosition(prefs.gridLo, 4, 256);
    p[kSliderGridHi] = prefs.gridHi;
    // Half-degree steps: 7.5 degrees gives position 15, and the range 2..180 covers 1..90 degrees.
    p[kSliderRotateSnap] = static_cast<int>(prefs.rotateSnap * 2.0f);
    p[kSliderWalkSpeed] = prefs.walkSpeed;
    return p;
}

void ValuesFromPositions(const MainSliderPositions& p, CEditorPrefs& prefs) {
    prefs.snapSize = 1 << p[kSliderSnap];
    prefs.hollowWall = 1 << p[kSliderHollowWall];
    prefs.gridLo = 4 << p[kSliderGridLo];
    prefs.gridSize = static_cast<float>(prefs.gridLo);
    prefs.gridHi = p[kSliderGridHi];
    prefs.rotateSnap = static_cast<float>(p[kSliderRotateSnap]) * 0.5f;
    prefs.walkSpeed = p[kSliderWalkSpeed];
}

std::string SliderText(MainSlider slider, const CEditorPrefs& prefs) {
    switch (slider) {
        case kSliderSnap:
            return Format("Snap = %d", prefs.snapSize);
        case kSliderHollowWall:
            return Format("Hollow wall = %d", prefs.hollowWall);
        case kSliderGridLo:
            return Format("Grid Lo = %d", prefs.gridLo);
        case kSliderGridHi:
            return Format("Grid Hi = %d", prefs.gridHi);
        case kSliderRotateSnap: {
            const int whole = static_cast<int>(prefs.rotateSnap);
            // Positions give only .0 or .5 values, so tenths comes out 0 or 5 for them; 7.5 splits
            // into whole 7 and tenths 5.
            const int tenths = static_cast<int>((prefs.rotateSnap - static_cast<float>(whole)) * 10.0f);
            char text[64];
            std::snprintf(text, sizeof text, "Rotate Snap = %d.%d", whole, tenths);
            return text;
        }
        case kSliderWalkSpeed:
            return Format("Walk Speed = %d", prefs.walkSpeed);
        default:
            return {};
    }
}

void ClampMainPageValues(CEditorPrefs& prefs) {
    if (prefs.snapSize <= 0) prefs.snapSize = 1;
    if (prefs.snapSize > 128) prefs.snapSize = 128;
    // The grid size is reset only when grid low is out of range; a grid low in range leaves the
    // stored grid size as it is.
    if (prefs.gridLo < 4 || prefs.gridLo > 256) {
        prefs.gridLo = 16;
        prefs.gridSize = 16.0f;
    }
    // The test is a negated range check, so a NaN also falls back to the default.
    if (!(prefs.rotateSnap >= 1.0f && prefs.rotateSnap <= 90.0f)) prefs.rotateSnap = 15.0f;
    if (prefs.hollowWall < 1 || prefs.hollowWall > 64) prefs.hollowWall = 16;
    if (!(prefs.reserved56 >= 0.1f && prefs.reserved56 <= 1.5f)) prefs.reserved56 = 0.92f;
    if (prefs.walkSpeed < 5 || prefs.walkSpeed > 50) prefs.walkSpeed = 20;
}
