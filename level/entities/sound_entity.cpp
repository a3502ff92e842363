/*
 * Gives a sound entity its icon and type, counts instances in liveCount and copies every sound
 * field from another sound. Move is its only edit kind, and rotation requests are refused.
 */
#include "level/entities/sound_entity.h"

#include "level/entities/entity_names.h"
#include "level/entities/entity_shapes.h"

int32_t CSoundEntity::liveCount = 0;
PropertyPageRef CSoundEntity::soundPage{kPageSound, "properties"};

CSoundEntity::CSoundEntity() {
    type = OBJ_SOUND;
    iconShape = CEntityShape::KindShape(EntityShapeKind::kSound);
    ++liveCount;
}

CSoundEntity::~CSoundEntity() {
    --liveCount;
}

void CSoundEntity::SetFileName(const char* name) {
    fileName = TextOrNoName(name);
}

int CSoundEntity::CanEdit(int kind) {
    return kind == kEditMove ? 1 : 0;
}

CLevelObj* CSoundEntity::Clone() {
    return CloneByCopyFrom(*this);
}

int CSoundEntity::CopyFrom(const CLevelObj* source) {
    const auto* other = dynamic_cast<const CSoundEntity*>(source);
    if (!other) return 0;
    CopyEntity(*other);
    // Goes through SetFileName, so an empty source name still becomes "ndef".
    SetFileName(other->fileName.c_str());
    soundFlags = other->soundFlags;
    volume = other->volume;
    pitch = other->pitch;
    time = other->time;
    range = other->range;
    return 1;
}

// Reports failure and keeps the current rotation.
int CSoundEntity::SetRotation(const CVec3&, int) {
    return 0;
}

int CSoundEntity::AppendClassPages(PropertyPageList& list) {
    list.Append(soundPage);
    return 1;
}
