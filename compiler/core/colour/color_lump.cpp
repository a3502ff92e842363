/*
 * Packs the colour stage's tables into the fixed layout of lump 0 and puts the lump into a
 * compiled level that already exists. EncodeColorLump copies each table to its constant offset and
 * fills in the header's count. WriteColorLump loads the whole level into the shared gLevel, swaps
 * in the new lump and writes every lump back.
 */
#include "compiler/core/colour/color_lump.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "compiler/core/colour/color_error.h"
#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/lvc/lvc_file.h"

namespace {

void Copy(std::vector<uint8_t>& lump, size_t offset, const uint8_t* data, size_t length) {
    std::memcpy(lump.data() + offset, data, length);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Only the low byte of each component survives: a doubled option value of 300 is stored as 44.
// Bytes go in blue, green, red order with a zero fourth byte.
void SetFogColorEntry(ColorTables* tables, int slot, int64_t r, int64_t g, int64_t b) {
    uint8_t* entry = tables->fogColors.data() + 4 * slot;
    entry[0] = static_cast<uint8_t>(b & 0xFF);
    entry[1] = static_cast<uint8_t>(g & 0xFF);
    entry[2] = static_cast<uint8_t>(r & 0xFF);
    entry[3] = 0;
}

std::vector<uint8_t> EncodeColorLump(const ColorTables& tables) {
    std::vector<uint8_t> lump(kColorLumpSize, 0);
    // Starts at 1 and reaches 7, because the four fog slots, the conversion map and the fog
    // colours each add one.
    uint32_t count = 1;
    Copy(lump, kColorLumpPalette, tables.palette.data(), kPaletteBytes);
    Copy(lump, kColorLumpColormap, tables.colormap.data(), kColormapBytes);
    Copy(lump, kColorLumpMixMap, tables.mixMap.data(), kMixMapBytes);
    // A slot without fog darkens like the colormap's shade half.
    const uint8_t* shadeHalf = tables.colormap.data() + kColormapHalfRows * kPaletteColors;
    for (int slot = 0; slot < kFogSlots; ++slot) {
        const std::vector<uint8_t>& fog = tables.fogMaps[slot];
        // The shade half is rows 32-63, 32 x 256 = 8192 bytes, exactly the size of one fog map.
        const uint8_t* source = fog.size() == kFogMapBytes ? fog.data() : shadeHalf;
        Copy(lump, kColorLumpFogMaps + slot * kFogMapBytes, source, kFogMapBytes);
        ++count;
    }
    Copy(lump, kColorLumpConversion, tables.conversionMap.data(), kConversionMapBytes);
    ++count;
    Copy(lump, kColorLumpFogColors, tables.fogColors.data(), kFogColorBlockBytes);
    ++count;
    // The offset fields stay 0: the tables are at their fixed places.
    StoreU32(lump.data() + 8, count);
    return lump;
}

bool WriteColorLump(const std::string& outputPath, const ColorTables& tables) {
    // Opening a missing level would create an empty one, and the stage would
    // write a level of colour tables only.
    if (!IsRegularFile(outputPath)) {
        SetColorError(kColorCannotOpen, outputPath);
        return false;
    }
    // Cleared first so the read fills a fresh image and nothing from an earlier level is written
    // back.
    gLevel.Reset();
    LvcFile file(outputPath.c_str());
    if (!file.Open() || !file.ReadAll() || file.Version() <= 0.0f) {
        SetColorError(kColorCannotOpen, outputPath);
        return false;
    }
    gLevel.textures.colorTables = EncodeColorLump(tables);
    // Unlike an open failure, a write failure is not recorded in the colour error but goes to
    // CriticalError.
    if (!file.WriteAll()) CriticalError("E005 - can't write file %s", outputPath.c_str());
    file.Close();
    return true;
}
