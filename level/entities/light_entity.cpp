/*
 * Gives lights their own kind shape, a colour kept as three channels, a range and a flags word,
 * and allows moving as the only edit.
 */
#include "level/entities/light_entity.h"

#include "level/entities/entity_shapes.h"

int32_t CLightEntity::liveCount = 0;
PropertyPageRef CLightEntity::lightPage{kPageLight, "properties"};

CLightEntity::CLightEntity() {
    type = OBJ_LIGHT;
    iconShape = CEntityShape::KindShape(EntityShapeKind::kLight);
    ++liveCount;
}

CLightEntity::~CLightEntity() {
    --liveCount;
}

void CLightEntity::SetColor(uint8_t r, uint8_t g, uint8_t b) {
    red = r;
    green = g;
    blue = b;
}

void CLightEntity::SetColorRGB(uint32_t packed) {
    // Bits 0 to 7 are red, 8 to 15 green and 16 to 23 blue: 0x00336699 gives red 0x99, green 0x66
    // and blue 0x33. GetColor packs them back the same way.
    SetColor(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
}

uint32_t CLightEntity::GetColor(int* outRed, int* outGreen, int* outBlue) const {
    if (outRed) *outRed = red;
    if (outGreen) *outGreen = green;
    if (outBlue) *outBlue = blue;
    return uint32_t(blue) << 16 | uint32_t(green) << 8 | red;
}

int CLightEntity::CanEdit(int kind) {
    return kind == kEditMove ? 1 : 0;
}

CLevelObj* CLightEntity::Clone() {
    return CloneByCopyFrom(*this);
}

int CLightEntity::CopyFrom(const CLevelObj* source) {
    // dynamic_cast accepts any CLightEntity, and the shared entity part goes through CopyEntity
    // before the light's own fields.
    const auto* other = dynamic_cast<const CLightEntity*>(source);
    if (!other) return 0;
    CopyEntity(*other);
    SetColor(other->red, other->green, other->blue);
    range = other->range;
    lightFlags = other->lightFlags;
    return 1;
}

int CLightEntity::SetRotation(const CVec3&, int) {
    // With rotation refused, CanEdit offers moving alone.
    return 0;
}

int CLightEntity::AppendClassPages(PropertyPageList& list) {
    list.Append(lightPage);
    return 1;
}
