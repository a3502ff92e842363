/*
 * Builds the parameters of the sample level: four rooms, a block budget, a fixed seed, two
 * material entries keyed by standard texture names, and two saved view settings of four views
 * each.
 */
#include "tools/levelgen/sample_level.h"

#include "tools/levelgen/procedural_textures.h"

namespace levelgen {

LevelParams SampleLevelParams() {
    LevelParams params;
    params.rooms = 4;
    // The four rooms' structure and a few crates in their corners.
    params.targetBlocks = 50;
    params.seed = 21;
    // Two materials and two saved view settings, for the side file.
    CMaterialEntry brick;
    // The key and the applied texture share the texture's name; CopyNameField is bounded by each
    // field's size.
    CopyNameField(brick.key, kTexBrick, sizeof brick.key);
    CopyNameField(brick.apply.name, kTexBrick, sizeof brick.apply.name);
    brick.apply.xScale = brick.apply.yScale = 2.0f;
    brick.apply.albedo = 40.0f;
    CMaterialEntry tiles;
    CopyNameField(tiles.key, kTexTiles, sizeof tiles.key);
    CopyNameField(tiles.apply.name, kTexTiles, sizeof tiles.apply.name);
    tiles.apply.angle = 45.0f;
    tiles.apply.xOffset = 8.0f;
    params.materials = {brick, tiles};
    // Each setting holds four states in this order, one per view kind, all sharing the setting's
    // eye, target and zoom.
    const int32_t kinds[4] = {kViewTop, kViewFront, kViewSide, kView3D};
    const struct {
        const char* name;
        CVec3 eye, target;
        float zoom;
    } views[] = {{"Overview", CVec3(0, -640, 480), CVec3(0, 0, 0), 0.5f},
                 {"First room", CVec3(-256, -200, 64), CVec3(-256, 0, 48), 1.5f}};
    for (const auto& v : views) {
        SavedViewSetting setting;
        CopyNameField(setting.name, v.name, sizeof setting.name);
        for (int i = 0; i < 4; ++i) {
            ViewState& state = setting.states[i];
            state.viewKind = kinds[i];
            state.viewId = 1;
            state.eye = v.eye;
            state.target = v.target;
            state.up = CVec3(0, 0, 1);
            state.zoom = v.zoom;
            // The 2D scroll follows the target with y negated: "First room" scrolls to (-256, 0).
            state.scrollX = v.target.x;
            state.scrollY = -v.target.y;
            state.viewDepth = 4096.0f;
        }
        params.savedViews.push_back(setting);
    }
    return params;
}

}  // namespace levelgen
