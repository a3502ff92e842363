/*
 * Makes default entity names from a prefix and a three-digit counter and raises the counters to
 * numbers found after the prefix in names given later. All counters live in gLevelState and are
 * reset together.
 */
#include "level/entity_names.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "level/level_object.h"
#include "level/level_state.h"

namespace {

// The number at text the way "%d" reads one, but saturating instead of
// overflowing; false when there is none.
bool ReadDecimal(const char* text, int32_t& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(*p)) return false;
    int64_t value = 0;
    // For a negative number the limit is 2147483648, so "-99999999999" saturates to INT32_MIN and
    // "99999999999" to INT32_MAX.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    for (; std::isdigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;
    }
    out = int32_t(negative ? -value : value);
    return true;
}

}  // namespace

std::string MakeDefaultEntityName(const char* prefix, int32_t& counter) {
    // The longest prefix and number fit with room to spare.
    char buffer[16];
    // With prefix "pos_" and counter 7, this gives "pos_007" and the counter becomes 8.
    std::snprintf(buffer, sizeof buffer, "%s%03d", prefix ? prefix : "", int(counter));
    // The counter stops at INT32_MAX instead of overflowing.
    if (counter < INT32_MAX) ++counter;
    return buffer;
}

void RaiseEntityNameCounter(const char* name, const char* prefix, int32_t& counter) {
    if (!name || !prefix || !*prefix) return;
    // The prefix may stand anywhere: "my_path_12x" reads 12 and lifts a lower counter to 12.
    const char* at = std::strstr(name, prefix);
    if (!at) return;
    int32_t number = 0;
    if (ReadDecimal(at + std::strlen(prefix), number) && number > counter) counter = number;
}

void AssignEntityName(CLevelObj& object, std::string& field, const char* name, size_t maxLength,
                      const char* prefix, int32_t& counter) {
    if (!name || !*name) return;
    RaiseEntityNameCounter(name, prefix, counter);
    // strnlen caps the stored name at maxLength characters.
    field.assign(name, strnlen(name, maxLength));
    object.SetName(field.c_str());
}

void ResetEntityNameCounters() {
    gLevelState.startNameCounter = 0;
    gLevelState.modelNameCounter = 0;
    gLevelState.pathNameCounter = 0;
}
