#pragma once
// The geometry of every object of the level tree by serial id: placement,
// local and world matrices, vertices (a path's nodes) and a block's face
// planes; and the numbers the Object Properties pages show for it (a face's
// texture mapping, a model's, sound's or light's values). The session test
// takes it before a step and compares it after, so that an object the step
// did not address is seen to keep its shape, place and stored values.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "level/blocks/block_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/sound_entity.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"

namespace app_test {

struct ObjectShape {
    std::string name;
    std::vector<float> local;   // placement, local matrix, vertices, planes
    std::vector<float> world;   // world matrix
    std::vector<float> values;  // the other values the pages show
};

// By serial id.
using ObjectShapes = std::unordered_map<int32_t, ObjectShape>;
using SerialSet = std::unordered_set<int32_t>;

inline void ForEachInTree(CLevelObj* object, const std::function<void(CLevelObj*)>& visit) {
    if (!object) return;
    visit(object);
    if (IsGroupOrRoot(object))
        for (CLevelObj* child : static_cast<CGroupObj*>(object)->children) ForEachInTree(child, visit);
}

inline void AppendVec(std::vector<float>& out, const CVec3& v) {
    out.insert(out.end(), {v.x, v.y, v.z});
}

inline void AppendMatrix(std::vector<float>& out, const CMat4& matrix) {
    for (const auto& row : matrix.m) out.insert(out.end(), row, row + 4);
}

inline ObjectShape ShapeOf(const CLevelObj& object) {
    ObjectShape shape;
    shape.name.assign(object.name, strnlen(object.name, sizeof object.name));
    AppendVec(shape.local, object.position);
    AppendVec(shape.local, object.rotation);
    AppendVec(shape.local, object.scale);
    AppendMatrix(shape.local, object.localMatrix);
    for (const RenderVertex& vertex : object.vertices) AppendVec(shape.local, vertex.pos);
    if (const auto* path = dynamic_cast<const CPathEntity*>(&object))
        for (const RenderVertex& node : path->nodes) AppendVec(shape.local, node.pos);
    if (object.type == OBJ_BLOCK) {
        for (const CPlane& plane : static_cast<const CBlockObj&>(object).planes) {
            AppendVec(shape.local, plane.normal);
            shape.local.push_back(plane.d);
        }
    }
    AppendMatrix(shape.world, object.worldMatrix);
    // A texture lock moves the mapping of what a moved group carries: these
    // are checked as the world matrix is.
    if (object.type == OBJ_BLOCK) {
        for (const CSurface& face : static_cast<const CBlockObj&>(object).surfaces)
            shape.values.insert(shape.values.end(), {float(face.xOffset), float(face.yOffset), face.xScale,
                                                     face.yScale, face.rotation, face.ambient, face.albedo});
    }
    if (const auto* model = dynamic_cast<const CModelEntity*>(&object)) {
        shape.values.insert(shape.values.end(), {model->ambient, model->albedo});
        shape.values.insert(shape.values.end(), std::begin(model->skills), std::end(model->skills));
    }
    if (const auto* sound = dynamic_cast<const CSoundEntity*>(&object))
        shape.values.insert(shape.values.end(), {float(sound->volume), float(sound->range)});
    if (const auto* light = dynamic_cast<const CLightEntity*>(&object)) shape.values.push_back(light->range);
    return shape;
}

inline ObjectShapes TakeShapes() {
    ObjectShapes shapes;
    ForEachInTree(gLevelState.root, [&](CLevelObj* o) { shapes.emplace(o->serial, ShapeOf(*o)); });
    return shapes;
}

// The serial ids of the object and of everything below it.
inline void AddSubtree(const CLevelObj* object, SerialSet& ids) {
    ForEachInTree(const_cast<CLevelObj*>(object), [&](CLevelObj* o) { ids.insert(o->serial); });
}

// The first number that differs but for the last bits that a recomputation
// from equal inputs may leave (two NaNs count as equal): its index, the
// size when the lists have different lengths, -1 when they agree.
inline int FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) continue;
        const float scale = std::fmax(1.0f, std::fmax(std::fabs(a[i]), std::fabs(b[i])));
        if (!(std::fabs(a[i] - b[i]) <= 1e-5f * scale)) return int(i);
    }
    return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

// The first object of the live tree, known before, that the step changed
// though it may not: its geometry unless it is addressed, its world matrix
// and stored values unless it is addressed or carried (below an addressed
// object). "" when none.
inline std::string ShapeFault(const ObjectShapes& before, const SerialSet& addressed,
                              const SerialSet& carried) {
    std::string fault;
    ForEachInTree(gLevelState.root, [&](CLevelObj* o) {
        if (!fault.empty() || addressed.count(o->serial)) return;
        auto it = before.find(o->serial);
        if (it == before.end()) return;
        const ObjectShape now = ShapeOf(*o);
        const char* what = "geometry";
        const std::vector<float>* was = &it->second.local;
        const std::vector<float>* is = &now.local;
        int at = FirstDifference(*was, *is);
        if (at < 0 && !carried.count(o->serial)) {
            what = "world matrix";
            was = &it->second.world;
            is = &now.world;
            at = FirstDifference(*was, *is);
        }
        if (at < 0 && !carried.count(o->serial)) {
            what = "stored values";
            was = &it->second.values;
            is = &now.values;
            at = FirstDifference(*was, *is);
        }
        if (at < 0) return;
        std::ostringstream out;
        const CLevelObj* parent = ParentGroup(o);
        out << "the " << what << " of " << it->second.name << " (serial " << o->serial << ", in "
            << (parent ? parent->name : "nothing") << "), which the step did not address, changed: number "
            << at << " was " << (size_t(at) < was->size() ? (*was)[size_t(at)] : NAN) << ", is "
            << (size_t(at) < is->size() ? (*is)[size_t(at)] : NAN) << " (of " << was->size() << " and "
            << is->size() << ")";
        fault = out.str();
    });
    return fault;
}

}  // namespace app_test
