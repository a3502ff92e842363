/*
 * Builds an entity object for a class code, picking the class from the code's class bits and
 * naming the new entity. Allocation uses nothrow new, so a failed allocation gives null instead of
 * an exception. The two helpers differ only in where the name comes from: the constructor's entity
 * name or a fixed string.
 */
#include "level/entities/entity_factory.h"

#include <new>

#include "level/entities/light_entity.h"
#include "level/entities/model_entity.h"
#include "level/entities/path_entity.h"
#include "level/entities/sound_entity.h"
#include "level/entities/start_entity.h"

namespace {

// The object name is the entity name the constructor made.
template <typename T>
T* MakeNamed() {
    T* entity = new (std::nothrow) T;
    if (entity) entity->SetName(entity->entityName.c_str());
    return entity;
}

template <typename T>
T* MakeCalled(const char* name) {
    T* entity = new (std::nothrow) T;
    if (entity) entity->SetName(name);
    return entity;
}

}  // namespace

CLevelObj* MakeEntityObject(uint32_t code) {
    // Masking drops the low bits, so every code within one class gets the same maker.
    switch (code & kObjClassMask) {
        case OBJ_ENTITY:
            // The plain entity is returned without a name.
            return new (std::nothrow) CEntityObj;
        case OBJ_START:
            return MakeNamed<CStartEntity>();
        case OBJ_LIGHT:
            return MakeCalled<CLightEntity>("light");
        case OBJ_MODEL:
            return MakeNamed<CModelEntity>();
        case OBJ_SOUND:
            return MakeCalled<CSoundEntity>("sound");
        case OBJ_PATH: {
            CPathEntity* path = MakeNamed<CPathEntity>();
            // The first node is placed at the origin; a failed allocation falls through as null.
            if (path) path->AddNode(CVec3());
            return path;
        }
        default:
            return nullptr;
    }
}
