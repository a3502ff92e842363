/*
 * Keeps one process-wide list of class codes and their makers and builds objects through it. The
 * built-in classes are added lazily on the first register, find or reset call. Lookups are linear,
 * and Create falls back to the entity maker.
 */
#include "level/objects/object_factory.h"

#include <utility>
#include <vector>

#include "level/objects/level_object.h"

namespace {

struct ClassEntry {
    uint32_t classCode;
    LevelObjMaker maker;
};

std::vector<ClassEntry>& Classes() {
    static std::vector<ClassEntry> classes;
    return classes;
}

bool builtinsRegistered = false;

void EnsureBuiltins() {
    if (builtinsRegistered) return;
    // Set before the call because RegisterBuiltinLevelObjClasses calls RegisterLevelObjClass,
    // which would otherwise come back here without end.
    builtinsRegistered = true;
    RegisterBuiltinLevelObjClasses();
}

}  // namespace

LevelObjMaker RegisterLevelObjClass(uint32_t classCode, LevelObjMaker maker) {
    EnsureBuiltins();
    std::vector<ClassEntry>& classes = Classes();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (it->classCode != classCode) continue;
        const LevelObjMaker old = it->maker;
        if (maker)
            it->maker = maker;
        else
            classes.erase(it);
        return old;
    }
    if (maker) classes.push_back({classCode, maker});
    return nullptr;
}

LevelObjMaker FindLevelObjClass(uint32_t classCode) {
    EnsureBuiltins();
    for (const ClassEntry& entry : Classes())
        if (entry.classCode == classCode) return entry.maker;
    return nullptr;
}

void ResetLevelObjClasses() {
    Classes().clear();
    builtinsRegistered = false;
    EnsureBuiltins();
}

CLevelObj* CLevelObj::Create(uint32_t code) {
    // Only the low byte is dropped, so 0x80801 becomes 0x80800, OBJ_MODEL.
    const uint32_t classCode = code & kObjClassMask;
    // The root is made by the tree state, never here.
    const LevelObjMaker maker = classCode == OBJ_ROOT ? nullptr : FindLevelObjClass(classCode);
    CLevelObj* object = nullptr;
    if (maker) {
        object = maker(code);
    } else if (const LevelObjMaker entity = FindLevelObjClass(OBJ_ENTITY)) {
        object = entity(OBJ_ENTITY);
        if (object) object->SetName("undef");
    }
    // Ends the name array with a terminator whatever the maker or SetName wrote.
    if (object) object->name[sizeof object->name - 1] = '\0';
    return object;
}
