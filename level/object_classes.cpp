// The level-object classes the factory knows, one maker per class code.
// Each class adds its line here when it is built.

#include <new>

#include "level/block_object.h"
#include "level/group_object.h"
#include "level/object_factory.h"

namespace {

CLevelObj* MakeGroup(uint32_t) {
    return new (std::nothrow) CGroupObj;
}

}  // namespace

void RegisterBuiltinLevelObjClasses() {
    RegisterLevelObjClass(OBJ_GROUP, MakeGroup);
    RegisterLevelObjClass(OBJ_BLOCK, [](uint32_t) -> CLevelObj* { return new (std::nothrow) CBlockObj; });
}
