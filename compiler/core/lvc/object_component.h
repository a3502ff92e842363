#pragma once
// The level's objects: lump 15 as a block of bytes. The records inside are
// built and placed by the object code; the file only needs the sun record,
// which says whether the level has lightmap pages.
#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/core/lvc/level_component.h"

// Type word of the sun record in the object lump.
inline constexpr int32_t kObjectTypeSun = 5;
// Offset of the sun record's flags word; bit 0 says the level has lightmap
// pages.
inline constexpr size_t kSunFlagsOffset = 24;
inline constexpr int32_t kSunHasLightmapPages = 0x1;

class ObjectComponent : public LevelComponent {
public:
    ObjectComponent();

    // The lump: record count, offset slots, records (kObjectLumpSpace bytes of
    // space, lumpLength of them used).
    std::vector<uint8_t> lump;
    int32_t lumpLength = 0;

    void Write(LvcFile& file) override;
    void Read(LvcFile& file) override;
    void PrintStats() override {}
    void Clear() override { lumpLength = 0; }

    // The flags word of the first sun record, or none when the lump holds no
    // sun record. A lump whose count, offsets or sun record do not fit in it is
    // the critical error " \nInvalid LVC file format".
    std::optional<int32_t> SunRecordFlags() const;

    void Reset();
};
