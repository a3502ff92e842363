/*
 * Takes a default name from gLevelState.startNameCounter when a player start is built and renames
 * it through AssignEntityName, which caps the name at kNameLength. CopyFrom copies the entity part
 * first and then the name.
 */
#include "level/entities/start_entity.h"

#include "level/entities/entity_names.h"
#include "level/entities/entity_shapes.h"
#include "level/services/level_state.h"

int32_t CStartEntity::liveCount = 0;
PropertyPageRef CStartEntity::startPage{kPageStart, "properties"};

CStartEntity::CStartEntity()
    : entityName(MakeDefaultEntityName(kStartNamePrefix, gLevelState.startNameCounter)) {
    type = OBJ_START;
    iconShape = CEntityShape::KindShape(EntityShapeKind::kPlayer);
    ++liveCount;
}

CStartEntity::~CStartEntity() {
    --liveCount;
}

void CStartEntity::SetEntityName(const char* name) {
    AssignEntityName(*this, entityName, name, kNameLength, kStartNamePrefix, gLevelState.startNameCounter);
}

CLevelObj* CStartEntity::Clone() {
    return CloneByCopyFrom(*this);
}

int CStartEntity::CopyFrom(const CLevelObj* source) {
    const auto* other = dynamic_cast<const CStartEntity*>(source);
    // A source that is not a start gives 0 and leaves this object untouched.
    if (!other) return 0;
    CopyEntity(*other);
    SetEntityName(other->entityName.c_str());
    return 1;
}

int CStartEntity::AppendClassPages(PropertyPageList& list) {
    list.Append(startPage);
    return 1;
}
