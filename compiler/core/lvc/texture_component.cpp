/*
 * Manages lumps 6, 8, 2, 0 and 16 together with the texture-name table. During compilation,
 * FindOrAddTextureName and FindOrAddTexinfo build de-duplicated tables by linear search. The
 * lighting stage fills the fixed old-lightmap buffer and the page store, and Write decides from
 * lightmapCount, the page count and the options whether lumps 8 and 16 get content. Read restores
 * the same state, so a reread level writes the same lumps again.
 */
#include "compiler/core/lvc/texture_component.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/lvc/little_endian.h"
#include "compiler/core/common/log.h"
#include "compiler/core/lvc/lvc_file.h"
#include "compiler/core/run/options.h"

TextureComponent::TextureComponent() : oldLightmaps(kOldLightmapSpace, uint8_t{0}) {}

namespace {

// Example: a single reserved block without -litmapsonly leaves lump 8 empty.
bool WritesOldLightmaps(const TextureComponent& textures) {
    return gOptions.litmapsOnly || textures.lightmapCount > 1;
}

// Example: one page without -litmapsonly is not written; two pages are, unless -nod3dlmaps is set.
bool WritesPages(const TextureComponent& textures) {
    int count = textures.pages.Count();
    return !gOptions.noD3dLmaps && count >= 1 && (gOptions.litmapsOnly || count > 1);
}

}  // namespace

void TextureComponent::Write(LvcFile& file) {
    file.WriteRecordLump(kLumpTexinfo, texinfos);

    if (WritesOldLightmaps(*this)) {
        if (oldLightmapLength < 0 || static_cast<size_t>(oldLightmapLength) > oldLightmaps.size())
            CriticalError("E041: Map size - lightmap space overrun!");
        file.WriteLump(kLumpOldLightmaps, oldLightmaps.data(), static_cast<size_t>(oldLightmapLength));
    } else {
        file.WriteLump(kLumpOldLightmaps, nullptr, 0);
    }

    file.WriteLump(kLumpTextures, textureLump.data(), textureLump.size());
    file.WriteLump(kLumpColorTables, colorTables.data(), colorTables.size());

    if (WritesPages(*this)) {
        // Pages are concatenated in index order, so three pages give 3 * 196608 = 589824 bytes.
        std::vector<uint8_t> all;
        all.reserve(static_cast<size_t>(pages.Count()) * kLightmapPageBytes);
        for (int i = 0; i < pages.Count(); ++i) {
            const uint8_t* page = pages.Page(i);
            all.insert(all.end(), page, page + kLightmapPageBytes);
        }
        file.WriteLump(kLumpLightmapPages, all.data(), all.size());
    } else {
        file.WriteLump(kLumpLightmapPages, nullptr, 0);
    }
}

void TextureComponent::Read(LvcFile& file) {
    file.ReadRecordLump(kLumpTexinfo, &texinfos);

    uint32_t oldLength = file.LumpLength(kLumpOldLightmaps);
    if (oldLength > oldLightmaps.size()) CriticalError("%s", kInvalidLvcFormat);
    if (oldLength > 0) file.ReadLumpInto(kLumpOldLightmaps, oldLightmaps.data(), oldLength);
    oldLightmapLength = static_cast<int32_t>(oldLength);
    // A non-empty lump sets the count to 2 so that WritesOldLightmaps holds again when the level
    // is written back.
    lightmapCount = oldLength > 0 ? 2 : 0;

    file.ReadByteLump(kLumpTextures, &textureLump);
    file.ReadByteLump(kLumpColorTables, &colorTables);

    uint32_t pagesLength = file.LumpLength(kLumpLightmapPages);
    // A length that is not a whole number of pages leaves the current pages untouched. Example:
    // 393216 bytes is 2 pages; more than 64 pages is rejected.
    if (file.HasLightmapPages() && pagesLength % kLightmapPageBytes == 0) {
        size_t count = pagesLength / kLightmapPageBytes;
        if (count > static_cast<size_t>(kMaxLightmapPages)) CriticalError("%s", kInvalidLvcFormat);
        std::vector<std::vector<uint8_t>> read;
        if (count > 0) {
            std::vector<uint8_t> bytes = file.ReadLumpData(kLumpLightmapPages);
            read.reserve(count);
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* start = bytes.data() + i * kLightmapPageBytes;
                read.emplace_back(start, start + kLightmapPageBytes);
            }
        }
        // Runs even for a count of 0, so an empty lump 16 replaces any pages already held.
        pages.Assign(std::move(read));
    }
}

