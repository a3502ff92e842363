// libFuzzer target: the compiler's texture collection reader. The input is the WAD file the level
// names; its directory is read and the texture lump built from it, as the geometry stage and
// -texsonly do. Every texture the lump holds must be the entry's stored bytes, and a name
// without a texture gets offset -1.
#include <cstring>
#include <string>
#include <vector>

#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/textures/texture_archive.h"
#include "compiler/core/textures/texture_lump.h"
#include "fuzz/compiler_state.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::Check;

// A name the level uses that the collection may not have: it joins the table first.
constexpr char kLevelTexture[] = "#DEFAULT";

void CheckLump(const TextureArchive& archive) {
    const std::vector<uint8_t>& lump = gLevel.textures.textureLump;
    const auto& names = gLevel.textures.textureNames;
    Check(lump.size() >= 4 + 4 * names.size());
    Check(LoadI32(lump.data()) == static_cast<int32_t>(names.size()));
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string name(names[k].data(), strnlen(names[k].data(), names[k].size()));
        const int32_t offset = LoadI32(lump.data() + 4 + 4 * k);
        const int64_t size = archive.TextureSize(name.c_str());
        if (offset == -1) {
            Check(size == 0);
            continue;
        }
        Check(offset >= 0 && static_cast<uint64_t>(offset) + static_cast<uint64_t>(size) <= lump.size());
        std::vector<uint8_t> stored(static_cast<size_t>(size));
        Check(archive.ReadTexture(name.c_str(), stored.data()) == size);
        Check(std::memcmp(lump.data() + offset, stored.data(), stored.size()) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetCompilerState();
    // The level names its collection with any extension; the compiler reads the ".$$w" beside it.
    const std::string path = fuzz::InputFileNamed(data, size, "level.$$w");
    Entity& level = gEntities[gEntityCount++];
    AddKeyValue(level, "type", "level");
    AddKeyValue(level, "wad", fuzz::ScratchFile("level.wad"));
    fuzz::WithoutCriticalError([] { gLevel.textures.FindOrAddTextureName(kLevelTexture); });

    fuzz::WithoutCriticalError([&] {
        const TextureArchive archive = TextureArchive::Open(path);
        const int64_t length = static_cast<int64_t>(size);
        for (const TextureArchive::Entry& entry : archive.Entries())
            Check(entry.offset >= 0 && entry.size >= 0 && entry.offset + entry.size <= length);
        BuildTextureLump();
        CheckLump(archive);
    });
    fuzz::ResetCompilerState();
    return 0;
}
