/*
 * Defines the process-wide entity table and its helpers. Lookups scan a row's pairs in order and
 * take the first exact key match. Clear and ClearEntities free each row's blocks and pairs, so the
 * fixed array can be reused for the next reading.
 */
#include "compiler/core/source/entity.h"

#include "compiler/core/source/key_value_numbers.h"
#include "compiler/core/source/object_types.h"
#include "compiler/core/source/source_block.h"

Entity gEntities[kMaxEntities];
int32_t gEntityCount = 0;
int32_t gPlacedObjectSlots = 0;

Entity::~Entity() {
    // Frees the blocks the row still owns when the array itself is destroyed.
    FreeSourceBlockList(blocks);
}

void Entity::Clear() {
    FreeSourceBlockList(blocks);
    // Nulling after the free keeps a later Clear or the destructor from freeing the list again.
    blocks = nullptr;
    FreeKeyValueList(pairs);
    origin[0] = origin[1] = origin[2] = 0.0f;
    angle = 0.0f;
    lightRange = 0.0f;
    lightColor[0] = lightColor[1] = lightColor[2] = 0.0f;
    lightFlags = 0;
    typeName.clear();
}

int FindEntityOfType(int type) {
    for (int32_t row = 0; row < gEntityCount; ++row)
        for (const KeyValue& pair : gEntities[row].pairs)
            if (pair.key == "type" && ObjectTypeIndex(pair.value.c_str()) == type) return row;
    return -1;
}

const char* ValueForKey(const Entity& entity, const char* key) {
    for (const KeyValue& pair : entity.pairs)
        if (pair.key == key) return pair.value.c_str();
    return "";
}

void GetVectorForKey(const Entity& entity, const char* key, float out[3]) {
    double values[3] = {0.0, 0.0, 0.0};
    ParseDoubles(ValueForKey(entity, key), values, 3);
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(values[i]);
}

KeyValue& NewKeyValue(Entity& entity) {
    entity.pairs.emplace_back();
    // emplace_back may reallocate, which is why the returned reference lasts only until the next
    // pair is added.
    return entity.pairs.back();
}

void AddKeyValue(Entity& entity, std::string_view key, std::string_view value) {
    KeyValue& pair = NewKeyValue(entity);
    pair.SetKey(key);
    pair.SetValue(value);
}

void FreeKeyValueList(std::vector<KeyValue>& pairs) {
    // Swapping with an empty vector releases the capacity too, which clear() would keep.
    std::vector<KeyValue>().swap(pairs);
}

void ClearEntities() {
    // Every one of the kMaxEntities rows is cleared, not just those below the count.
    for (Entity& row : gEntities) row.Clear();
    gEntityCount = 0;
    gPlacedObjectSlots = 0;
}
