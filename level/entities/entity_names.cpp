/*
 * Builds default entity names from a prefix and a counter passed by reference. Names read from a
 * level can only push that counter up, and AssignEntityName stores a length-capped copy of a name
 * and hands it to the object.
 */
#include "level/entities/entity_names.h"

#include <cstdio>
#include <cstring>

#include "level/files/level_line_scanner.h"
#include "level/objects/level_object.h"
#include "level/services/level_state.h"

std::string MakeDefaultEntityName(const char* prefix, int32_t& counter) {
    // The longest prefix and number fit with room to spare.
    char buffer[16];
    // Counter 7 with "pos_" gives "pos_007" and counter 1234 gives "pos_1234"; a null prefix
    // leaves only the digits.
    std::snprintf(buffer, sizeof buffer, "%s%03d", prefix ? prefix : "", int(counter));
    if (counter < INT32_MAX) ++counter;
    return buffer;
}

void RaiseEntityNameCounter(const char* name, const char* prefix, int32_t& counter) {
    if (!name || !prefix || !*prefix) return;
    const char* at = std::strstr(name, prefix);
    if (!at) return;
    // The number as "%d" reads it, but held at the limits instead of
    // overflowing.
    int32_t number = 0;
    LevelLineScanner s(at + std::strlen(prefix));
    // For "tree_mdl_042" and "_mdl_" the scan starts at "042" and reads 42, which the counter
    // takes only if it is below 42; text without a number leaves the counter as it was.
    if (s.Int(number) && number > counter) counter = number;
}

void AssignEntityName(CLevelObj& object, std::string& field, const char* name, size_t maxLength,
                      const char* prefix, int32_t& counter) {
    if (!name || !*name) return;
    RaiseEntityNameCounter(name, prefix, counter);
    field.assign(name, strnlen(name, maxLength));
    object.SetName(field.c_str());
}

void ResetEntityNameCounters() {
    gLevelState.startNameCounter = 0;
    gLevelState.modelNameCounter = 0;
    gLevelState.pathNameCounter = 0;
}
