/*
 * Builds the texture lump from the collection that the level record's "wad" value names. Each
 * entry name of the collection is first passed to FindOrAddTextureName. The lump size is then
 * summed over the texture-name table. A second walk of the table writes each int32 offset and
 * copies each texture's stored bytes after the offset table.
 */
#include "compiler/core/textures/texture_lump.h"

#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/common/path_names.h"
#include "compiler/core/textures/texture_archive.h"
#include "compiler/core/common/warning.h"

namespace {

// Entity type 0 is taken as the level record. For example, "levels/a.wad" becomes "levels/a.$$w".
std::string TextureArchivePath() {
    const int level = FindEntityOfType(0);
    std::string path = level >= 0 ? ValueForKey(gEntities[level], "wad") : "";
    if (path.empty()) CriticalError("Texture file missing!");
    path = NormalizeSeparators(path);
    StripExtension(path);
    return path + ".$$w";
}

// A 16-character table name as a terminated text.
std::string NameText(const TextureComponent::TextureName& name) {
    // strnlen stops after 16 bytes, so a full name with no terminator is still read within the
    // array.
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

}  // namespace

void BuildTextureLump() {
    TextureComponent& textures = gLevel.textures;
    const TextureArchive archive = TextureArchive::Open(TextureArchivePath());

    for (const TextureArchive::Entry& entry : archive.Entries()) {
        // The 17th zeroed byte terminates names that fill all 16 bytes.
        char name[kArchiveNameLength + 1] = {};
        std::copy(entry.name, entry.name + kArchiveNameLength, name);
        textures.FindOrAddTextureName(name);
    }

    const size_t count = textures.textureNames.size();
    // Offsets are int32 and the lump's length a 32-bit count: a lump beyond
    // that cannot be stored, however the sizes in the collection add up.
    int64_t size = 4 + 4 * static_cast<int64_t>(count);
    // A missing name adds only its 4-byte offset slot, since TextureSize gives 0. For example, 3
    // names of sizes 100, 0 and 50 give 4 + 12 + 150 = 166.
    for (const TextureComponent::TextureName& name : textures.textureNames) {
        size += archive.TextureSize(NameText(name).c_str());
        if (size > std::numeric_limits<int32_t>::max())
            CriticalError("Insufficient memory space for textures!");
    }

    std::vector<uint8_t> lump;
    try {
        // Zero-filled, so offset slots and any unwritten bytes start at 0.
        lump.assign(static_cast<size_t>(size), uint8_t{0});
    } catch (const std::bad_alloc&) {
        CriticalError("Insufficient memory space for textures!");
    }

    StoreI32(lump.data(), static_cast<int32_t>(count));
    int64_t position = 4 + 4 * static_cast<int64_t>(count);
    for (size_t k = 0; k < count; ++k) {
        const std::string name = NameText(textures.textureNames[k]);
        int32_t offset = static_cast<int32_t>(position);
        // ReadTexture writes up to TextureSize bytes at position; this keeps the copy inside the
        // lump.
        if (position + archive.TextureSize(name.c_str()) > size) CriticalError("E017");
        const int64_t read = archive.ReadTexture(name.c_str(), lump.data() + position);
        // No entry, or an entry of stored size 0, gets offset -1 and leaves position unchanged.
        if (read == 0) {
            offset = -1;
            Warning(
                WarningKind{
                    .code = "W050", .show = WarningShow::kAlways, .counting = WarningCounting::kNotCounted},
                " \nWARNING W050: texture %s not found\n", name.c_str());
        }
        position += read;
        StoreI32(lump.data() + 4 + 4 * k, offset);
    }
    // In the example, 16 + 100 + 0 + 50 = 166 must be met exactly.
    if (position != size) CriticalError("E017");
    textures.textureLump = std::move(lump);
}