// The page total is divided by 1024; for example, two pages print 384.
void TextureComponent::PrintStats() {
    LogPrintf(" \n%d textures", static_cast<int>(TextureLumpCount()));
    if (!textureLump.empty()) LogPrintf(" \nTexture space %i Kb", static_cast<int>(textureLump.size() / 512));
    if (WritesOldLightmaps(*this) && oldLightmapLength > 0)
        LogPrintf(" \nLightmap space %i Kb", static_cast<int>(oldLightmapLength / 512));
    if (gOptions.litmapsOnly || pages.Count() > 1)
        LogPrintf(" \nLightmap space (D3D) %i Kb",
                  static_cast<int>(static_cast<size_t>(pages.Count()) * kLightmapPageBytes / 1024));
}

void TextureComponent::Clear() {
    textureNames.clear();
    oldLightmapLength = 0;
    textureLump.clear();
    textureLump.shrink_to_fit();
    pages.Free();
    lightmapCount = 0;
}

// The key is zero-filled and takes at most 16 bytes, and a null name gives the all-zero key. The
// whole array is compared, so the match is case-sensitive and exact.
int TextureComponent::FindOrAddTextureName(const char* name) {
    TextureName key{};
    if (name) std::memcpy(key.data(), name, strnlen(name, key.size()));
    for (size_t i = 0; i < textureNames.size(); ++i)
        if (textureNames[i] == key) return static_cast<int>(i);
    if (textureNames.size() >= static_cast<size_t>(kMaxTextureNames))
        CriticalError("E019: Texture size overrun");
    textureNames.push_back(key);
    return static_cast<int>(textureNames.size() - 1);
}

// The default entry copies the first texinfo's vectors and texture. If that first texinfo already
// has flags 0 and values 0 and 50, it matches the default and gets index 0.
int TextureComponent::FindOrAddTexinfo(const Texinfo& texinfo) {
    if (texinfos.empty()) {
        Texinfo fallback = texinfo;
        fallback.flags = 0;
        fallback.value1 = 0;
        fallback.value2 = 50;
        texinfos.push_back(fallback);
    }
    for (size_t i = 0; i < texinfos.size(); ++i)
        if (SameTexinfo(texinfos[i], texinfo)) return static_cast<int>(i);
    if (texinfos.size() >= static_cast<size_t>(kMaxTexinfos)) CriticalError("E020: Texture size overrun");
    texinfos.push_back(texinfo);
    return static_cast<int>(texinfos.size() - 1);
}

// strnlen stops at 16, so a full name without a terminator is still read correctly.
std::string TextureComponent::TextureNameAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= textureNames.size()) return {};
    const TextureName& name = textureNames[static_cast<size_t>(index)];
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

// The count is the lump's first little-endian int32; a lump under 4 bytes gives 0.
int32_t TextureComponent::TextureLumpCount() const {
    return textureLump.size() >= 4 ? LoadI32(textureLump.data()) : 0;
}

// Unlike Clear, this also empties the texinfos and colour tables and zeroes the whole old-lightmap
// buffer.
void TextureComponent::Reset() {
    texinfos.clear();
    std::fill(oldLightmaps.begin(), oldLightmaps.end(), uint8_t{0});
    oldLightmapLength = 0;
    lightmapCount = 0;
    textureLump.clear();
    colorTables.clear();
    textureNames.clear();
    pages.Free();
}
