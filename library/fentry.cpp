/*
 * Entries start with an empty name and zero offset and size; Set stores all three.
 */
#include "library/fentry.h"

fentry_t::fentry_t() : offset(0), size(0), time{} {
    Set("");
}

fentry_t::~fentry_t() = default;

void fentry_t::Set(const char* entry_name, int32_t entry_offset, int32_t entry_size) {
    Set(entry_name);
    offset = entry_offset;
    size = entry_size;
}
