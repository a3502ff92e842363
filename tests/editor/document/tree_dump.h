#pragma once
// A level tree as text, one object a line, indented by depth: its type, its
// name, its placement where it is not the identity, and what its class keeps
// (a block's vertex and face counts and first face's texture, an entity's
// name, file, colour, range or nodes). The reader fixtures' trees are
// compared with golden texts of this form.

#include <cstdio>
#include <string>

#include "level/blocks/block_object.h"
#include "level/entities/entity_object.h"
#include "level/entities/light_entity.h"
#include "level/entities/path_entity.h"
#include "level/objects/group_object.h"
#include "level/objects/level_object.h"

namespace doc_test {

inline std::string DumpNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v) == 0.0 ? 0.0 : double(v));
    return text;
}

inline std::string DumpVector(const CVec3& v) {
    return "(" + DumpNumber(v.x) + " " + DumpNumber(v.y) + " " + DumpNumber(v.z) + ")";
}

inline void DumpTree(const CLevelObj* object, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out += CLevelObj::TypeName(object->type);
    out += " \"" + std::string(object->name) + "\"";
    CLevelObj* o = const_cast<CLevelObj*>(object);
    const CVec3 pos = *o->GetPosition(), rot = *o->GetRotation(), scale = *o->GetScale();
    if (!(pos == CVec3(0, 0, 0))) out += " at " + DumpVector(pos);
    if (!(rot == CVec3(0, 0, 0))) out += " turned " + DumpVector(rot);
    if (!(scale == CVec3(1, 1, 1))) out += " scaled " + DumpVector(scale);
    if (auto* block = dynamic_cast<const CBlockObj*>(object)) {
        out += " vertices " + std::to_string(block->GetVertexCount()) + " faces " +
               std::to_string(block->faces.size());
        if (!block->surfaces.empty() && block->surfaces[0].textureName[0])
            out += " texture " + std::string(block->surfaces[0].textureName);
    }
    if (auto* entity = dynamic_cast<const CEntityObj*>(object)) {
        const char* name = entity->GetEntityName();
        const char* file = entity->GetFileName();
        if (name && *name) out += " entity " + std::string(name);
        if (file && *file) out += " file " + std::string(file);
    }
    if (auto* light = dynamic_cast<const CLightEntity*>(object)) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06X", unsigned(light->GetColor()));
        out += " colour " + std::string(colour) + " range " + DumpNumber(light->range);
    }
    if (auto* path = dynamic_cast<const CPathEntity*>(object)) {
        out += " nodes";
        for (int i = 0; i < path->GetNodeCount(); ++i) out += " " + DumpVector(*path->GetNode(i));
    }
    out += "\n";
    if (auto* group = dynamic_cast<const CGroupObj*>(object))
        for (int i = 0; i < group->GetChildCount(); ++i) DumpTree(group->GetChild(i), depth + 1, out);
}

inline std::string DumpTree(const CLevelObj* root) {
    std::string out;
    if (root) DumpTree(root, 0, out);
    return out;
}

}  // namespace doc_test
