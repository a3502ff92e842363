#pragma once
// The saved state of one editing view, and the named sets of four of them
// that the user stores. Views keep their camera in these records while they
// are closed; the side file stores them with the level.

#include <cstdint>

#include "level/math/vec.h"

// View kinds as bit values.
inline constexpr int32_t kViewTop = 1;
inline constexpr int32_t kViewSide = 2;
inline constexpr int32_t kViewFront = 4;  // captioned "Back (XZ)"
inline constexpr int32_t kView3D = 8;

struct ViewState {
    int32_t viewId = 0;  // number among the views of its kind (1-based); 0 = free
    int32_t viewKind = 0;
    CVec3 eye;
    CVec3 target;
    CVec3 up;
    float zoom = 0.0f;     // 2-D scale factor
    float scrollX = 0.0f;  // 2-D view centre (scrollY is the negated world coordinate)
    float scrollY = 0.0f;
    int32_t reserved1[2] = {0, 0};
    float viewDepth = 0.0f;  // the renderer's view depth when saved, 0 = none
    int32_t reserved2 = 0;
};

// A stored camera setting: slot 0 the top view, 1 front, 2 side, 3 the 3-D
// view (viewId holds the slot index there).
struct SavedViewSetting {
    char name[32] = {};  // at most 31 characters
    int32_t valid = 1;
    int32_t id = -1;  // key of its tree item
    ViewState states[4];
};
