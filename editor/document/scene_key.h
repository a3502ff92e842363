#pragma once
// What the picture of a view's level, the selection aside, is drawn from as
// far as the view knows it: its style and size, its camera, the draw-state
// words, the scope, the root's children, which objects are drawn over the
// rest, and the groups above those inside groups (their boxes decide what
// of them is drawn). The renderer compares the rest itself (surface, grid,
// colours, textures). While a drag runs, the picture of what it does not
// move is kept and reused as long as this stays the same.

#include <cstdint>
#include <vector>

#include "level/math/matrix.h"
#include "level/math/vec.h"

class CLevelObj;
class CZIVView;

// An object as a key holds it: its address may be taken by a new object
// once it is gone, its serial id never.
struct KeyObject {
    const CLevelObj* object = nullptr;
    int32_t serial = 0;
    bool operator==(const KeyObject&) const = default;
};

struct ViewCamera {
    CVec3 eye, target, up;
    float zoom = 0.0f;
    int32_t scrollX = 0, scrollY = 0;
    bool operator==(const ViewCamera&) const = default;
};

struct GroupPlace {
    KeyObject group;
    CVec3 boxMin, boxMax;
    CMat4 world;
    uint32_t flags = 0;
    uint8_t colorIndex = 0;
    bool operator==(const GroupPlace&) const = default;
};

struct SceneKey {
    uint32_t renderFlags = 0;
    int32_t width = 0, height = 0;
    ViewCamera camera;
    uint32_t displayFlags = 0;
    uint8_t overrideColor = 0;
    const uint8_t* overrideFill = nullptr;
    KeyObject root;
    CVec3 rootBoxMin, rootBoxMax;  // without a selection the root is drawn as a whole
    KeyObject currentGroup;
    std::vector<KeyObject> rootChildren;
    std::vector<KeyObject> highlighted;
    std::vector<GroupPlace> groups;
    bool operator==(const SceneKey&) const = default;
};

// The view's camera as it stands.
ViewCamera CameraOf(const CZIVView& view);
// The key of the view's next frame with these objects drawn over the rest.
SceneKey MakeSceneKey(const CZIVView& view, const std::vector<CLevelObj*>& highlighted);

// The picture a view keeps while a drag runs: the key it was drawn for, and
// the objects inside groups that its drawing met (drawn aside, see
// DrawAside) with the renderer's visibility answers while they were.
struct KeptViewScene {
    bool valid = false;
    SceneKey key;
    std::vector<CLevelObj*> asideMet;
    std::vector<uint8_t> asideSight;
    // The camera of the view's last frame: a camera that moves from frame
    // to frame makes keeping a picture useless.
    ViewCamera lastCamera;
};
