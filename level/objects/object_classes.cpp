// The level-object classes the factory knows, one maker per class code.
// Each class adds its line here when it is built.

#include <new>

#include "level/blocks/block_object.h"
#include "level/entities/entity_factory.h"
#include "level/objects/group_object.h"
#include "level/objects/mesh_object.h"
#include "level/objects/object_factory.h"

namespace {

CLevelObj* MakeGroup(uint32_t) {
    return new (std::nothrow) CGroupObj;
}

}  // namespace

void RegisterBuiltinLevelObjClasses() {
    RegisterLevelObjClass(OBJ_GROUP, MakeGroup);
    RegisterLevelObjClass(OBJ_MESH, [](uint32_t) -> CLevelObj* { return new (std::nothrow) CMeshObj; });
    for (uint32_t code : {OBJ_ENTITY, OBJ_START, OBJ_LIGHT, OBJ_MODEL, OBJ_SOUND, OBJ_PATH})
        RegisterLevelObjClass(code, MakeEntityObject);
    RegisterLevelObjClass(OBJ_BLOCK, [](uint32_t) -> CLevelObj* { return new (std::nothrow) CBlockObj; });
}
