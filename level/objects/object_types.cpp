/*
 * Maps type codes to display names and back through the shared kTypeNames table. TypeName checks
 * the family first and, for entities, the class. TypeCode compares names case-insensitively
 * against the nine named codes. TypeNameByIndex and GetTypeLabel build on these two.
 */
#include "level/objects/object_types.h"

#include <strings.h>

#include "level/objects/level_object.h"

const char* const kTypeNames[kTypeNameCount] = {"Undef", "Group", "Mesh",  "Block", "Entity",
                                                "Start", "Light", "Model", "Sound", "Path"};

namespace {

// Positions in kTypeNames, in the order of its initializer.
enum TypeNameIndex { kUndef, kGroup, kMesh, kBlock, kEntity, kStart, kLight, kModel, kSound, kPath };

// The codes that TypeCode gives, in the order names are compared.
struct NamedCode {
    TypeNameIndex name;
    uint32_t code;
};
// "Undef" has no entry, so TypeCode gives 0 for it, as for any unknown name.
constexpr NamedCode kNamedCodes[] = {{kGroup, OBJ_GROUP},   {kMesh, OBJ_MESH},   {kBlock, OBJ_BLOCK},
                                     {kEntity, OBJ_ENTITY}, {kStart, OBJ_START}, {kLight, OBJ_LIGHT},
                                     {kModel, OBJ_MODEL},   {kSound, OBJ_SOUND}, {kPath, OBJ_PATH}};

}  // namespace

const char* CLevelObj::TypeName(uint32_t code) {
    switch (code & kObjFamilyMask) {
        // The root has no name of its own and reads as "Group".
        case OBJ_ROOT:
        case OBJ_GROUP:
            return kTypeNames[kGroup];
        case OBJ_MESH:
            return kTypeNames[kMesh];
        case OBJ_BLOCK:
            return kTypeNames[kBlock];
        case OBJ_ENTITY:
            // An entity of a kind without a name of its own is just an entity.
            switch (code & kObjClassMask) {
                case OBJ_START:
                    return kTypeNames[kStart];
                case OBJ_LIGHT:
                    return kTypeNames[kLight];
                case OBJ_MODEL:
                    return kTypeNames[kModel];
                case OBJ_SOUND:
                    return kTypeNames[kSound];
                case OBJ_PATH:
                    return kTypeNames[kPath];
                default:
                    return kTypeNames[kEntity];
            }
        default:
            return kTypeNames[kUndef];
    }
}

uint32_t CLevelObj::TypeCode(const char* name) {
    if (!name) return 0;
    for (const NamedCode& entry : kNamedCodes)
        if (strcasecmp(name, kTypeNames[entry.name]) == 0) return entry.code;
    return 0;
}

const char* CLevelObj::TypeNameByIndex(int index, uint32_t* outCode) {
    // An index out of range gives null, and TypeCode(null) then stores 0, as index 0 ("Undef")
    // does too.
    const char* name = index < 0 || index >= kTypeNameCount ? nullptr : kTypeNames[index];
    if (outCode) *outCode = TypeCode(name);
    return name;
}

const char* CLevelObj::GetTypeLabel(const CLevelObj* object, const char** outOwnName) {
    if (outOwnName) *outOwnName = nullptr;
    if (!object) return nullptr;
    const char* typeName = TypeName(object->type);
    // The own name is given only when it differs from the type name, ignoring case, so a group
    // named "group" reports none.
    if (outOwnName && strcasecmp(object->name, typeName) != 0) *outOwnName = object->name;
    return typeName;
}
