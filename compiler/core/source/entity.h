#pragma once
// The entity table: one row per brace record of the level source (the level
// with its blocks, the sun, and every placed object), or per object record when
// the objects are placed again from a compiled level. A row's properties are
// key/value pairs in text form; the object code turns them into the compiled
// level's records and back.
//
// The table is process-wide and belongs to the stage that runs; it is emptied
// before every reading of the source and after each stage that used it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SourceBlock;

inline constexpr int kMaxEntities = 8192;

struct KeyValue {
    // Longest key and value kept; longer text is cut.
    static constexpr size_t kMaxKey = 31;
    static constexpr size_t kMaxValue = 1023;

    std::string key;
    std::string value;

    void SetKey(std::string_view text) { key.assign(text.substr(0, kMaxKey)); }
    void SetValue(std::string_view text) { value.assign(text.substr(0, kMaxValue)); }
};

struct Entity {
    // Longest type name kept in the row (15 characters).
    static constexpr size_t kMaxTypeName = 15;

    Entity() = default;
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    float origin[3] = {0.0f, 0.0f, 0.0f};
    // The entity's accepted blocks, the last one read first. The row owns
    // them (the source reader's own block list only refers to them).
    SourceBlock* blocks = nullptr;
    // Pairs in the order they were added. Keys are compared exactly.
    std::vector<KeyValue> pairs;
    // Filled when the objects are placed: the light table of the lighting
    // stage is the light rows with these fields.
    float angle = 0.0f;
    float lightRange = 0.0f;
    float lightColor[3] = {0.0f, 0.0f, 0.0f};  // colour per unit of range
    int32_t lightFlags = 0;
    std::string typeName;

    // Frees the blocks and the pairs and zeroes every field.
    void Clear();
};

// The table's rows and the number in use (rows 0 .. count - 1).
extern Entity gEntities[kMaxEntities];
extern int32_t gEntityCount;
// When the rows were placed from an object lump: the number of offset slots
// that lump had (one per entity of the source, the level included, which has
// no record and so no row), so that the lump written again has the same
// layout. 0 when the rows were read from the source.
extern int32_t gPlacedObjectSlots;

// The first row (in table order, among the rows in use) with a "type" pair
// whose value names the type; -1 when there is none.
int FindEntityOfType(int type);

// The value of the entity's first pair with this key; "" when there is none.
const char* ValueForKey(const Entity& entity, const char* key);

// The value read as three numbers separated by blanks; numbers that are
// missing are 0.
void GetVectorForKey(const Entity& entity, const char* key, float out[3]);

// An empty pair appended at the end of the entity's list. The reference is
// valid until the next pair is added.
KeyValue& NewKeyValue(Entity& entity);
// A pair with this key and value appended (both cut to their limits).
void AddKeyValue(Entity& entity, std::string_view key, std::string_view value);

// Frees the pairs of a list.
void FreeKeyValueList(std::vector<KeyValue>& pairs);

// Frees every row's blocks and pairs, zeroes all rows and sets the count (and
// gPlacedObjectSlots) to 0.
void ClearEntities();
