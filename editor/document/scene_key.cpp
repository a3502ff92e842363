/*
 * Gathers into one comparable value everything from a view and the shared level state that decides
 * its picture, so a kept picture can be reused while the key compares equal. Objects enter with
 * their serial, so a new object at a freed address gives a different key.
 */
#include "editor/document/scene_key.h"

#include "editor/document/ziv_view.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"

namespace {

KeyObject KeyOf(const CLevelObj* object) {
    // A null object keys as null with serial 0.
    return KeyObject{object, object ? object->serial : 0};
}

}  // namespace

ViewCamera CameraOf(const CZIVView& view) {
    return ViewCamera{view.eye, view.target, view.up, view.zoom, view.scrollX, view.scrollY};
}

SceneKey MakeSceneKey(const CZIVView& view, const std::vector<CLevelObj*>& highlighted) {
    const LevelModelState& st = gLevelState;
    SceneKey key;
    key.renderFlags = view.renderFlags;
    key.width = view.clientWidth;
    key.height = view.clientHeight;
    key.camera = CameraOf(view);
    key.displayFlags = st.displayFlags;
    key.overrideColor = st.overrideColor;
    key.overrideFill = st.overrideFill;
    key.root = KeyOf(st.root);
    // The root's box enters only when nothing is highlighted; with highlighted objects it stays
    // default and does not affect equality.
    if (st.root && highlighted.empty()) {
        key.rootBoxMin = st.root->boxMin;
        key.rootBoxMax = st.root->boxMax;
    }
    key.currentGroup = KeyOf(st.currentGroup);
    if (st.root) {
        key.rootChildren.reserve(st.root->children.size());
        for (const CLevelObj* child : st.root->children) key.rootChildren.push_back(KeyOf(child));
    }
    key.highlighted.reserve(highlighted.size());
    for (const CLevelObj* object : highlighted) {
        key.highlighted.push_back(KeyOf(object));
        // The groups above one inside a group: their boxes take in the
        // object and decide whether the rest of them is drawn.
        for (const CBody* up = object->parent; up && up != st.root; up = up->parent) {
            const auto* group = static_cast<const CLevelObj*>(up);
            key.groups.push_back(GroupPlace{KeyOf(group), group->boxMin, group->boxMax, group->worldMatrix,
                                            group->flags, group->colorIndex});
        }
    }
    return key;
}
