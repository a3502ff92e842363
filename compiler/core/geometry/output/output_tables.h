#pragma once
// Appending to the output tables of the level image (planes, vertices, edges,
// surface edges, surfaces). A table may not outgrow what its lump can hold:
// the lump's length is an unsigned 32-bit byte count and its records are
// numbered with int32 values. A table that cannot grow stops the stage with
// the caller's critical error.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "compiler/core/common/critical_error.h"

// The most records of `recordSize` bytes that one lump may hold.
constexpr size_t MaxLumpRecords(size_t recordSize) {
    const size_t byBytes = std::numeric_limits<uint32_t>::max() / recordSize;
    const size_t byIndex = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return byBytes < byIndex ? byBytes : byIndex;
}

// Appends the record and returns its index; a full table (or no memory left)
// is the critical error `message`.
template <typename Record>
int32_t AppendOutputRecord(std::vector<Record>* table, const Record& record, size_t recordSize,
                           const char* message) {
    if (table->size() >= MaxLumpRecords(recordSize)) CriticalError("%s", message);
    try {
        table->push_back(record);
    } catch (const std::bad_alloc&) {
        CriticalError("%s", message);
    }
    return static_cast<int32_t>(table->size() - 1);
}
