/*
 * Holds lump 15 as a fixed, zero-filled buffer of kObjectLumpSpace bytes, of which the first
 * lumpLength bytes are the lump. Write emits that prefix, Read loads the file's lump into it, and
 * SunRecordFlags walks the offset table to find the first sun record. Clear only drops the length,
 * while Reset also zeroes every byte.
 */
#include "compiler/core/lvc/object_component.h"

#include <algorithm>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/lvc/lvc_format.h"

ObjectComponent::ObjectComponent() : lump(kObjectLumpSpace, uint8_t{0}) {}

// A length outside the buffer is reported as too many objects and stops the run.
void ObjectComponent::Write(LvcFile& file) {
    if (lumpLength < 0 || static_cast<size_t>(lumpLength) > lump.size())
        CriticalError("E011: Map size - too many objects");
    file.WriteLump(kLumpObjects, lump.data(), static_cast<size_t>(lumpLength));
}

void ObjectComponent::Read(LvcFile& file) {
    uint32_t length = file.LumpLength(kLumpObjects);
    if (length > lump.size()) CriticalError("%s", kInvalidLvcFormat);
    if (length > 0) file.ReadLumpInto(kLumpObjects, lump.data(), length);
    lumpLength = static_cast<int32_t>(length);
}

// Example: a count of 3 gives tableEnd 16. Slots of 0 or below are skipped. A record at offset 20
// needs bytes up to 24 for its type word, and if it is a sun record, up to 20 + 24 + 4 = 48 for
// its flags. Using int64 keeps 4 * count and offset sums from overflowing.
std::optional<int32_t> ObjectComponent::SunRecordFlags() const {
    size_t length = static_cast<size_t>(std::max<int32_t>(lumpLength, 0));
    if (length == 0) return std::nullopt;
    if (length < 4 || length > lump.size()) CriticalError("%s", kInvalidLvcFormat);
    const uint8_t* bytes = lump.data();

    int64_t count = LoadI32(bytes);
    int64_t tableEnd = 4 + 4 * count;
    if (count < 0 || tableEnd > static_cast<int64_t>(length)) CriticalError("%s", kInvalidLvcFormat);
    for (int64_t i = 0; i < count; ++i) {
        int64_t offset = LoadI32(bytes + 4 + 4 * i);
        if (offset <= 0) continue;  // an unused slot
        if (offset < tableEnd || offset + 4 > static_cast<int64_t>(length))
            CriticalError("%s", kInvalidLvcFormat);
        if (LoadI32(bytes + offset) != kObjectTypeSun) continue;
        if (offset + static_cast<int64_t>(kSunFlagsOffset) + 4 > static_cast<int64_t>(length))
            CriticalError("%s", kInvalidLvcFormat);
        return LoadI32(bytes + offset + kSunFlagsOffset);
    }
    return std::nullopt;
}

void ObjectComponent::Reset() {
    std::fill(lump.begin(), lump.end(), uint8_t{0});
    lumpLength = 0;
}
